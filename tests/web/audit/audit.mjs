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

// Each Lighthouse category with the lowest score (0 to 100) the page may have.
const floors = [
  {category: 'accessibility', floor: 95},
  {category: 'best-practices', floor: 100},
  {category: 'seo', floor: 95},
];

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
  for (const {category, floor} of floors) {
    const result = lhr.categories[category];
    const score = result && result.score !== null ? Math.round(result.score * 100) : -1;
    check(score >= floor, `Lighthouse ${category} ${score} (at least ${floor})`);
    // What cost points, so a failure says what to mend.
    for (const ref of result ? result.auditRefs : []) {
      const audit = lhr.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1)
        console.log(`  ${ref.id}: ${audit.title}${audit.displayValue ? ` (${audit.displayValue})` : ''}`);
    }
  }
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
  await axeOn(url, () => typeof Module !== 'undefined' && Module.firstFrameAt > 0, 'while the game plays');
  await axeOn(url + '?no-such-option', () => !document.getElementById('problem').hidden,
              'with a problem shown for a grown-up');
} finally {
  await browser.close();
  server.close();
}
console.log(`audit: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
