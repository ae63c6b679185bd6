// Shared parts of the browser tests: the page's own server on a free port of 127.0.0.1,
// headless Chromium (the system's, rendering with SwiftShader) driven by playwright-core,
// every page and console error collected, and pictures as raw RGB through ImageMagick.
import { createRequire } from 'node:module';
import { execFileSync } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const sourceDir = resolve(new URL('../..', import.meta.url).pathname);
const require = createRequire(join(sourceDir, 'web', 'package.json'));
const { chromium } = require('playwright-core');
const { serveFolder } = await import(join(sourceDir, 'web', 'serve.mjs'));

export const site = process.env.WEB_SITE || join(sourceDir, 'build', 'web', 'site');

export function findChromium() {
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error('no Chromium on PATH');
}

// A copy of the site with some files left out, for runs without them.
export function siteWithout(names) {
  const folder = mkdtempSync(join(tmpdir(), 'demo-site-'));
  cpSync(site, folder, { recursive: true, filter: (from) => !names.some((name) => from.endsWith('/' + name)) });
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Serves folder, starts Chromium and opens one page at 800 x 600 (or the size asked for).
// messages collects every console message and page error as { type, text }.
export async function openDemo({ folder = site, query = '', width = 800, height = 600 } = {}) {
  const { server, url } = await serveFolder(folder);
  const browser = await chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-features=Translate,MediaRouter',
      '--autoplay-policy=user-gesture-required',
    ],
  });
  const page = await browser.newPage({ viewport: { width, height } });
  const messages = [];
  page.on('console', (message) => messages.push({ type: message.type(), text: message.text() }));
  page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: String(error) }));
  await page.goto(url + query);
  const close = async () => {
    await browser.close();
    await new Promise((done) => server.close(done));
  };
  return { page, messages, url, close };
}

// Clicks the picture once the page is ready for it, which starts the run.
export async function startRun(page) {
  await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null,
                             { timeout: 60000 });
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 });
}

export function errorsIn(messages, allowed = []) {
  return messages.filter((m) => (m.type === 'error' || m.type === 'pageerror') &&
                                !allowed.some((pattern) => pattern.test(m.text)));
}

// The pixels of a PNG file or buffer as { width, height, rgb }.
export function readPicture(png) {
  const input = typeof png === 'string' ? png : '-';
  const options = typeof png === 'string' ? {} : { input: png };
  const size = execFileSync('convert', [input, '-format', '%w %h', 'info:'], { ...options, encoding: 'utf8' });
  const [width, height] = size.trim().split(' ').map(Number);
  const rgb = execFileSync('convert', [input, '-depth', '8', 'rgb:-'], { ...options, maxBuffer: 64 << 20 });
  return { width, height, rgb };
}

export { sourceDir };
