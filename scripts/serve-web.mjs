#!/usr/bin/env node
// Serves the browser build, gzipped as a web host would, for a phone on the same network or
// for the browser test. Usage: scripts/serve-web.mjs [FOLDER] [PORT] [HOST]
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {extname, join, normalize, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.ttf': 'font/ttf',
  '.webmanifest': 'application/manifest+json', '.json': 'application/json',
};
const zipped = new Map();

// Resolves with the listening server.
export function serve(folderArg, port, host) {
  const folder = resolve(folderArg);
  const server = createServer(async (req, res) => {
    const path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = normalize(join(folder, path === '/' ? 'index.html' : path));
    if (!file.startsWith(folder)) {
      res.writeHead(403).end();
      return;
    }
    let body;
    try {
      body = await readFile(file);
    } catch {
      res.writeHead(404).end('not found');
      return;
    }
    const headers = {'Content-Type': types[extname(file)] || 'application/octet-stream',
                     'Cache-Control': 'no-cache'};
    if (/\bgzip\b/.test(req.headers['accept-encoding'] || '')) {
      const key = file + ':' + body.length;
      if (!zipped.has(key)) zipped.set(key, gzipSync(body, {level: 9}));
      body = zipped.get(key);
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done) => server.listen(port, host, () => done(server)));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const folder = process.argv[2] || join(here, '../build/web/app/web');
  const host = process.argv[4] || '0.0.0.0';
  const server = await serve(folder, Number(process.argv[3] || 8080), host);
  const shown = host === '0.0.0.0' ? 'this machine\'s address' : host;
  console.log(`Serving ${resolve(folder)} on http://${shown}:${server.address().port}/`);
}
