// SPDX-License-Identifier: MIT
// A static web server for the built site, on a free loopback port, as
// `python3 -m http.server` would serve it.
import fs from 'node:fs/promises';
import http from 'node:http';
import path from 'node:path';

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.wasm': 'application/wasm',
  '.css': 'text/css',
  '.txt': 'text/plain; charset=utf-8',
};

export async function startSiteServer(siteDir) {
  const server = http.createServer(async (request, response) => {
    const urlPath = new URL(request.url, 'http://localhost').pathname;
    const file = path.join(siteDir, path.normalize(urlPath.endsWith('/') ? urlPath + 'index.html' : urlPath));
    try {
      const body = await fs.readFile(file);
      response.writeHead(200, {'Content-Type': CONTENT_TYPES[path.extname(file)] ?? 'application/octet-stream'});
      response.end(body);
    } catch {
      response.writeHead(404);
      response.end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
