// What the page says before the run: how to serve it when it is opened as a file; "Tap" on a
// touch screen; on a slow link, how far the SoundFont has come, the run starting only once it
// is in; and that the music could not be loaded when it fails, the run then silent.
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
    check(/served/.test(notice) && notice.includes('./scripts/run-web.sh'),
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

// The SoundFont cannot be had: the page says so, and the run goes on without music.
{
  const failing = (page) => page.route('**/TimGM6mb.sf2', (route) => route.abort('connectionreset'));
  const { page, close } = await openDemo({ prepare: failing });
  try {
    await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
    await page.waitForFunction(() => /could not be loaded/.test(document.getElementById('status').textContent), null,
                               { timeout: 30000 });
    check(true, `before the start the page says: "${await statusOf(page)}"`);
    await startRun(page);
    const status = await statusOf(page);
    check(/^The music could not be loaded \(.+\); the demo plays without it\.$/.test(status),
          `and still once the run is on: "${status}"`);
    check((await loudestOver(page, 2)) < 1e-5, 'the run is silent');
  } finally {
    await close();
  }
}
