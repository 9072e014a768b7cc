#!/usr/bin/env node
// Serves the browser build, gzipped as a web host would, for a phone on the same network or
// for the browser test. Usage: scripts/serve-web.mjs [FOLDER] [PORT] [HOST]
import {createServer} from 'node:http';
import {readFile} from 'node:fs/promises';
import {networkInterfaces} from 'node:os';
import {extname, join, resolve} from 'node:path';
import {gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';

// The page's own kinds of file. The page is the files directly in the folder; what else the
// build leaves there (its Makefile, CMake's files and folders) is not served.
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.svg': 'image/svg+xml', '.png': 'image/png',
  '.ttf': 'font/ttf', '.txt': 'text/plain; charset=utf-8',
  '.webmanifest': 'application/manifest+json',
};
const zipped = new Map();

// The file of the page that `urlPath` asks for, or null.
export function pageFile(folder, urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  const name = path === '/' ? 'index.html' : path.slice(1);
  if (!/^[A-Za-z0-9][A-Za-z0-9._-]*$/.test(name) || !types[extname(name)]) return null;
  return join(folder, name);
}

// Resolves with the listening server.
export function serve(folderArg, port, host) {
  const folder = resolve(folderArg);
  const server = createServer(async (req, res) => {
    const file = pageFile(folder, new URL(req.url, 'http://x').pathname);
    let body;
    try {
      if (!file) throw new Error('not a file of the page');
      body = await readFile(file);
    } catch {
      res.writeHead(404, {'Content-Type': 'text/plain; charset=utf-8'}).end('not found');
      return;
    }
    const headers = {'Content-Type': types[extname(file)], 'Cache-Control': 'no-cache',
                     'X-Content-Type-Options': 'nosniff'};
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

// Addresses a browser can open: this machine's own first, then the network's.
export function addresses(host, port) {
  if (host !== '0.0.0.0' && host !== '::') return [`http://${host.includes(':') ? `[${host}]` : host}:${port}/`];
  const network = Object.values(networkInterfaces()).flat()
                      .filter((a) => a.family === 'IPv4' && !a.internal)
                      .map((a) => `http://${a.address}:${port}/`);
  return [`http://localhost:${port}/`, ...network];
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const folder = process.argv[2] || join(here, '../build/web/app/web');
  const host = process.argv[4] || '0.0.0.0';
  const server = await serve(folder, Number(process.argv[3] || 8080), host);
  const [first, ...others] = addresses(host, server.address().port);
  console.log(`Serving the page in ${resolve(folder)}\nOpen ${first} here` +
              (others.length ? `, or on a phone on the same network: ${others.join(' ')}` : ''));
}
