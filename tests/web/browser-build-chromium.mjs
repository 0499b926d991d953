// Chromium for the browser-build tests and benchmark: found on PATH (or CHROMIUM), started headless
// with SwiftShader's WebGL 2 and with nothing that reaches for the network.
import fs from 'node:fs';
import path from 'node:path';

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = path.join(dir, name);
      if (fs.existsSync(file)) return file;
    }
  }
  throw new Error('no chromium on PATH (scripts/setup installs it; CHROMIUM=path names another)');
}

export function launchArgs() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
    '--no-first-run', '--autoplay-policy=user-gesture-required',
    // Frames keep coming when the page is not in front.
    '--disable-background-timer-throttling', '--disable-renderer-backgrounding',
  ];
  // Chromium refuses to start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}
