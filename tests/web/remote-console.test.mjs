// The remote console's page in a real browser (Debian's chromium, headless, driven by
// puppeteer-core) against the game playing itself with no display. Screenshots of every tab of the
// page, and of the game's frames the page fetched, are kept in build/web-tests/remote-console/ (or
// $TIDEBREAK_REMOTE_SHOTS).
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync, existsSync, rmSync, readdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { findChromium } from './browser-build-chromium.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const game = process.env.TIDEBREAK_BIN || path.join(repo, 'build/asan/tidebreak');
const out = process.env.TIDEBREAK_REMOTE_SHOTS || path.join(repo, 'build/web-tests/remote-console');
const kWait = 60000;

function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.on('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

let gameProcess, gameLog = '', address, browser, page, dataDir, profileDir;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The port is free when asked for, but anything on the machine (another test run, say) may take
// it before the game listens: a game that cannot listen gets another free port.
async function startGame() {
  dataDir = mkdtempSync(path.join(tmpdir(), 'tidebreak-web-data-'));
  for (let attempt = 1; ; attempt++) {
    const port = await freePort();
    gameLog = '';
    gameProcess = spawn(game, ['--autoplay', '--seconds', '100000', '--seed', '7', '--remote-console', String(port),
      '--data-dir', dataDir], { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, stdio: ['ignore', 'ignore', 'pipe'] });
    gameProcess.stderr.on('data', (chunk) => { gameLog += chunk; });
    const exited = new Promise((resolve) => gameProcess.once('exit', resolve));
    const until = Date.now() + kWait;
    while (Date.now() < until) {
      const found = /remote console at (http:\/\/\S+)/.exec(gameLog);
      if (found) return found[1];
      if (gameProcess.exitCode !== null) break;
      await sleep(50);
    }
    await exited;
    if (attempt < 5 && /cannot listen on/.test(gameLog)) continue;
    throw new Error('the game did not start its remote console:\n' + gameLog);
  }
}

// Waits until the game's log shows a line: it reaches this process through a pipe, a moment after
// the game wrote it.
async function waitForLog(pattern) {
  const until = Date.now() + kWait;
  while (!pattern.test(gameLog) && Date.now() < until) await sleep(50);
  assert.match(gameLog, pattern);
}

before(async () => {
  assert.ok(existsSync(game), `no game at ${game} (build it first)`);
  mkdirSync(out, { recursive: true });
  address = await startGame();
  profileDir = mkdtempSync(path.join(tmpdir(), 'tidebreak-web-profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync'];
  // Chromium refuses to start as root with its sandbox; users are not root, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args, userDataDir: profileDir,
    ignoreDefaultArgs: ['--enable-automation'] });
  page = await browser.newPage();
  await page.setViewport({ width: 1280, height: 900 });
});

after(async () => {
  await browser?.close();
  gameProcess?.kill('SIGTERM');
  for (const dir of [dataDir, profileDir]) if (dir) rmSync(dir, { recursive: true, force: true });
});

async function showTab(name) {
  await page.click(`.tab[data-tab="${name}"]`);
  await page.waitForSelector(`#${name}:not(.hidden)`);
}

// One request over a socket of its own from the page's origin: what the game itself answers.
function ask(message) {
  return page.evaluate((m) => new Promise((resolve, reject) => {
    const socket = new WebSocket(location.href.replace(/^http/, 'ws') + 'ws');
    socket.onopen = () => socket.send(JSON.stringify(Object.assign({ id: 424242 }, m)));
    socket.onmessage = (event) => {
      const reply = JSON.parse(event.data);
      if (reply.type === 'reply' && reply.id === 424242) { socket.close(); resolve(reply); }
    };
    socket.onerror = () => reject(new Error('socket failed'));
  }), message);
}

test('the page loads and shows the registry', async () => {
  const response = await page.goto(address);
  assert.equal(response.status(), 200);
  assert.match(response.headers()['content-security-policy'], /default-src 'none'/);
  await page.waitForSelector('body[data-connection="connected"]', { timeout: kWait });
  await page.waitForSelector('.item[data-group="CreativeCamera"][data-item="FieldOfView"]', { timeout: kWait });
  await page.screenshot({ path: path.join(out, 'tab-properties.png') });
});

test('the frame-time graph moves', async () => {
  await showTab('performance');
  await page.waitForFunction(() => Number(document.getElementById('frame-graph').dataset.frames) > 10, { timeout: kWait });
  const first = await page.$eval('#frame-graph', (c) => c.toDataURL());
  const frame = await page.$eval('body', (b) => Number(b.dataset.frame));
  await page.waitForFunction((f) => Number(document.body.dataset.frame) > f + 20, { timeout: kWait }, frame);
  const second = await page.$eval('#frame-graph', (c) => c.toDataURL());
  assert.notEqual(first, second);
  // The figures come from the overlay's monitors.
  await page.waitForFunction(() => Number(document.getElementById('fps-avg').textContent) > 0, { timeout: kWait });
  await page.waitForFunction(() => document.getElementById('ram-resident').textContent.includes('MiB'), { timeout: kWait });
  await page.screenshot({ path: path.join(out, 'tab-performance.png') });

  // Pinned from the page, the overlay shows over the game, and its presets apply as in game.
  await page.click('#overlay-pin');
  await page.waitForFunction(() => document.getElementById('overlay-preset').options.length > 1, { timeout: kWait });
  await page.select('#overlay-preset', 'fps_full_ram_full_audio_full');
  await page.waitForFunction(() => [...document.querySelectorAll('#log-list li')]
    .some((li) => li.textContent === 'Overlay preset fps_full_ram_full_audio_full.'), { timeout: kWait });
  await sleep(500);
  await saveGameFrame('game-overlay-pinned.png');
  await page.click('#overlay-pin');
});

test('an edit in the page changes the value in the game and in the in-game panel', async () => {
  await showTab('properties');
  const input = '.item[data-item="FieldOfView"] input[type=number]';
  await page.click(input, { clickCount: 3 });
  await page.type(input, '47');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => {
    const row = document.querySelector('.item[data-item="FieldOfView"]');
    return row && row.dataset.value === '47';
  }, { timeout: kWait });
  const read = await ask({ op: 'get', group: 'CreativeCamera', item: 'FieldOfView' });
  assert.equal(read.ok, true);
  assert.equal(read.value, 47);

  // The in-game property panel, opened from the page, shows the same value.
  await page.click('#show-in-game');
  let shown = null;
  for (let i = 0; i < 100 && shown !== 47; i++) {
    shown = (await ask({ op: 'panel', group: 'CreativeCamera', item: 'FieldOfView' })).shown;
    if (shown !== 47) await sleep(100);
  }
  assert.equal(shown, 47);

  // The next rendered frame, fetched by the page's screenshot button, shows the open panel.
  await saveGameFrame('game-frame-with-panel.png');
  await page.click('#show-in-game');
});

test('the log shows the level progression and runs commands', async () => {
  await showTab('logs');
  await page.waitForFunction(() => [...document.querySelectorAll('#log-list li')]
    .some((li) => li.textContent.includes('progression Start "1"')), { timeout: kWait });
  // Tab completion, then the command.
  await page.type('#command-line', 'time sc');
  await page.keyboard.press('Tab');
  await page.waitForFunction(() => document.getElementById('command-line').value === 'time scale ', { timeout: kWait });
  await page.type('#command-line', '0.5');
  await page.keyboard.press('Enter');
  await page.waitForFunction(() => document.body.dataset.timeScale === '0.5', { timeout: kWait });
  await page.waitForFunction(() => [...document.querySelectorAll('#log-list li')]
    .some((li) => li.textContent === '> time scale 0.5'), { timeout: kWait });
  // History brings the line back.
  await page.focus('#command-line');
  await page.keyboard.press('ArrowUp');
  assert.equal(await page.$eval('#command-line', (i) => i.value), 'time scale 0.5');
  await page.$eval('#command-line', (i) => { i.value = ''; });
  // Severity filters hide info lines; the detail shows the whole entry.
  await page.click('[data-severity="info"]');
  assert.equal(await page.$$eval('#log-list li.info', (l) => l.length), 0);
  await page.click('[data-severity="info"]');
  await page.click('#log-list li');
  await page.waitForSelector('#log-detail:not(.hidden)');
  await page.screenshot({ path: path.join(out, 'tab-logs.png') });
});

// The game's next frame as the page's screenshot button fetches it, written to `name`.
async function saveGameFrame(name) {
  await page.click('#screenshot-button');
  await page.waitForSelector('#shot:not(.hidden)', { timeout: kWait });
  await page.waitForFunction(() => document.getElementById('shot-image').complete &&
    document.getElementById('shot-image').naturalWidth > 0, { timeout: kWait });
  // The page's policy lets nothing fetch, so the test copies the shown image through a canvas.
  const png = await page.evaluate(() => {
    const image = document.getElementById('shot-image');
    const canvas = document.createElement('canvas');
    canvas.width = image.naturalWidth;
    canvas.height = image.naturalHeight;
    canvas.getContext('2d').drawImage(image, 0, 0);
    return canvas.toDataURL('image/png').split(',')[1];
  });
  const bytes = Buffer.from(png, 'base64');
  assert.equal(bytes.subarray(1, 4).toString(), 'PNG');
  writeFileSync(path.join(out, name), bytes);
  await page.click('#shot-close');
  await page.waitForSelector('#shot.hidden');
}

test('the system info tab lists the device', async () => {
  await showTab('system');
  const text = await page.$eval('#system-lines', (l) => l.textContent);
  assert.match(text, /Model : /);
  await page.screenshot({ path: path.join(out, 'tab-system.png') });
  // The in-game System Info tab shows the switch on and the address to open.
  const opened = await ask({ op: 'console', open: true, tab: 'System Info' });
  assert.equal(opened.ok, true, opened.error);
  await sleep(300);
  await saveGameFrame('game-system-info.png');
  await ask({ op: 'console', open: false });
});

test('the bug-report button downloads the report as one archive', async () => {
  const downloads = mkdtempSync(path.join(tmpdir(), 'tidebreak-web-downloads-'));
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.click('#bugreport-button');
  let archive = null;
  for (let i = 0; i < 600 && !archive; i++) {
    archive = readdirSync(downloads).find((f) => /^report-.*\.tar$/.test(f)) || null;
    if (!archive) await sleep(100);
  }
  assert.ok(archive, 'a report-*.tar arrives');
  const tar = readFileSync(path.join(downloads, archive));
  const folder = archive.replace(/\.tar$/, '');
  assert.equal(tar.subarray(0, folder.length + 1).toString(), folder + '/');
  for (const file of ['log.txt', 'device.txt', 'settings.json', 'run.json', 'screenshot.png']) {
    assert.ok(tar.includes(folder + '/' + file), file);
  }
  rmSync(downloads, { recursive: true, force: true });
});

test('a wrong token gets the refusal page', async () => {
  const wrong = address.replace(/\/([0-9a-f]{32})\/$/, (_, token) => '/' + [...token].reverse().join('') + '/');
  assert.notEqual(wrong, address);
  const other = await browser.newPage();
  const response = await other.goto(wrong);
  assert.equal(response.status(), 403);
  assert.match(await other.$eval('#refused', (p) => p.textContent), /needs the remote console's token/);
  await other.screenshot({ path: path.join(out, 'refused.png') });
  await other.close();
  await waitForLog(/refused GET \(wrong or missing token\)/);
});

test('a page that loses the game says so', async () => {
  gameProcess.kill('SIGTERM');
  await page.waitForSelector('body[data-connection="lost"]', { timeout: kWait });
  assert.equal(await page.$eval('#lost', (e) => e.classList.contains('hidden')), false);
  await page.screenshot({ path: path.join(out, 'lost.png') });
});
