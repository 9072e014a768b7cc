#!/usr/bin/env node
// The browser build's figures, measured in Chromium on a 390 x 844 phone screen: bytes
// transferred (gzipped, as served by scripts/serve-web.mjs), time from navigation to the first
// drawn frame, and the work of each frame in "Level" while the bot treats a patient.
//   node bench/web-bench.mjs [PAGE_FOLDER] [--first-frame]   (--first-frame: no treatment)
import {existsSync} from 'node:fs';
import {delimiter, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';
import {serve} from '../scripts/serve-web.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
const require = createRequire(join(root, 'tests/web/package.json'));
const {chromium} = require('playwright-core');
const given = process.argv.slice(2);
const folder = resolve(given.find((a) => !a.startsWith('--')) || join(root, 'build/web/app/web'));
const firstFrameOnly = given.includes('--first-frame');
const exe = (process.env.PATH || '').split(delimiter).map((d) => join(d, 'chromium'))
                .find((p) => existsSync(p));
const server = await serve(folder, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/`;
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launch({executablePath: exe, args});

async function phone(scale) {
  const context = await browser.newContext({viewport: {width: 390, height: 844},
                                            deviceScaleFactor: scale, hasTouch: true,
                                            isMobile: true});
  return {context, page: await context.newPage()};
}
const stats = (page) =>
  page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._owie_web_stats())));
const quantile = (v, q) => [...v].sort((a, b) => a - b)[Math.min(v.length - 1, Math.floor(q * v.length))];

for (const scale of [1, 3]) {
  const firsts = [];
  let bytes = 0;
  for (let run = 0; run < 3; ++run) {
    const {context, page} = await phone(scale);
    await page.goto(url);
    await page.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameAt, null,
                               {timeout: 30000});
    firsts.push(await page.evaluate(() => Module.firstFrameAt));
    await page.waitForTimeout(1500);
    bytes = await page.evaluate(() => {
      const nav = performance.getEntriesByType('navigation')[0];
      return performance.getEntriesByType('resource').reduce((n, r) => n + r.transferSize,
                                                             nav.transferSize);
    });
    await context.close();
  }
  console.log(`device pixel ratio ${scale}: ${(bytes / 1024).toFixed(0)} KiB transferred; ` +
              `first frame after ${firsts.map((t) => t.toFixed(0)).join(', ')} ms`);
}

if (!firstFrameOnly) {
  const {context, page} = await phone(1);
  await page.goto(url + '?scene=Level&autoplay&patient=3&seed=4');
  const report = await page.evaluate(() => new Promise((done) => {
    Module.onBotFinished = done;
    setTimeout(() => done('the bot did not finish in 120 s'), 120000);
  }));
  console.log(report.trim().split('\n').slice(-2).join('\n'));
  const s = await stats(page);
  const work = s.workMs.Level || [];
  const mean = work.reduce((a, b) => a + b, 0) / work.length;
  console.log(`Level with the bot: ${work.length} frames, work per frame mean ${mean.toFixed(2)} ms, ` +
              `median ${quantile(work, 0.5).toFixed(2)}, 95th ${quantile(work, 0.95).toFixed(2)}, ` +
              `max ${Math.max(...work).toFixed(1)} ms; game time ${s.gameTime.toFixed(1)} s`);
  await context.close();
}
await browser.close();
server.close();
