// A small static file server for the page: one folder, on 127.0.0.1 only, GET and HEAD only,
// nothing outside that folder (no "..", no symbolic link out of it, no hidden files).
// Run as a program it prints the page's URL; the browser tests start it in their own process.
import { createServer } from 'node:http';
import { realpathSync, createReadStream, statSync } from 'node:fs';
import { extname, join, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const ContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.mid': 'audio/midi',
  '.sf2': 'application/octet-stream',
  '.png': 'image/png',
};

// The file a request path names inside root, or null.
function resolveInside(root, requestPath) {
  let path;
  try {
    path = decodeURIComponent(requestPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  const parts = path.split('/').filter((part) => part !== '');
  if (parts.some((part) => part === '..' || part.startsWith('.') || part.includes('\\') || part.includes('\0')))
    return null;
  try {
    const file = realpathSync(join(root, ...parts));
    if (!file.startsWith(root + sep) || !statSync(file).isFile()) return null;
    return file;
  } catch {
    return null;
  }
}

// Starts serving folder on 127.0.0.1 at port (0: a free one); resolves to { server, url }.
export function serveFolder(folder, port = 0) {
  const root = realpathSync(folder);
  const server = createServer((request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = resolveInside(root, request.url || '/');
    if (file === null) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found\n');
      return;
    }
    const type = ContentTypes[extname(file)] || 'application/octet-stream';
    response.writeHead(200, {
      'Content-Type': type,
      'Content-Length': statSync(file).size,
      'Cache-Control': 'no-store',
      'X-Content-Type-Options': 'nosniff',
    });
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    createReadStream(file).on('error', () => response.destroy()).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => {
      const { port: chosen } = server.address();
      resolve({ server, url: `http://127.0.0.1:${chosen}/` });
    });
  });
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const folder = process.argv[2];
  if (!folder) {
    console.error('usage: node serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const { url } = await serveFolder(folder, Number(process.argv[3] || 0));
  console.log(`Serving ${folder} at ${url}`);
  console.log('Open that address in a browser; Ctrl+C stops the server.');
}
