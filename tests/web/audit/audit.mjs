#!/usr/bin/env node
// The browser page as the web's audits judge it, served as scripts/serve-web.mjs serves it:
// Lighthouse 12.2.3 as a phone (its own emulation) for the categories and floors of the table
// below, and axe-core's rules on the page while the game plays and while it shows a grown-up
// a problem with the address. Prints every score and what failed; fails under a floor or on
// any axe violation. Reports are kept in --out.
//   (cd tests/web/audit && npm ci) && node tests/web/audit/audit.mjs [--page build/web/app/web]
//                                                                   [--out build/web-audit]
import {existsSync, mkdirSync, readFileSync, writeFileSync} from 'node:fs';
import {createRequire} from 'node:module';
import {delimiter, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import lighthouse from 'lighthouse';
import puppeteer from 'puppeteer-core';
import {serve} from '../../../scripts/serve-web.mjs';

// Each Lighthouse category with the lowest score (0 to 100) the page may have. Performance is
// not yet where it should be (`goal`): its floor and the blocking ceiling lie well under what
// the page reaches on a two-core machine with clang-tidy running beside it (scores 48 to 69,
// blocking 2.7 to 6.3 s; the simulated phone multiplies whatever the load slows), so that
// only a large step back fails.
const floors = [
  {category: 'performance', floor: 25, goal: 95},
  {category: 'accessibility', floor: 95},
  {category: 'best-practices', floor: 100},
  {category: 'seo', floor: 95},
];
// The most main-thread blocking Lighthouse's simulated phone may see, and where it should be.
const blockingMs = {most: 15000, goal: 150};

const root = fileURLToPath(new URL('../../..', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = resolve(option('--page', join(root, 'build/web/app/web')));
const out = resolve(option('--out', join(root, 'build/web-audit')));
mkdirSync(out, {recursive: true});

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) ++passed;
  else ++failed;
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  return ok;
}

const chromiumPath = (process.env.PATH || '').split(delimiter)
                         .flatMap((dir) => ['chromium', 'chromium-browser'].map((n) => join(dir, n)))
                         .find((path) => existsSync(path));
if (!chromiumPath) {
  console.log('FAILED: no chromium on PATH (scripts/setup.sh --with-web installs it)');
  process.exit(1);
}

const server = await serve(pageDir, 0, '127.0.0.1');
// Lighthouse counts localhost as a secure origin, as browsers do.
const url = `http://localhost:${server.address().port}/`;
// WebGL in software, as the browser test has it; the sandbox needs user namespaces that root
// does not get.
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromiumPath, headless: true,
                                        args: launchArgs});

try {
  const page = await browser.newPage();
  const {lhr, report} = await lighthouse(url, {output: 'html', logLevel: 'error',
                                               onlyCategories: floors.map((f) => f.category)},
                                         undefined, page);
  writeFileSync(join(out, 'lighthouse.html'), report);
  writeFileSync(join(out, 'lighthouse.json'), JSON.stringify(lhr, null, 1));
  for (const problem of lhr.runWarnings || []) console.log(`lighthouse warns: ${problem}`);
  for (const {category, floor, goal} of floors) {
    const result = lhr.categories[category];
    const score = result && result.score !== null ? Math.round(result.score * 100) : -1;
    check(score >= floor, `Lighthouse ${category} ${score} (at least ${floor}` +
                          `${goal ? `; goal ${goal}, ${score >= goal ? 'met' : 'not met'}` : ''})`);
    // What cost points, so a failure says what to mend.
    for (const ref of result ? result.auditRefs : []) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1)
        console.log(`  ${ref.id}: ${audit.title}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
    }
  }
  const blocking = lhr.audits['total-blocking-time'].numericValue;
  check(blocking <= blockingMs.most,
        `Lighthouse Total Blocking Time ${Math.round(blocking)} ms (at most ${blockingMs.most}; ` +
        `goal ${blockingMs.goal}, ${blocking <= blockingMs.goal ? 'met' : 'not met'}); ` +
        `Time to Interactive ${(lhr.audits.interactive.numericValue / 1000).toFixed(1)} s, ` +
        `first contentful paint ${(lhr.audits['first-contentful-paint'].numericValue / 1000).toFixed(1)} s`);
  for (const task of (lhr.audits['long-tasks'].details || {items: []}).items)
    console.log(`  long task at ${Math.round(task.startTime)} ms: ${Math.round(task.duration)} ms (${task.url})`);
  await page.close();

  // axe-core's own rules, best practices included, on the page as a phone shows it.
  const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
  const axeOn = async (address, ready, what) => {
    const phone = await browser.newPage();
    await phone.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true,
                                    hasTouch: true},
                         userAgent: await browser.userAgent()});
    await phone.goto(address);
    try {
      await phone.waitForFunction(ready, {timeout: 60000});
    } catch (e) {
      await phone.close();
      return check(false, `the page gets ready ${what} (${e.message})`);
    }
    await phone.evaluate(axeSource);
    const results = await phone.evaluate(() => window.axe.run(document));
    await phone.close();
    check(results.violations.length === 0,
          `axe-core ${results.testEngine.version}: no violation ${what} (${results.passes.length} rules passed)`);
    for (const v of results.violations) {
      console.log(`  ${v.id} (${v.impact}): ${v.help}`);
      for (const node of v.nodes) console.log(`    ${node.target.join(' ')}: ${node.failureSummary.replace(/\n/g, ' ')}`);
    }
  };
  // The main thread after the first frame, on a phone-class CPU (4 times slower): every task
  // the browser counts as long (over 50 ms) in the first seconds of play, while the sounds are
  // made and the menu comes.
  {
    const phone = await browser.newPage();
    await phone.emulate({viewport: {width: 390, height: 844, deviceScaleFactor: 1, isMobile: true,
                                    hasTouch: true},
                         userAgent: await browser.userAgent()});
    const cdp = await phone.createCDPSession();
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 4});
    await phone.evaluateOnNewDocument(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const e of list.getEntries()) window.longTasks.push({at: e.startTime, ms: e.duration});
      }).observe({type: 'longtask', buffered: true});
    });
    await phone.goto(url);
    await phone.waitForFunction(() => typeof Module !== 'undefined' && Module.firstFrameAt > 0,
                                {timeout: 60000});
    await new Promise((done) => setTimeout(done, 8000));
    const {first, tasks} = await phone.evaluate(() => ({first: Module.firstFrameAt,
                                                        tasks: window.longTasks}));
    await phone.close();
    writeFileSync(join(out, 'long-tasks.json'), JSON.stringify({firstFrameAt: first, tasks}, null, 1));
    const after = tasks.filter((t) => t.at + t.ms > first);
    // Said, not yet enforced: the goal is none.
    console.log(`main-thread tasks over 50 ms in 8 s after the first frame (at ${Math.round(first)} ms), ` +
                `CPU 4 times slower: ${after.map((t) => `${Math.round(t.ms)} ms at ${Math.round(t.at)}`)
                                          .join(', ') || 'none'}; before it: ` +
                `${tasks.filter((t) => t.at + t.ms <= first).map((t) => Math.round(t.ms) + ' ms')
                       .join(', ') || 'none'} (goal: none after it)`);
  }

  await axeOn(url, () => typeof Module !== 'undefined' && Module.firstFrameAt > 0, 'while the game plays');
  await axeOn(url + '?no-such-option', () => !document.getElementById('problem').hidden,
              'with a problem shown for a grown-up');
} finally {
  await browser.close();
  server.close();
}
console.log(`audit: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
