// The page's server: only the page's files, whatever else lies in the build folder or is
// asked for, and an address a browser can open.
//   node --test tests/web/serve-web.test.mjs
import assert from 'node:assert/strict';
import {mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {request} from 'node:http';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {after, before, test} from 'node:test';
import {gunzipSync} from 'node:zlib';
import {addresses, serve} from '../../scripts/serve-web.mjs';

const root = mkdtempSync(join(tmpdir(), 'owie-serve-'));
const folder = join(root, 'web');
mkdirSync(join(folder, 'CMakeFiles'), {recursive: true});
const files = {'index.html': '<!doctype html><title>page</title>', 'owie-clinic.js': 'var x = 1;',
               'icon-192.png': 'png', 'Makefile': 'all:', 'cmake_install.cmake': '# cmake',
               'CMakeFiles/owie.js': 'var build = 1;', '.hidden.js': 'no'};
for (const [name, text] of Object.entries(files)) writeFileSync(join(folder, name), text);
writeFileSync(join(root, 'secret.txt'), 'outside');

let server, port;
before(async () => {
  server = await serve(folder, 0, '127.0.0.1');
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(root, {recursive: true, force: true});
});

function get(path, headers = {}) {
  return new Promise((done, fail) => {
    const req = request({host: '127.0.0.1', port, path, headers}, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => done({status: res.statusCode, headers: res.headers, body: Buffer.concat(parts)}));
    });
    req.on('error', fail);
    req.end();
  });
}

test('serves the page and nothing else of the folder or beyond it', async () => {
  const cases = [
    ['/', 200, files['index.html']], ['/index.html?scene=Level', 200, files['index.html']],
    ['/owie-clinic.js', 200, files['owie-clinic.js']], ['/icon-192.png', 200, 'png'],
    ['/Makefile', 404], ['/cmake_install.cmake', 404], ['/CMakeFiles/owie.js', 404],
    ['/CMakeFiles/', 404], ['/.hidden.js', 404], ['/../secret.txt', 404],
    ['/%2e%2e/secret.txt', 404], ['/..%2fsecret.txt', 404], ['/%E0%A4%A', 404],
    ['/missing.js', 404],
  ];
  for (const [path, status, body] of cases) {
    const res = await get(path);
    assert.equal(res.status, status, path);
    if (body !== undefined) assert.equal(res.body.toString(), body, path);
  }
});

test('gzips for browsers that take it, with the right type', async () => {
  const res = await get('/owie-clinic.js', {'Accept-Encoding': 'gzip, br'});
  assert.equal(res.headers['content-encoding'], 'gzip');
  assert.equal(res.headers['content-type'], 'text/javascript');
  assert.equal(gunzipSync(res.body).toString(), files['owie-clinic.js']);
});

test('says an address one can open', () => {
  const all = addresses('0.0.0.0', 8080);
  assert.equal(all[0], 'http://localhost:8080/');
  for (const a of all.slice(1)) assert.match(a, /^http:\/\/\d+\.\d+\.\d+\.\d+:8080\/$/);
  assert.deepEqual(addresses('127.0.0.1', 9000), ['http://127.0.0.1:9000/']);
});
