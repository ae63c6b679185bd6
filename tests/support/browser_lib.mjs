// Shared parts of the browser tests: the page's own server on a free port of 127.0.0.1,
// the browser driven by playwright-core (headless Chromium, the system's, rendering with
// SwiftShader; or with BROWSER_ENGINE=firefox the system's Firefox over WebDriver BiDi, in a
// window on an Xvfb server of its own, since it has no WebGL headless), every page and
// console error collected, and pictures as raw RGB through ImageMagick.
import { createRequire } from 'node:module';
import { execFileSync, spawn } from 'node:child_process';
import { cpSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const sourceDir = resolve(new URL('../..', import.meta.url).pathname);
const require = createRequire(join(sourceDir, 'site', 'package.json'));
const { chromium, firefox } = require('playwright-core');
const { serveFolder } = await import(join(sourceDir, 'site', 'serve.mjs'));

export const site = process.env.WEB_SITE || join(sourceDir, 'build', 'web', 'site');

export const engine = process.env.BROWSER_ENGINE || 'chromium';

function findProgram(names) {
  for (const name of names) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // try the next name
    }
  }
  throw new Error(`none of ${names.join(', ')} on PATH`);
}

export function findChromium() {
  return findProgram(['chromium', 'chromium-browser', 'google-chrome']);
}

// An X server for a browser that needs a window; resolves to { display, stop }.
function startXvfb() {
  return new Promise((resolve, reject) => {
    const server = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
                         { stdio: ['ignore', 'pipe', 'ignore'] });
    let output = '';
    server.on('error', reject);
    server.stdout.on('data', (data) => {
      output += data;
      if (output.includes('\n')) resolve({ display: ':' + output.trim(), stop: () => server.kill() });
    });
  });
}

// The browser the tests run in, with close() that also ends what was started for it.
async function launchBrowser(args) {
  if (engine === 'chromium') return launchChromium(args);
  if (engine !== 'firefox') throw new Error(`no browser engine ${engine}`);
  const xvfb = await startXvfb();
  try {
    const browser = await firefox.launch({
      channel: 'moz-firefox', executablePath: findProgram(['firefox-esr', 'firefox']), headless: false,
      env: { ...process.env, DISPLAY: xvfb.display },
      // In a window, fullscreen would really take the whole screen: the pictures are compared
      // at the window's size, as headless Chromium keeps them.
      firefoxUserPrefs: { 'media.autoplay.default': 5, 'webgl.force-enabled': true, 'full-screen-api.enabled': false },
    });
    const close = browser.close.bind(browser);
    browser.close = async () => {
      await close();
      xvfb.stop();
    };
    return browser;
  } catch (error) {
    xvfb.stop();
    throw error;
  }
}

// A copy of the site with some files left out, for runs without them.
export function siteWithout(names) {
  const folder = mkdtempSync(join(tmpdir(), 'demo-site-'));
  cpSync(site, folder, { recursive: true, filter: (from) => !names.some((name) => from.endsWith('/' + name)) });
  return { folder, remove: () => rmSync(folder, { recursive: true, force: true }) };
}

// Serves folder, starts Chromium and opens one page at 800 x 600 (or the size asked for).
// messages collects every console message and page error as { type, text }. pageOptions go
// to the page (a touch screen, say); prepare(page) runs before the page is opened. path is the
// page within the folder, initScript a script run in the page before its own,
// deviceScaleFactor the ratio of device to CSS pixels.
export async function openDemo({ folder = site, path = '', query = '', width = 800, height = 600, args = [],
                                 initScript = null, deviceScaleFactor = 1, pageOptions = {},
                                 prepare = async () => {} } = {}) {
  const { server, url } = await serveFolder(folder);
  const browser = await launchBrowser(args);
  const page = await browser.newPage({ viewport: { width, height }, deviceScaleFactor, ...pageOptions });
  if (initScript) await page.addInitScript(initScript);
  const messages = [];
  page.on('console', (message) =>
    messages.push({ type: message.type(), text: message.text(), url: message.location().url || '' }));
  page.on('pageerror', (error) => messages.push({ type: 'pageerror', text: String(error), url: '' }));
  await prepare(page);
  await page.goto(url + path + query);
  const close = async () => {
    await browser.close();
    await new Promise((done) => server.close(done));
  };
  return { page, messages, url, browser, close };
}

// The system's Chromium, headless, drawing WebGL with SwiftShader, with nothing reaching out.
export function launchChromium(extraArgs = []) {
  return chromium.launch({
    executablePath: findChromium(),
    headless: true,
    args: [
      '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--no-first-run', '--disable-quic', '--disable-features=Translate,MediaRouter',
      '--autoplay-policy=user-gesture-required',
      ...extraArgs,
    ],
  });
}

// Clicks the picture once the page is ready for it, which starts the run.
export async function startRun(page) {
  await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null,
                             { timeout: 60000 });
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 });
}

// The errors among the messages, less those allowed(message) accepts.
function errorsIn(messages, allowed = () => false) {
  return messages.filter((m) => (m.type === 'error' || m.type === 'pageerror') && !allowed(m));
}

// The loudest the page's music is over seconds, from its analyser, read every 100 ms.
export async function loudestOver(page, seconds) {
  let loudest = 0;
  for (let k = 0; k < seconds * 10; ++k) {
    loudest = Math.max(loudest, await page.evaluate(() => window.demoPage.audioLevel()));
    await page.waitForTimeout(100);
  }
  return loudest;
}

// The demo time the caption shows, or -1 before the first caption.
export async function captionTime(page) {
  const match = /Time = (-?\d+)$/.exec(await page.title());
  return match ? Number(match[1]) : -1;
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

// The desktop's picture at demo time ms, 800 x 600 (or the size asked for), from the recorder
// (offscreen Mesa).
export function nativeFrame(ms, size = '800x600') {
  const capture = process.env.CAPTURE || join(sourceDir, 'build', 'demo-capture');
  const folder = mkdtempSync(join(tmpdir(), 'demo-native-'));
  try {
    // At 1000 frames a second the frame's file is named for its millisecond.
    execFileSync(capture, ['frames', folder, '--at', String(ms), '--fps', '1000', '--size', size], {
      env: { ...process.env, SDL_VIDEODRIVER: 'offscreen' }, stdio: ['ignore', 'ignore', 'inherit'],
    });
    return readPicture(join(folder, `frame-${String(ms).padStart(5, '0')}.png`));
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// How far two pictures of one size are apart: the share of pixels where some channel differs
// by more than threshold (of 255), and the mean difference per channel.
export function pictureDifference(a, b, threshold = 24) {
  if (a.width !== b.width || a.height !== b.height) throw new Error('pictures differ in size');
  let differing = 0;
  let total = 0;
  for (let p = 0; p < a.rgb.length; p += 3) {
    let most = 0;
    for (let c = 0; c < 3; ++c) {
      const d = Math.abs(a.rgb[p + c] - b.rgb[p + c]);
      total += d;
      if (d > most) most = d;
    }
    if (most > threshold) ++differing;
  }
  const pixels = a.width * a.height;
  return { share: differing / pixels, pixels: differing, mean: total / (pixels * 3) };
}

// Checks that no page or console error came, but those allowed(message) accepts.
export function checkNoErrors(messages, what, allowed = () => false) {
  const errors = errorsIn(messages, allowed);
  if (errors.length > 0) console.log(errors);
  check(errors.length === 0, what);
}

// Fails the test with a message, after printing it.
export function check(condition, message) {
  if (!condition) throw new Error(message);
  console.log('ok: ' + message);
}

export { sourceDir };

// The picture made smaller by a whole factor, each pixel the mean of the factor x factor
// pixels it stands for.
export function reducePicture(picture, factor) {
  const width = Math.floor(picture.width / factor), height = Math.floor(picture.height / factor);
  const rgb = Buffer.alloc(width * height * 3);
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x)
      for (let c = 0; c < 3; ++c) {
        let sum = 0;
        for (let dy = 0; dy < factor; ++dy)
          for (let dx = 0; dx < factor; ++dx) sum += picture.rgb[((y * factor + dy) * picture.width + x * factor + dx) * 3 + c];
        rgb[(y * width + x) * 3 + c] = Math.round(sum / (factor * factor));
      }
  return { width, height, rgb };
}
