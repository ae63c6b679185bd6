// What the page says before the run: how to serve it when it is opened as a file; "Tap" on a
// touch screen; on a slow link, how far the SoundFont has come, the run starting only once it
// is in; and that the music could not be loaded when it fails, is cut short or stalls, the run
// then silent.
import { readFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { check, loudestOver, openDemo, site, startRun } from '../support/browser_lib.mjs';

const noticeOf = (page) => page.evaluate(() => document.getElementById('notice').textContent);
const statusOf = (page) =>
  page.evaluate(() => {
    const status = document.getElementById('status');
    return status.classList.contains('gone') ? '' : status.textContent;
  });

// Opened as a file.
{
  const { page, close } = await openDemo();
  try {
    await page.goto('file://' + join(site, 'index.html'));
    await page.waitForTimeout(500);
    const notice = await noticeOf(page);
    // The folder is all there is (a release's site tarball has no scripts).
    check(/served/.test(notice) && /any static web server/.test(notice) && !notice.includes('scripts/'),
          `opened as a file, the page says how to serve it: "${notice}"`);
  } finally {
    await close();
  }
}

// On a touch screen, a tap starts the run.
{
  const { page, close } = await openDemo({ pageOptions: { hasTouch: true, isMobile: true } });
  try {
    await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
    const notice = await noticeOf(page);
    check(notice === 'Tap to start', `on a touch screen the page says "${notice}"`);
    await page.touchscreen.tap(200, 200);
    await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 });
    check(true, 'a tap starts the run');
  } finally {
    await close();
  }
}

// A slow link: about 1.5 MB/s, so that the SoundFont takes some four seconds.
{
  const slow = async (page) => {
    const session = await page.context().newCDPSession(page);
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
                       { offline: false, latency: 20, downloadThroughput: 1.5e6, uploadThroughput: 1e6 });
  };
  const { page, close } = await openDemo({ prepare: slow });
  try {
    await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
    await page.mouse.click(400, 300);
    const seen = new Set();
    let state = 'starting';
    for (let k = 0; k < 600 && state === 'starting'; ++k) {
      const notice = await noticeOf(page);
      if (/^Loading the music: \d+ % of 6\.0 MB$/.test(notice)) seen.add(notice);
      state = await page.evaluate(() => window.demoPage.state);
      await page.waitForTimeout(100);
    }
    console.log(`seen: ${[...seen][0]} ... ${[...seen].pop()}`);
    check(seen.size >= 3, `after the click the page shows the SoundFont coming in (${seen.size} steps)`);
    check(state === 'running', `the run starts once it is in (${state})`);
    check((await loudestOver(page, 3)) > 0.001, 'and the music is heard');
  } finally {
    await close();
  }
}

// The SoundFont cannot be had whole: refused, cut short (half of it, with a length that says
// so), or stalled half-way (the length of all of it, half sent, then nothing). Once the run is
// asked for it starts, without music, and the page says the music could not be loaded.
const soundFont = readFileSync(join(site, 'TimGM6mb.sf2'));
const half = soundFont.subarray(0, soundFont.length >> 1);
const stalling = createServer((request, response) => {
  response.writeHead(200, { 'Content-Type': 'application/octet-stream', 'Content-Length': soundFont.length });
  response.write(half);
});
await new Promise((done) => stalling.listen(0, '127.0.0.1', done));
const stallingUrl = `http://127.0.0.1:${stalling.address().port}/TimGM6mb.sf2`;
// how it fails | how the test's route answers the page's request for it
const failures = [
  ['refused', (route) => route.abort('connectionreset')],
  ['cut short', (route) => route.fulfill({ status: 200, body: half, headers: { 'Content-Length': String(half.length) } })],
  ['stalled', (route) => route.continue({ url: stallingUrl })],
];
for (const [how, answer] of failures) {
  const { page, close } = await openDemo({ prepare: (page) => page.route('**/TimGM6mb.sf2', answer) });
  try {
    await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
    await page.mouse.click(400, 300);
    await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 60000 });
    const status = await statusOf(page);
    check(/^The music could not be loaded \(.+\); the demo plays without it\.$/.test(status),
          `the SoundFont ${how}: the run starts and the page says "${status}"`);
    check((await loudestOver(page, 2)) < 1e-5, 'the run is silent');
  } finally {
    await close();
  }
}
stalling.closeAllConnections();
stalling.close();
