// The browser build (build/web, made by scripts/web --build) in headless Chromium with a real
// WebGL 2 context (SwiftShader): it draws, plays a level by itself, keeps its saves over a reload,
// steers by touch and opens the console on three taps. Run: node --test tests/web/
// Screenshots go to build/web-tests/ (TIDEBREAK_WEB_SHOTS) as the run's output.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from 'puppeteer-core';

import { startServer } from '../../scripts/web-serve.mjs';
import { findChromium, launchArgs } from './browser-build-chromium.mjs';
import { colourCount, decodePng } from './png.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const pageDir = process.env.TIDEBREAK_WEB_DIR || path.join(repo, 'build/web');
const shots = process.env.TIDEBREAK_WEB_SHOTS || path.join(repo, 'build/web-tests');
const width = 540, height = 960;

let server, url, browser, page;
const messages = [];

before(async () => {
  assert.ok(fs.existsSync(path.join(pageDir, 'index.html')), `no browser build in ${pageDir} (scripts/web --build)`);
  fs.mkdirSync(shots, { recursive: true });
  ({ server, url } = await startServer(pageDir));
  // A new profile each run: IndexedDB starts empty.
  // Generous waits: CI shares its cores with the sanitizer build's tests.
  browser = await puppeteer.launch({
    executablePath: findChromium(), headless: true, args: launchArgs(), timeout: 120000, protocolTimeout: 300000,
  });
  page = await browser.newPage();
  page.setDefaultTimeout(120000);
  await page.setViewport({ width, height, hasTouch: true });
  page.on('console', (message) => messages.push(message.text()));
  page.on('pageerror', (error) => messages.push(`page error: ${error.message}`));
});

after(async () => {
  await browser?.close();
  server?.close();
});

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Loads the page with a query string and waits for the game's first frames.
async function open(query = '') {
  messages.length = 0;
  await page.goto(url + query, { timeout: 120000 });
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 120000 });
  await page.waitForFunction(() => Module.ccall('tidebreak_page_state', 'string') !== '', { timeout: 30000 });
  await sleep(1500);
  assert.deepEqual(messages.filter((m) => m.startsWith('page error')), []);
}

const state = () => page.evaluate(() => JSON.parse(Module.ccall('tidebreak_page_state', 'string')));

async function shot(name) {
  const png = await page.screenshot({ path: path.join(shots, name), type: 'png' });
  return decodePng(Buffer.from(png));
}

// The summary the game prints to the console at the end of a run.
async function summary(timeoutMs) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    for (const text of messages) {
      if (!text.startsWith('{')) continue;
      const parsed = JSON.parse(text);
      if ('coins' in parsed) return parsed;
    }
    const errors = messages.filter((m) => m.startsWith('page error'));
    assert.deepEqual(errors, []);
    await sleep(250);
  }
  assert.fail(`no summary within ${timeoutMs / 1000} s; the console said:\n${messages.join('\n')}`);
}

const savesCopied = () => page.waitForFunction(() => !Module.savesPending && Module.savesCopied > 0, { timeout: 20000 });

test('the page draws the game with WebGL 2', async () => {
  await open();
  assert.ok(messages.some((m) => m.includes('graphics:') && m.includes('WebGL 2')), messages.join('\n'));
  const frame = await shot('title.png');
  assert.equal(frame.width, width);
  // A title screen: city, sea, wave and cards; a blank or one-colour canvas has a handful.
  assert.ok(colourCount(frame) > 200, `only ${colourCount(frame)} colours on screen`);
});

let played;
test('autoplay plays a level to its end and prints the summary to the console', async () => {
  await open('?autoplay&levels=1&seed=7&summary');
  await sleep(4000);
  const playing = await shot('play.png');
  assert.ok(colourCount(playing) > 200);
  played = await summary(240000);
  assert.equal(played.levels, 1);
  assert.ok(played.coins > 0 && played.distance > 0, JSON.stringify(played));
  await sleep(1500);
  const end = await shot('end.png');
  assert.ok(colourCount(end) > 100);
  await savesCopied();
  const after = await state();
  assert.equal(after.money, played.money);
  assert.ok(after.level >= 1, JSON.stringify(after));
});

test('a reload carries on from the saved money and level', async (t) => {
  if (!played) return t.skip('needs the autoplayed level');
  const { money, level } = await state();
  assert.ok(money > 0 && level >= 1, JSON.stringify({ money, level }));
  await open();
  const reloaded = await state();
  assert.deepEqual({ money: reloaded.money, level: reloaded.level }, { money, level });
});

test('a damaged save is moved aside and the game starts afresh, as on the desktop', async (t) => {
  if (!played) return t.skip('needs the autoplayed level');
  await open();
  await page.evaluate(
    () =>
      new Promise((resolve, reject) => {
        FS.writeFile('/saves/settings.db', 'this is not a database, and never was '.repeat(200));
        FS.syncfs(false, (error) => (error ? reject(error) : resolve()));
      }),
  );
  await open();
  const fresh = await state();
  assert.equal(fresh.level, 0, JSON.stringify(fresh));
  assert.ok(fresh.money < played.money, JSON.stringify(fresh));
  const files = await page.evaluate(() => FS.readdir('/saves'));
  assert.ok(files.some((f) => f.startsWith('settings.db.corrupt-')), files.join(' '));
  assert.ok(messages.some((m) => m.includes('moved it to')), messages.join('\n'));
});

test('a touch drag steers the wave', async () => {
  await open();
  await page.touchscreen.tap(width / 2, height / 2);  // tap to play
  await sleep(800);
  const start = (await state()).waveHeading;
  assert.equal(typeof start, 'number');
  const y = height * 0.7;
  await page.touchscreen.touchStart(width / 2, y);
  for (let step = 1; step <= 10; ++step) {
    await page.touchscreen.touchMove(width / 2 + step * 18, y);
    await sleep(30);
  }
  // The game reads the moves at its own frame rate, which a busy machine slows down: the heading
  // is read until it turns, for as long as a loaded machine may need.
  const change = (heading) => Math.abs(((heading - start + 540) % 360) - 180);
  let turned = (await state()).waveHeading;
  for (const until = Date.now() + 30000; change(turned) <= 3 && Date.now() < until; turned = (await state()).waveHeading) {
    await sleep(100);
  }
  await page.touchscreen.touchEnd();
  assert.ok(change(turned) > 3, `the heading went from ${start} to ${turned}`);
});

test('three taps on the top-right corner open the console', async () => {
  await open();
  assert.equal((await state()).consoleOpen, false);
  for (let i = 0; i < 3; ++i) {
    await page.touchscreen.tap(width - 8, 8);
    await sleep(90);
  }
  // The taps reach the game on its next frames.
  await page.waitForFunction(() => JSON.parse(Module.ccall('tidebreak_page_state', 'string')).consoleOpen,
    { timeout: 30000 }).catch(() => {});
  assert.equal((await state()).consoleOpen, true);
  const open_ = await shot('console.png');
  assert.ok(colourCount(open_) > 50);
});

test('a phone screen is filled in portrait; a wide window gets a portrait column', async () => {
  const cases = [
    { name: 'phone', viewport: { width: 390, height: 844, deviceScaleFactor: 2, isMobile: true, hasTouch: true },
      css: { width: 390, height: 844 } },
    { name: 'desktop', viewport: { width: 1200, height: 800 }, css: { width: 450, height: 800 } },
  ];
  try {
    for (const c of cases) {
      await page.setViewport(c.viewport);
      await open();
      const canvas = await page.evaluate(() => {
        const box = Module.canvas.getBoundingClientRect();
        return { left: box.left, width: box.width, height: box.height, pixels: Module.canvas.width };
      });
      assert.deepEqual({ width: canvas.width, height: canvas.height }, c.css, c.name);
      assert.equal(canvas.left, (c.viewport.width - c.css.width) / 2, c.name);
      // The drawing buffer follows the CSS size at the screen's pixel ratio.
      assert.equal(canvas.pixels, c.css.width * (c.viewport.deviceScaleFactor || 1), c.name);
      await shot(`layout-${c.name}.png`);
    }
  } finally {
    await page.setViewport({ width, height, hasTouch: true });
  }
});
