// The page for each kind of visitor, one case a row: the keyboard alone starts the run (Tab to
// the start button, its focus shown, then Enter or Space); a phone (touch only, a ratio of 3)
// is told how the run ends there, with no word of Escape or clicks, and held upright is asked
// to turn; a second run after Escape starts its music at its beginning with its picture;
// Escape while the run is starting calls the start off; the SoundFont's connection dropped
// half-way is reported as cut short; a context lost before the run and given back leaves no
// notice of a lost picture.
import { createServer } from 'node:http';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, engine, openDemo, site, startRun } from '../support/browser_lib.mjs';

const ready = (page) =>
  page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
const stateOf = (page) => page.evaluate(() => window.demoPage.state);
const textOf = (page, selector) => page.evaluate((s) => document.querySelector(s).textContent, selector);
const shown = (page, selector) =>
  page.evaluate((s) => { const e = document.querySelector(s); return !!e && getComputedStyle(e).display !== 'none'; }, selector);

async function keyboardStart(key) {
  const { page, close } = await openDemo();
  try {
    await ready(page);
    await page.keyboard.press('Tab');
    const focus = await page.evaluate(() => ({
      id: document.activeElement.id,
      tag: document.activeElement.tagName,
      visible: document.activeElement.matches(':focus-visible') && getComputedStyle(document.activeElement).outlineStyle !== 'none',
    }));
    await page.keyboard.press(key);
    await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 }).catch(() => {});
    const state = await stateOf(page);
    return { ok: focus.tag === 'BUTTON' && focus.visible && state === 'running', seen: `${focus.tag}#${focus.id}, focus shown ${focus.visible}, ${state}` };
  } finally {
    await close();
  }
}

async function phone(width, height) {
  const { page, close } = await openDemo({ width, height, deviceScaleFactor: 3, pageOptions: { hasTouch: true, isMobile: true } });
  try {
    await ready(page);
    const words = `${await textOf(page, '#about')} ${await textOf(page, '#notice')}`;
    const turn = await shown(page, '#turn');
    const upright = height > width;
    await page.touchscreen.tap(width / 2, height / 2);
    await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 }).catch(() => {});
    const state = await stateOf(page);
    const ok = !/escape|click/i.test(words) && /fullscreen/i.test(words) && /Tap to start/.test(words) && turn === upright && state === 'running';
    return { ok, seen: `"${words}", asked to turn: ${turn}, ${state}` };
  } finally {
    await close();
  }
}

// Where the player stands (in MIDI ticks) when run 2 has just started, after run 1 was ended
// by Escape some seconds in, against where run 1 stood then.
// The synthesiser the page makes, caught as it is made.
function catchSynth() {
  addEventListener('DOMContentLoaded', () => {
    const made = window.JSSynth && JSSynth.AudioWorkletNodeSynthesizer.prototype;
    if (!made) return;
    const init = made.init;
    made.init = function (...args) {
      window.caughtSynth = this;
      return init.apply(this, args);
    };
  });
}

async function replay() {
  const { page, close } = await openDemo({ initScript: catchSynth });
  try {
    await startRun(page);
    await page.waitForTimeout(4000);
    const tick = () => page.evaluate(() => window.caughtSynth.retrievePlayerCurrentTick()).catch(() => -1);
    const firstRun = await tick();
    // Held for a moment, as a hand holds it: the demo reads the key table once a frame.
    await page.keyboard.down('Escape');
    await page.waitForTimeout(300);
    await page.keyboard.up('Escape');
    await page.waitForFunction(() => window.demoPage.state === 'ended', null, { timeout: 30000 });
    await page.mouse.click(400, 300);
    await page.waitForFunction(() => window.demoPage.state === 'running' && window.demoPage.runs === 2, null, { timeout: 30000 });
    await page.waitForTimeout(300);
    const secondRun = await tick();
    return { ok: firstRun > 0 && secondRun < firstRun / 4, seen: `run 1 at ${firstRun} ticks after 4 s, run 2 at ${secondRun} ticks 0.3 s in` };
  } finally {
    await close();
  }
}

// The SoundFont held back until the test lets it go; Escape meanwhile.
async function escapeWhileStarting() {
  let release = null;
  const held = new Promise((done) => { release = done; });
  const hold = (page) => page.route('**/TimGM6mb.sf2', async (route) => { await held; await route.continue(); });
  const { page, close } = await openDemo({ prepare: hold });
  try {
    // The module is in, the SoundFont not (the page gives a download up after 15 s of nothing).
    await ready(page);
    await page.mouse.click(400, 300);
    const starting = await stateOf(page);
    await page.keyboard.press('Escape');
    const after = await stateOf(page);
    release();
    await page.waitForTimeout(2000);
    const later = await stateOf(page);
    const notice = await textOf(page, '#notice');
    // And the next click starts it.
    await page.mouse.click(400, 300);
    await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 }).catch(() => {});
    const again = await stateOf(page);
    return { ok: starting === 'starting' && after === 'waiting' && later === 'waiting' && /to start$/.test(notice) && again === 'running',
             seen: `${starting}, Escape: ${after}, 2 s after the SoundFont came: ${later} ("${notice}"), a click: ${again}` };
  } finally {
    await close();
  }
}

// The context lost before the run (as lost_context.mjs loses it) and given back just after the
// run has made its own: the notice of a lost picture, if it comes at all, goes once the picture
// is back, and does not come after.
async function restoredBeforeNotice() {
  const { page, close } = await openDemo({ query: '?clock=50000' });
  try {
    await ready(page);
    await page.evaluate(() => {
      const gl = document.getElementById('picture').getContext('webgl', { alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: false });
      gl.canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
      window.loseContext = gl.getExtension('WEBGL_lose_context');
      window.loseContext.loseContext();
    });
    await startRun(page);
    await page.waitForTimeout(1000);
    await page.evaluate(() => window.loseContext.restoreContext());
    const notices = new Set();
    for (let k = 0; k < 25; ++k) {
      await page.waitForTimeout(200);
      notices.add(await textOf(page, '#notice'));
    }
    const last = await textOf(page, '#notice');
    return { ok: last === '' && [...notices].every((n) => n === ''), seen: `notices after the restore: ${JSON.stringify([...notices])}` };
  } finally {
    await close();
  }
}

// The whole length announced, half of it sent, then the connection dropped.
async function cutBody() {
  const soundFont = readFileSync(join(site, 'TimGM6mb.sf2'));
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': soundFont.length });
    response.write(soundFont.subarray(0, soundFont.length >> 1), () => setTimeout(() => response.destroy(), 200));
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const url = `http://127.0.0.1:${server.address().port}/TimGM6mb.sf2`;
  const { page, close } = await openDemo({ prepare: (p) => p.route('**/TimGM6mb.sf2', (route) => route.continue({ url })) });
  try {
    await ready(page);
    await page.waitForFunction(() => /could not be loaded/.test(document.getElementById('status').textContent), null, { timeout: 30000 }).catch(() => {});
    const status = await textOf(page, '#status');
    return { ok: /cut short, 3\.0 of 6\.0 MB/.test(status), seen: `"${status}"` };
  } finally {
    await close();
    server.closeAllConnections();
    server.close();
  }
}

// case | how it is tried
const cases = [
  ['Tab, Enter starts the run', () => keyboardStart('Enter')],
  ['Tab, Space starts the run', () => keyboardStart('Space')],
  ['a phone on its side (844 x 390)', () => phone(844, 390)],
  ['a phone upright (390 x 844)', () => phone(390, 844)],
  ['the second run starts its music with its picture', replay],
  ['Escape while starting calls the start off', escapeWhileStarting],
  ['a SoundFont broken off half-way', cutBody],
  ['the context given back just after the run made it', restoredBeforeNotice],
];
// Touch emulation and the network's routes are Chromium's in this harness, and its Firefox
// has the sound blocked.
const wrong = [];
for (const [name, tryIt] of cases) {
  if (engine !== 'chromium' && /phone|SoundFont|music/.test(name)) continue;
  const { ok, seen } = await tryIt();
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}: ${seen}`);
  if (!ok) wrong.push(name);
}
check(wrong.length === 0, `every visitor's case holds (failing: ${wrong.join('; ') || 'none'})`);
