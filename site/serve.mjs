// A small static file server for the page: one folder, on 127.0.0.1 only, GET and HEAD only,
// nothing outside that folder and no hidden file, judged by where a path leads once its
// symbolic links are followed; only requests addressed to this server by name (its address,
// or localhost, with its port), so that a page elsewhere cannot reach it through a name of
// its own that it points at 127.0.0.1.
// Run as a program it prints the page's URL; the browser tests start it in their own process.
import { createServer } from 'node:http';
import { realpathSync, createReadStream, statSync } from 'node:fs';
import { extname, isAbsolute, join, relative, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const ContentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.mid': 'audio/midi',
  '.sf2': 'application/octet-stream',
  '.png': 'image/png',
  '.jpg': 'image/jpeg',
  '.txt': 'text/plain; charset=utf-8',
};

// The file a request path names inside root, or null: a regular file below root whose own
// path there, once resolved, has no part that is hidden.
function resolveInside(root, requestPath) {
  let path;
  try {
    path = decodeURIComponent(requestPath.split('?')[0]);
  } catch {
    return null;
  }
  if (path.includes('\0') || path.includes('\\')) return null;
  if (path.endsWith('/')) path += 'index.html';
  try {
    const file = realpathSync(join(root, ...path.split('/')));
    const inside = relative(root, file);
    if (inside === '' || isAbsolute(inside) || inside.split(sep).some((part) => part.startsWith('.')))
      return null;
    return statSync(file).isFile() ? file : null;
  } catch {
    return null;
  }
}

// The Host header names this server: its address or localhost, with its port.
function addressedHere(host, port) {
  return typeof host === 'string' && [`127.0.0.1:${port}`, `localhost:${port}`].includes(host.toLowerCase());
}

// Starts serving folder on 127.0.0.1 at port (0: a free one); resolves to { server, url }.
export function serveFolder(folder, port = 0) {
  const root = realpathSync(folder);
  // A request without Host, or with more than one, is refused here with 400 as HTTP/1.1 asks,
  // on every Node.js: only some would refuse a missing one themselves (requireHostHeader),
  // and Node keeps only the first of several.
  const server = createServer({ requireHostHeader: false }, (request, response) => {
    const hosts = request.rawHeaders.filter((text, i) => i % 2 === 0 && text.toLowerCase() === 'host').length;
    if (hosts !== 1) {
      response.writeHead(400, { 'Content-Type': 'text/plain' }).end(`Bad request: ${hosts ? 'more than one' : 'no'} Host\n`);
      return;
    }
    if (!addressedHere(request.headers.host, server.address().port)) {
      response.writeHead(421, { 'Content-Type': 'text/plain' }).end('Misdirected request\n');
      return;
    }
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

// The port a command line names: a whole number 0..65535 (0: a free one), or null.
function portOf(text) {
  if (text === undefined || text === '') return 0;
  return /^[0-9]{1,5}$/.test(text) && Number(text) <= 65535 ? Number(text) : null;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  // Each failure is one line on standard error and exit code 2.
  const stop = (text) => {
    console.error(`serve.mjs: ${text}`);
    process.exit(2);
  };
  const [folder, portText] = process.argv.slice(2);
  if (!folder) stop('usage: node serve.mjs FOLDER [PORT]');
  const port = portOf(portText);
  if (port === null) stop(`"${portText}" is not a port (a number from 0 to 65535; 0 picks a free one)`);
  let isFolder = false;
  try {
    isFolder = statSync(folder).isDirectory();
  } catch {
    // told below
  }
  if (!isFolder) stop(`no site folder at ${folder} (build it first: cmake --build build --target web_site)`);
  try {
    const { url } = await serveFolder(folder, port);
    console.log(`Serving ${folder} at ${url}`);
    console.log('Open that address in a browser; Ctrl+C stops the server.');
  } catch (error) {
    if (error.code === 'EADDRINUSE') stop(`port ${port} of 127.0.0.1 is in use; choose another with PORT`);
    if (error.code === 'EACCES') stop(`port ${port} of 127.0.0.1 may not be used here; choose another with PORT`);
    stop(`cannot serve on port ${port} of 127.0.0.1: ${error.message}`);
  }
}
