// Frame rate of the browser build in headless Chromium (SwiftShader's WebGL 2 on the CPU): the
// autoplay driver plays for a while at a 540x960 viewport, and the game's summary gives the frames
// it drew and the wall time they took. Prints one JSON line.
//   node bench/web/frame-rate.mjs [SECONDS] [RUNS]     (scripts/web-bench runs it)
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import puppeteer from '../../tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js';

import { startServer } from '../../scripts/web-serve.mjs';
import { findChromium, launchArgs } from '../../tests/web/browser-build-chromium.mjs';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const seconds = Number(process.argv[2] || 20);
const runs = Number(process.argv[3] || 3);
const { server, url } = await startServer(process.env.TIDEBREAK_WEB_DIR || path.join(repo, 'build/web'));
const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, args: launchArgs() });
const results = [];
try {
  for (let run = 0; run < runs; ++run) {
    // Each run on a fresh profile's page would reuse the saves; a new context starts them empty.
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setViewport({ width: 540, height: 960 });
    const summary = new Promise((resolve) => {
      page.on('console', (message) => {
        const text = message.text();
        if (text.startsWith('{') && text.includes('"frames"')) resolve(JSON.parse(text));
      });
    });
    await page.goto(`${url}?autoplay&seed=7&seconds=${seconds}&summary`);
    const s = await summary;
    results.push({ fps: s.frames / s.wallSeconds, frames: s.frames, wallSeconds: s.wallSeconds, stepFpsAvg: s.fpsAvg });
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
const fps = results.map((r) => r.fps).sort((a, b) => a - b);
const round = (v) => Math.round(v * 10) / 10;
console.log(JSON.stringify({
  what: 'browser build, headless Chromium + SwiftShader, 540x960, autoplay seed 7',
  seconds, runs,
  fpsMin: round(fps[0]), fpsMedian: round(fps[Math.floor(fps.length / 2)]), fpsMax: round(fps[fps.length - 1]),
  // Frame rate if a frame took only the game's own step (the browser's compositing and its wait
  // for the next animation frame left out).
  stepFpsAvg: results.map((r) => r.stepFpsAvg),
}));
