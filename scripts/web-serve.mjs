// A static file server for the browser build on 127.0.0.1 only: `node web-serve.mjs DIR [PORT]` serves
// DIR and prints its address (port 0 or none: a free port). Imported, startServer does the same for
// the tests. Paths are resolved inside DIR; anything that leaves it, or is not a file, is a 404.
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.png': 'image/png',
};

export function startServer(root, port = 0) {
  const base = fs.realpathSync(root);
  const server = http.createServer((request, response) => {
    const fail = (code) => {
      response.writeHead(code, { 'Content-Type': 'text/plain' });
      response.end(code === 404 ? 'not found\n' : 'bad request\n');
    };
    if (request.method !== 'GET' && request.method !== 'HEAD') return fail(400);
    let pathname;
    try {
      pathname = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      return fail(400);
    }
    if (pathname.endsWith('/')) pathname += 'index.html';
    let file;
    try {
      file = fs.realpathSync(path.join(base, pathname));
    } catch {
      return fail(404);
    }
    if (file !== base && !file.startsWith(base + path.sep)) return fail(404);
    fs.stat(file, (error, stat) => {
      if (error || !stat.isFile()) return fail(404);
      response.writeHead(200, {
        'Content-Type': types[path.extname(file)] || 'application/octet-stream',
        'Content-Length': stat.size,
        'Cache-Control': 'no-cache',
      });
      if (request.method === 'HEAD') return response.end();
      fs.createReadStream(file).pipe(response);
    });
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      resolve({ server, url: `http://127.0.0.1:${server.address().port}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web-serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const { url } = await startServer(root, Number(port || 0));
  console.log(`Tidebreak in the browser: ${url}`);
}
