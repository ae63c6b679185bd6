// The page's server: only files of the site folder, judged where their paths lead once links
// are followed (no hidden file through a link inside the site, nothing outside it), only
// requests addressed to it by its own name, and one clear line for each way it cannot start.
import { spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, sourceDir } from '../support/browser_lib.mjs';

const { serveFolder } = await import(join(sourceDir, 'site', 'serve.mjs'));
const serveScript = join(sourceDir, 'site', 'serve.mjs');

// A site with hidden files, links to them and links out of it, beside a secret outside it.
const scratch = mkdtempSync(join(tmpdir(), 'demo-serve-'));
const folder = join(scratch, 'site');
mkdirSync(join(folder, 'sub'), { recursive: true });
mkdirSync(join(folder, '.git'));
writeFileSync(join(folder, 'index.html'), 'index');
writeFileSync(join(folder, 'sub', 'page.js'), 'page');
writeFileSync(join(folder, '.secret'), 'secret');
writeFileSync(join(folder, '.git', 'config'), 'secret');
writeFileSync(join(scratch, 'outside'), 'secret');
symlinkSync('.secret', join(folder, 'vis'));
symlinkSync('.git', join(folder, 'repo'));
symlinkSync('../.secret', join(folder, 'sub', 'up'));
symlinkSync('../outside', join(folder, 'out'));
symlinkSync('index.html', join(folder, 'alias.html'));

// GET path with the Host header host (none when null): { status, body }. A list of hosts is
// sent as one Host line each, by hand (Node's client sends only one): { status }.
function get(port, path, host) {
  if (Array.isArray(host)) {
    return new Promise((resolve, reject) => {
      const lines = [`GET ${path} HTTP/1.1`, ...host.map((name) => `Host: ${name}`), 'Connection: close'];
      let answer = '';
      const socket = connect(port, '127.0.0.1', () => socket.write(`${lines.join('\r\n')}\r\n\r\n`));
      socket.on('data', (chunk) => (answer += chunk));
      socket.on('end', () => resolve({ status: Number(answer.split(' ')[1]) }));
      socket.on('error', reject);
    });
  }
  return new Promise((resolve, reject) => {
    const headers = host === null ? {} : { Host: host };
    const req = request({ host: '127.0.0.1', port, path, headers, setHost: false }, (response) => {
      let body = '';
      response.on('data', (chunk) => (body += chunk));
      response.on('end', () => resolve({ status: response.statusCode, body }));
    });
    req.on('error', reject);
    req.end();
  });
}

const { server, url } = await serveFolder(folder);
const port = server.address().port;
try {
  const here = `127.0.0.1:${port}`;
  // path, Host header, the status and body expected
  const cases = [
    ['/', here, 200, 'index'],
    ['/sub/page.js', `localhost:${port}`, 200, 'page'],
    ['/alias.html', `LOCALHOST:${port}`, 200, 'index'],
    ['/vis', here, 404],
    ['/repo/config', here, 404],
    ['/sub/up', here, 404],
    ['/.secret', here, 404],
    ['/%2esecret', here, 404],
    ['/.git/config', here, 404],
    ['/out', here, 404],
    ['/../outside', here, 404],
    ['/sub/..%2f..%2foutside', here, 404],
    ['/sub', here, 404],
    ['/', `demo.example:${port}`, 421],
    ['/', `127.0.0.1:${port + 1}`, 421],
    ['/', '127.0.0.1', 421],
    ['/', 'localhost', 421],
    ['/', null, 400, 'Bad request: no Host\n'],  // the server's own answer, on any Node.js
    ['/', [here, here], 400],
    ['/', [here, `demo.example:${port}`], 400],
    ['/', [`demo.example:${port}`, here], 400],
  ];
  for (const [path, host, status, body] of cases) {
    const answer = await get(port, path, host);
    check(answer.status === status && (body === undefined || answer.body === body),
          `${path} for Host ${host}: ${status} (${answer.status})`);
  }
  check(url === `http://${here}/`, `the address printed is the one served (${url})`);

  // Run as a program: each way it cannot start is one line, no stack trace.
  const starts = [
    [[folder, 'abc'], /is not a port/],
    [[folder, '70000'], /is not a port/],
    [[folder, '-1'], /is not a port/],
    [[folder, String(port)], /is in use/],
    [[join(scratch, 'none')], /no site folder/],
    [[join(folder, 'index.html')], /no site folder/],
    [[], /usage/],
  ];
  for (const [args, message] of starts) {
    const run = spawnSync(process.execPath, [serveScript, ...args], { encoding: 'utf8', timeout: 10000 });
    const lines = run.stderr.trim().split('\n');
    check(run.status === 2 && lines.length === 1 && message.test(lines[0]),
          `serve.mjs ${args.join(' ')}: exit code 2 and one line (${run.status}: ${run.stderr.trim()})`);
  }
} finally {
  await new Promise((done) => server.close(done));
  rmSync(scratch, { recursive: true, force: true });
}
