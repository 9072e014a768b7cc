#!/usr/bin/env node
// Plays the browser build in Chromium as a child would on a phone: a 390 x 844 portrait screen
// with touch. The splash and the main menu must look like the desktop's in a window of the
// same size, and fill the screen; a tap on Play, a patient chosen, one tool dragged by touch
// onto its spot until it counts, and a reload that keeps the sound switch off; no console
// errors on the way, and none of the game's debugging lines. A tablet's screen is filled too,
// and a phone too low held sideways shows the picture that asks to turn it. Then what a
// grown-up meets: a wrong option in the address said on the page, the icons a home screen
// takes.
//
//   node tests/web/browser-test.mjs [--page build/web/app/web] [--desktop build/ci/app/owie-clinic]
//                                   [--out build/web-test]
// --desktop: the desktop player that draws the reference screens (under xvfb-run).
import {execFileSync} from 'node:child_process';
import {existsSync, mkdirSync, readFileSync, rmSync, writeFileSync} from 'node:fs';
import {delimiter, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import {chromium} from 'playwright-core';
import {serve} from '../../scripts/serve-web.mjs';

const root = fileURLToPath(new URL('../..', import.meta.url));
const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const pageDir = resolve(option('--page', join(root, 'build/web/app/web')));
const desktop = option('--desktop', '');
const out = resolve(option('--out', join(root, 'build/web-test')));
mkdirSync(out, {recursive: true});

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) {
    ++passed;
    console.log(`ok: ${what}`);
  } else {
    ++failed;
    console.log(`FAILED: ${what}`);
  }
  return ok;
}

function onPath(names) {
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of names) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return null;
}

const chromiumPath = onPath(['chromium', 'chromium-browser']);
if (!chromiumPath) {
  console.log('FAILED: no chromium on PATH (scripts/setup.sh --with-web installs it)');
  process.exit(1);
}

const server = await serve(pageDir, 0, '127.0.0.1');
const url = `http://127.0.0.1:${server.address().port}/`;
// The sandbox needs user namespaces that root does not get; only then is it left out.
const launchArgs = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader',
                    '--autoplay-policy=user-gesture-required'];
if (process.getuid && process.getuid() === 0) launchArgs.push('--no-sandbox');
const browser = await chromium.launch({executablePath: chromiumPath, args: launchArgs});

const errors = [], chatter = [];
// `expectErrors`: a page that is meant to go wrong, whose console errors are its own.
async function newPhone(scale = 1, expectErrors = false, viewport = {width: 390, height: 844}) {
  const context = await browser.newContext({viewport,
                                            deviceScaleFactor: scale, hasTouch: true,
                                            isMobile: true});
  // Each sound the page starts, with its length and whether it loops.
  await context.addInitScript(() => {
    window.soundsStarted = [];
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function(...rest) {
      window.soundsStarted.push({seconds: this.buffer ? this.buffer.duration : 0, loop: this.loop});
      return start.apply(this, rest);
    };
  });
  const page = await context.newPage();
  if (expectErrors) return {context, page};
  page.on('console', (m) => {
    if (m.type() === 'error') errors.push(m.text());
    if (m.type() === 'log' || m.type() === 'info') chatter.push(m.text());
  });
  page.on('pageerror', (e) => errors.push(String(e)));
  return {context, page};
}

async function probe(page, names = '') {
  return page.evaluate((n) => {
    if (typeof Module === 'undefined' || !Module._owie_web_probe) return null;
    const p = Module.allocateUTF8(n);
    const text = Module.UTF8ToString(Module._owie_web_probe(p));
    Module._free(p);
    return JSON.parse(text);
  }, names);
}

async function waitFor(page, what, test, seconds = 30, names = '') {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    let state = null;
    try {
      state = await probe(page, names);
    } catch (e) {
      // The page is between documents (a reload): ask again.
    }
    if (state && test(state)) return state;
    if (Date.now() > end) {
      check(false, `${what} (last seen: ${JSON.stringify(state && {scene: state.scene, time: state.time})})`);
      return null;
    }
    await page.waitForTimeout(50);
  }
}

// Mean difference of two pictures (0..255 a channel) once both are scaled to 90 x 160; `crop`
// is the part of the first that holds the game.
async function difference(page, first, crop, second) {
  return page.evaluate(async ([a, box, b]) => {
    const load = (src) => new Promise((done, fail) => {
      const img = new Image();
      img.onload = () => done(img);
      img.onerror = fail;
      img.src = src;
    });
    const pixels = (img, r) => {
      const c = document.createElement('canvas');
      c.width = 90;
      c.height = 160;
      const g = c.getContext('2d');
      g.drawImage(img, r.x, r.y, r.width, r.height, 0, 0, 90, 160);
      return g.getImageData(0, 0, 90, 160).data;
    };
    const ia = await load(a), ib = await load(b);
    const pa = pixels(ia, box), pb = pixels(ib, {x: 0, y: 0, width: ib.width, height: ib.height});
    let sum = 0, n = 0;
    for (let i = 0; i < pa.length; i += 4) {
      for (let k = 0; k < 3; ++k) sum += Math.abs(pa[i + k] - pb[i + k]);
      n += 3;
    }
    return sum / n;
  }, [first, crop, second]);
}

const dataUrl = (path) => 'data:image/png;base64,' + readFileSync(path).toString('base64');

// What the page shows at each edge of the screen: for each of the outermost row and column,
// how many colours cover at least 1% of it (in steps of 16) and the share of it in a bar's
// colour: the page's own dark brown or any colour as dark, or the clear blue the game's camera
// starts a frame with. A bar around the game would be one of those, all along an edge.
async function edges(page, shot) {
  return page.evaluate(async (src) => {
    const img = await new Promise((done, fail) => {
      const i = new Image();
      i.onload = () => done(i);
      i.onerror = fail;
      i.src = src;
    });
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const line = (x, y, w, h) => {
      const d = g.getImageData(x, y, w, h).data;
      const buckets = new Map();
      let dark = 0;
      for (let i = 0; i < d.length; i += 4) {
        const key = (d[i] >> 4) * 256 + (d[i + 1] >> 4) * 16 + (d[i + 2] >> 4);
        buckets.set(key, (buckets.get(key) || 0) + 1);
        const clear = Math.abs(d[i] - 140) < 8 && Math.abs(d[i + 1] - 204) < 8 && Math.abs(d[i + 2] - 242) < 8;
        if (Math.max(d[i], d[i + 1], d[i + 2]) < 60 || clear) ++dark;
      }
      const n = d.length / 4;
      return {colours: [...buckets.values()].filter((k) => k >= n / 100).length, dark: dark / n};
    };
    return {width: img.width, height: img.height,
            top: line(0, 0, img.width, 1), bottom: line(0, img.height - 1, img.width, 1),
            left: line(0, 0, 1, img.height), right: line(img.width - 1, 0, 1, img.height)};
  }, dataUrl(shot));
}

// The canvas covers the whole viewport, and no edge of the screen is a flat bar.
async function checkFilled(page, shot, what) {
  const box = await page.evaluate(() => {
    const r = document.getElementById('canvas').getBoundingClientRect();
    return {x: r.x, y: r.y, width: r.width, height: r.height, vw: innerWidth, vh: innerHeight};
  });
  check(box.x === 0 && box.y === 0 && box.width === box.vw && box.height === box.vh,
        `${what}: the canvas covers the ${box.vw} x ${box.vh} screen ` +
        `(${box.x}, ${box.y}, ${box.width} x ${box.height})`);
  // A scene's art comes in as the browser decodes it, on a slow machine a few seconds after
  // the scene starts: the picture is judged once no edge is a bar, or after 15 s.
  let e, bars;
  for (const end = Date.now() + 15000; ;) {
    e = await edges(page, shot);
    bars = ['top', 'bottom', 'left', 'right'].filter((k) => e[k].dark > 0.5);
    if (bars.length === 0 || Date.now() > end) break;
    await page.waitForTimeout(250);
    await page.screenshot({path: shot});
  }
  check(bars.length === 0,
        `${what}: no edge of the screen is a flat bar colour (${['top', 'bottom', 'left', 'right']
          .map((k) => `${k} ${e[k].colours} colours, ${Math.round(e[k].dark * 100)}% bar`).join('; ')})`);
}

// The desktop's pictures of the same moments in a window of the phone's size: the splash at
// 1 s, the menu at 5 s of game time.
let reference = null;
if (desktop) {
  const prefs = join(out, 'desktop-prefs.json');
  rmSync(prefs, {force: true});
  const splash = join(out, 'desktop-splash.png'), menu = join(out, 'desktop-menu.png');
  execFileSync('xvfb-run', ['-a', '-s', '-screen 0 1280x1024x24', desktop, '--prefs', prefs,
                            '--seed', '1', '--window', '390x844', '--screenshot', `${splash}@1`,
                            '--screenshot', `${menu}@5`],
               {stdio: ['ignore', 'ignore', 'inherit'], timeout: 60000});
  reference = {splash, menu};
}

const {context, page} = await newPhone();
await page.goto(url);

let state = await waitFor(page, 'the splash is shown', (s) => s.scene === 'Splash' && s.time >= 1);
if (state) {
  const shot = join(out, 'web-splash.png');
  await page.screenshot({path: shot});
  check(Math.round(state.area.width) === 390 && Math.round(state.area.height) === 844,
        `the game fills the portrait screen (${Math.round(state.area.width)} x ` +
        `${Math.round(state.area.height)} CSS pixels)`);
  if (reference) {
    const same = await difference(page, dataUrl(shot), state.area, dataUrl(reference.splash));
    const other = await difference(page, dataUrl(shot), state.area, dataUrl(reference.menu));
    // The bar moves and the art is rasterised at another size: near, not equal; and far
    // nearer than a different screen, so the comparison can tell screens apart.
    check(same < 12 && other > 3 * same,
          `the splash looks like the desktop's (difference ${same.toFixed(1)}, ` +
          `against the menu ${other.toFixed(1)})`);
  }
}

state = await waitFor(page, 'the main menu is shown',
                      (s) => s.scene === 'MainScene' && s.time >= 5, 30,
                      'Canvas/PlayButton,Canvas/SoundButton');
if (state) {
  const shot = join(out, 'web-menu.png');
  await page.screenshot({path: shot});
  await checkFilled(page, shot, 'the phone\'s main menu');
  if (reference) {
    const same = await difference(page, dataUrl(shot), state.area, dataUrl(reference.menu));
    const other = await difference(page, dataUrl(shot), state.area, dataUrl(reference.splash));
    check(same < 12 && other > 3 * same,
          `the main menu looks like the desktop's (difference ${same.toFixed(1)}, ` +
          `against the splash ${other.toFixed(1)})`);
  }
  // The page hidden (the phone's home button, another tab) pauses the game; shown, it goes on.
  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  const hiddenAt = await probe(page);
  await page.waitForTimeout(500);
  const stillHidden = await probe(page);
  check(hiddenAt.paused && stillHidden.time === hiddenAt.time,
        'a hidden page pauses the game and no game time passes');
  await hide(false);
  await page.waitForTimeout(300);
  const shown = await probe(page);
  check(!shown.paused && shown.time > hiddenAt.time, 'shown again, the game goes on');
  const sound = state.objects['Canvas/SoundButton'];
  check(state.soundOn === 1, 'sound starts on');
  // The first touch lets the browser play: the menu's tune, made by the worker by now, starts.
  await page.touchscreen.tap(sound.x, sound.y);
  const tune = await page.waitForFunction(
      () => window.soundsStarted.find((s) => s.loop && s.seconds > 5), null,
      {timeout: 5000}).then((h) => h.jsonValue(), () => null);
  check(!!tune, `the menu's tune plays after the first touch (${tune ? tune.seconds.toFixed(1) +
                ' s, looped' : 'nothing looped started'})`);
  state = await waitFor(page, 'a tap on the sound button switches sound off',
                        (s) => s.soundOn === 0, 5, 'Canvas/PlayButton');
  if (state) check(true, 'a tap on the sound button switches sound off');
  const play = state ? state.objects['Canvas/PlayButton'] : null;
  if (play) await page.touchscreen.tap(play.x, play.y);
}

const cards = [0, 1, 2, 3, 4, 5].map((i) => 'Character' + i).join(',');
state = await waitFor(page, 'a tap on Play opens the patients',
                      (s) => s.scene === 'CharacterSelect' && s.objects && s.objects.Character0, 15,
                      cards);
// The browser's back and Escape are the back key: from the patients, back to the menu.
for (const [how, press] of [['the browser\'s back', () => page.evaluate(() => history.back())],
                            ['Escape', () => page.keyboard.press('Escape')]]) {
  if (!state) break;
  await page.waitForTimeout(300);
  await press();
  const menu = await waitFor(page, `${how} goes back to the menu`,
                             (s) => s.scene === 'MainScene' && s.objects, 10, 'Canvas/PlayButton');
  if (!menu) break;
  check(true, `${how} goes back to the menu`);
  await page.waitForTimeout(1500);
  // Coming back to the menu may bring a house ad card; the child closes it with its button.
  for (let i = 0; i < 50; ++i) {
    const ad = await probe(page, 'HouseAdCard/Card/CloseButton');
    if (!ad.objects) break;
    const close = ad.objects['HouseAdCard/Card/CloseButton'];
    await page.touchscreen.tap(close.x, close.y);
    await page.waitForTimeout(200);
  }
  await page.screenshot({path: join(out, 'web-back.png')});
  const again = (await probe(page, 'Canvas/PlayButton')).objects['Canvas/PlayButton'];
  await page.touchscreen.tap(again.x, again.y);
  state = await waitFor(page, 'Play opens the patients again',
                        (s) => s.scene === 'CharacterSelect' && s.objects && s.objects.Character0,
                        15, cards);
}
if (state) {
  check(true, 'a tap on Play opens the patients');
  // Let the carousel settle, then tap the patient in the middle of the screen.
  await page.waitForTimeout(500);
  state = await probe(page, cards);
  const middle = state.area.x + state.area.width / 2;
  const card = Object.values(state.objects)
                   .sort((a, b) => Math.abs(a.x - middle) - Math.abs(b.x - middle))[0];
  await page.touchscreen.tap(card.x, card.y);
}

state = await waitFor(page, 'a chosen patient opens the treatment',
                      (s) => s.scene === 'Level' && s.tools && s.tools.length > 0, 30);
if (state) {
  check(true, 'a chosen patient opens the treatment');
  await page.waitForTimeout(1000);
  state = await probe(page);
  const tool = state.tools.find((t) => t.simple && !t.finished && t.target);
  if (check(!!tool, 'a tool with a spot to treat is in the tray')) {
    const before = state.counted;
    const cdp = await context.newCDPSession(page);
    const touch = (type, x, y) => cdp.send('Input.dispatchTouchEvent',
                                           {type, touchPoints: type === 'touchEnd' ? [] : [{x, y}]});
    let x = tool.at.x, y = tool.at.y;
    await touch('touchStart', x, y);
    await page.waitForTimeout(100);
    // A finger's drag: small moves, one a frame or so, following the spot. While the loading
    // screen still covers the treatment it takes the touch, so a tool that has not left the
    // tray after a second is taken up again.
    const end = Date.now() + 30000;
    let counted = false, moves = 0;
    while (Date.now() < end) {
      const now = await probe(page);
      if (now.counted > before) {
        counted = true;
        break;
      }
      const mine = now.tools.find((t) => t.name === tool.name);
      if (++moves % 60 === 0 && mine && Math.hypot(mine.at.x - tool.at.x, mine.at.y - tool.at.y) < 2) {
        await touch('touchEnd', x, y);
        await page.waitForTimeout(300);
        x = tool.at.x;
        y = tool.at.y;
        await touch('touchStart', x, y);
        continue;
      }
      const target = mine && mine.target ? mine.target : {x, y};
      const dx = target.x - x, dy = target.y - y, d = Math.hypot(dx, dy);
      const step = Math.min(d, 8);
      if (d > 0.5) {
        x += dx / d * step;
        y += dy / d * step;
      } else {
        // Held over the spot; a tiny wiggle as a real finger makes.
        x += (Math.random() - 0.5);
      }
      await touch('touchMove', x, y);
      await page.waitForTimeout(16);
    }
    await touch('touchEnd', x, y);
    check(counted, `${tool.name} dragged by touch onto its spot counts as a task`);
    await page.screenshot({path: join(out, 'web-level.png')});
  }
}

// Progress survives a reload: the sound switch stays off.
await page.waitForTimeout(500);
await page.reload();
state = await waitFor(page, 'the game starts again after a reload', (s) => s.scene === 'MainScene', 30);
if (state) check(state.soundOn === 0, 'after a reload the sound switch is still off');

// A tablet's screen is filled the same way, its room going on at the sides; a phone held
// sideways plays when it is tall enough for a child's finger and asks to be turned when not.
{
  const tablet = await newPhone(1, false, {width: 768, height: 1024});
  await tablet.page.goto(url);
  const menu = await waitFor(tablet.page, 'the tablet shows the main menu',
                             (s) => s.scene === 'MainScene' && s.time >= 5, 30);
  if (menu) {
    const shot = join(out, 'web-tablet-menu.png');
    await tablet.page.screenshot({path: shot});
    await checkFilled(tablet.page, shot, 'the tablet\'s main menu');
  }
  await tablet.context.close();
  for (const [w, h, turn] of [[844, 390, false], [800, 360, true]]) {
    const sideways = await newPhone(1, false, {width: w, height: h});
    await sideways.page.goto(url);
    const started = await waitFor(sideways.page, `a ${w} x ${h} phone starts the game`,
                                  (s) => s.time > 0.5, 30);
    const shown = await sideways.page.evaluate(() => {
      const r = document.getElementById('turn').getBoundingClientRect();
      return r.width >= innerWidth && r.height >= innerHeight;
    });
    if (started) {
      check(shown === turn, `a ${w} x ${h} phone held sideways ` +
            (turn ? 'shows the picture asking to turn it' : 'plays, with no picture over the game'));
    }
    await sideways.page.screenshot({path: join(out, `web-sideways-${w}x${h}.png`)});
    await sideways.context.close();
  }
}

// The canvas has the device's pixel ratio: a phone with 3 pixels to the CSS pixel.
await context.close();
{
  const sharp = await newPhone(3);
  await sharp.page.goto(url);
  await waitFor(sharp.page, 'the page draws on a 3x phone', (s) => s.time > 0.2, 30);
  const size = await sharp.page.evaluate(() => {
    const c = document.getElementById('canvas');
    return [c.width, c.height, c.clientWidth, c.clientHeight];
  });
  check(size[0] === size[2] * 3 && size[1] === size[3] * 3,
        `the canvas has the device's pixels (${size[0]} x ${size[1]} for ${size[2]} x ${size[3]})`);
  // By the canvas's own touch-action, not by a viewport that forbids zooming everywhere.
  const zoom = await sharp.page.evaluate(() => {
    const v = document.querySelector('meta[name=viewport]').content;
    return [getComputedStyle(document.getElementById('canvas')).touchAction,
            /user-scalable\s*=\s*(no|0)|maximum-scale/.test(v)];
  });
  check(zoom[0] === 'none' && !zoom[1],
        `touch on the game neither scrolls nor zooms the page (canvas touch-action ${zoom[0]}, ` +
        `viewport ${zoom[1] ? 'forbids' : 'allows'} zooming)`);
  await sharp.context.close();
}

// Once opened, the page plays offline: the service worker keeps the game's files.
{
  const offline = await newPhone(1);
  await offline.page.goto(url);
  const ready = await offline.page.evaluate(() => Promise.race([
    navigator.serviceWorker.ready.then(() => true),
    new Promise((done) => setTimeout(() => done(false), 15000))]));
  check(ready, 'the service worker is installed');
  await offline.context.setOffline(true);
  await offline.page.reload();
  const played = await waitFor(offline.page, 'the game starts again with no network',
                               (s) => s.scene === 'Splash' || s.scene === 'MainScene', 30);
  if (played) check(true, 'the game starts again with no network');
  await offline.context.close();
}

// Storage the browser refuses (private windows, full disks) is said once; the game plays on.
{
  const refused = await newPhone(1);
  await refused.page.addInitScript(() => {
    Object.defineProperty(window, 'indexedDB', {get: () => { throw new Error('refused'); }});
  });
  const lines = [];
  refused.page.on('console', (m) => {
    if (/progress/i.test(m.text())) lines.push(m.text());
  });
  await refused.page.goto(url);
  const played = await waitFor(refused.page, 'the game plays without storage',
                               (s) => s.scene === 'MainScene', 30);
  check(played && lines.length === 1,
        `without storage one line says so and the game plays on (${lines.join(' | ')})`);
  await refused.context.close();
}

// A wrong option in the address, and one the game cannot start with: said on the page.
for (const [query, said, plays] of [['?seed=4&no-such-option', 'no-such-option', true],
                                    ['?scene=Nowhere', 'cannot start', false]]) {
  const wrong = await newPhone(1, true);
  await wrong.page.goto(url + query);
  let shown = null;
  try {
    await wrong.page.waitForFunction(() => !document.getElementById('problem').hidden, null,
                                     {timeout: 30000});
    shown = await wrong.page.evaluate(() => {
      const box = document.getElementById('problem').getBoundingClientRect();
      return {text: document.getElementById('problem-text').textContent,
              onScreen: box.width > 200 && box.top >= 0 && box.bottom <= innerHeight};
    });
  } catch (e) {
    // Never shown: said below.
  }
  check(shown && shown.onScreen && shown.text.includes(said),
        `${query} is said on the page (${shown ? shown.text : 'nothing shown'})`);
  if (plays) {
    const state = await waitFor(wrong.page, `${query}: the game plays on`,
                                (s) => s.scene === 'Splash' || s.scene === 'MainScene', 30);
    if (state) check(true, `${query}: the game plays on`);
  }
  await wrong.context.close();
}

// The icons a home screen or an install prompt takes, at the sizes the manifest gives.
{
  const icons = await newPhone(1);
  await icons.page.goto(url);
  const found = await icons.page.evaluate(async () => {
    const manifest = await (await fetch('manifest.webmanifest')).json();
    const touch = document.querySelector('link[rel=apple-touch-icon]');
    const wanted = manifest.icons.filter((i) => i.type === 'image/png')
                       .map((i) => ({src: i.src, size: Number(i.sizes.split('x')[0]), purpose: i.purpose}));
    if (touch) wanted.push({src: touch.getAttribute('href'), size: 180, purpose: 'apple-touch-icon'});
    const sizes = await Promise.all(wanted.map((i) => new Promise((done) => {
      const img = new Image();
      img.onload = () => done(img.naturalWidth === i.size && img.naturalHeight === i.size);
      img.onerror = () => done(false);
      img.src = i.src;
    })));
    return {wanted, sizes, id: manifest.id};
  });
  const purposes = found.wanted.filter((w, k) => found.sizes[k]).map((w) => `${w.purpose} ${w.size}`);
  check(!!found.id && ['any 192', 'any 512', 'maskable 192', 'maskable 512', 'apple-touch-icon 180']
                          .every((p) => purposes.includes(p)),
        `the manifest has an id and PNG icons that load at their sizes (${purposes.join(', ')})`);
  await icons.context.close();
}

// Two tabs on one browser's storage keep each other's progress: the first turns the sound off,
// the second (opened before that) is hidden, which saves its waits, and a third opened after
// both finds the sound still off.
{
  const tabs = await newPhone(1);
  const pages = [tabs.page, await tabs.context.newPage(), await tabs.context.newPage()];
  for (const p of pages) p.on('pageerror', (e) => errors.push(String(e)));
  // Only the tab in front gets its frames at full speed, as in a browser.
  const inMenu = async (p, what) => {
    await p.bringToFront();
    return waitFor(p, what, (s) => s.scene === 'MainScene', 30, 'Canvas/SoundButton');
  };
  await pages[0].goto(url);
  let first = await inMenu(pages[0], 'the first tab reaches the menu');
  await pages[1].goto(url);
  await inMenu(pages[1], 'the second tab reaches the menu');
  if (first) {
    await pages[0].bringToFront();
    const sound = first.objects['Canvas/SoundButton'];
    await pages[0].touchscreen.tap(sound.x, sound.y);
    first = await waitFor(pages[0], 'the first tab turns the sound off', (s) => s.soundOn === 0, 5);
  }
  await pages[0].waitForTimeout(1500);
  await pages[1].bringToFront();
  await pages[1].evaluate(() => {
    Object.defineProperty(document, 'hidden', {configurable: true, get: () => true});
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await pages[1].waitForTimeout(1500);
  await pages[2].goto(url);
  const third = await inMenu(pages[2], 'a third tab reaches the menu');
  if (first && third) {
    check(third.soundOn === 0, "the second tab's save kept the first tab's sound switch off");
  }
  await tabs.context.close();
}

check(errors.length === 0, `no console errors${errors.length ? ': ' + errors.join(' | ') : ''}`);
check(chatter.length === 0,
      `none of the game's debugging lines in the console${chatter.length ? ': ' + chatter.slice(0, 5).join(' | ') : ''}`);
writeFileSync(join(out, 'result.txt'), `${passed} passed, ${failed} failed\n`);
await browser.close();
server.close();
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
