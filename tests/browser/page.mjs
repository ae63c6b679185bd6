// The page around the run: before it, the demo's name, a still and what it is, and the link
// preview's tags; the picture fills an 800 x 600 window exactly and stays 4:3, letterboxed, in
// any other; the caption is the page's title, written again and again; Escape ends the run and
// the page says so and offers it again, which a click starts on the same page; nothing goes to
// the console as an error.
import { captionTime, check, checkNoErrors, engine, loudestOver, openDemo, startRun } from '../support/browser_lib.mjs';

// The still is there for the first paint: small beside the page's own parts.
const StillBytesMost = 100 * 1024;

const { page, messages, url, close } = await openDemo();
try {
  await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
  const intro = await page.evaluate(() => {
    const still = document.querySelector('#intro img');
    const meta = (key) => {
      const tag = document.querySelector(`meta[property="${key}"], meta[name="${key}"]`);
      return tag ? tag.content : '';
    };
    return {
      shown: getComputedStyle(document.getElementById('intro')).display !== 'none',
      name: document.querySelector('#about h1').textContent,
      line: document.querySelector('#about p').textContent,
      still: still.complete ? [still.naturalWidth, still.naturalHeight].join('x') : 'not loaded',
      notice: document.getElementById('notice').textContent,
      tags: ['og:title', 'og:description', 'og:image', 'og:type', 'description', 'twitter:card'].map(meta),
    };
  });
  check(intro.shown && intro.name === '64K Demo', `before the run the page names the demo ("${intro.name}")`);
  check(/68 seconds/.test(intro.line) && /music/.test(intro.line) && /Escape/.test(intro.line),
        `and says what it is and how it ends: "${intro.line}"`);
  check(intro.still === '640x480', `a still of it is shown (${intro.still})`);
  check(/to start$/.test(intro.notice), `and how to start it: "${intro.notice}"`);
  check(intro.tags.every((tag) => tag !== '') && intro.tags[0] === '64K Demo',
        `a shared link has a title, a description and a picture (${intro.tags.join(' | ')})`);
  // The picture the preview names is the still, served as a JPEG, and small.
  const still = await page.evaluate(async (name) => {
    const response = await fetch(new URL(name, location.href));
    return { status: response.status, type: response.headers.get('Content-Type'), bytes: (await response.arrayBuffer()).byteLength };
  }, intro.tags[2]);
  check(still.status === 200 && /^image\/jpeg/.test(still.type) && still.bytes > 10000 && still.bytes <= StillBytesMost,
        `the preview's picture is served: ${still.status} ${still.type}, ${still.bytes} bytes (at most ${StillBytesMost})`);

  const layouts = [
    { width: 800, height: 600, box: [0, 0, 800, 600] },
    { width: 1000, height: 600, box: [100, 0, 800, 600] },
    { width: 640, height: 640, box: [0, 80, 640, 480] },
    { width: 1600, height: 1200, box: [0, 0, 1600, 1200] },
  ];
  for (const { width, height, box } of layouts) {
    await page.setViewportSize({ width, height });
    const rect = await page.evaluate(() => {
      const r = document.getElementById('picture').getBoundingClientRect();
      return [r.x, r.y, r.width, r.height].map(Math.round);
    });
    check(rect.join() === box.join(), `in ${width} x ${height} the picture is at ${box.join(', ')} (${rect.join(', ')})`);
  }
  await page.setViewportSize({ width: 800, height: 600 });
  check((await page.title()) === '64K Demo', 'the title before the start is the window title');

  await startRun(page);
  check(await page.evaluate(() => getComputedStyle(document.getElementById('intro')).display === 'none'),
        'the introduction is gone once the run starts');
  await page.waitForFunction(() => /FPS\] Time = [1-9]/.test(document.title), null, { timeout: 60000 });
  check(true, `the caption is the title: "${await page.title()}"`);
  // The caption keeps being written while the run goes, never more often than its period.
  // Its grid is the unit tests' to hold: a loaded machine stretches any period measured here.
  const times = await page.evaluate(() => new Promise((resolve) => {
    const seen = [];
    const watch = new MutationObserver(() => seen.push(performance.now()));
    watch.observe(document.querySelector('title'), { childList: true, characterData: true, subtree: true });
    setTimeout(() => {
      watch.disconnect();
      resolve(seen);
    }, 4000);
  }));
  const span = times[times.length - 1] - times[0];
  check(times.length >= 5 && times.length <= 2 + span / 100,
        `the caption is written again and again, at most once in 100 ms (${times.length} in ${span.toFixed(0)} ms)`);
  // Held for a moment, as a hand holds it: the demo reads the key table once a frame.
  await page.keyboard.down('Escape');
  await page.waitForTimeout(300);
  await page.keyboard.up('Escape');
  await page.waitForFunction(() => window.demoPage.state === 'ended', null, { timeout: 30000 });
  const ended = await page.textContent('#notice');
  check(/ended/.test(ended) && /again/.test(ended), `Escape ends the run and the page says so and offers it again: "${ended}"`);

  // Once more, without loading the page again: a click, and the run starts from its beginning.
  const loads = await page.evaluate(() => performance.getEntriesByType('navigation').length);
  await page.evaluate(() => { window.stillTheSamePage = true; });
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.demoPage.state === 'running', null, { timeout: 30000 });
  await page.waitForFunction(() => /FPS\] Time = [1-9]/.test(document.title), null, { timeout: 60000 });
  const again = await page.evaluate(() => ({ same: window.stillTheSamePage === true, runs: window.demoPage.runs,
                                             loads: performance.getEntriesByType('navigation').length }));
  check(again.same && again.runs === 2 && again.loads === loads, `a click runs it again on the same page (${JSON.stringify(again)})`);
  const first = await captionTime(page);
  await page.waitForTimeout(1500);
  const later = await captionTime(page);
  check(first >= 0 && first < 20000 && later > first, `the second run's clock starts anew and goes on (${first} ms, then ${later} ms)`);
  if (engine === 'chromium') {
    const loudest = await loudestOver(page, 4);
    check(loudest > 0.001, `the second run plays its music (RMS ${loudest.toFixed(4)})`);
  }
  await page.keyboard.down('Escape');
  await page.waitForTimeout(300);
  await page.keyboard.up('Escape');
  await page.waitForFunction(() => window.demoPage.state === 'ended', null, { timeout: 30000 });
  check(/again/.test(await page.textContent('#notice')), 'and Escape ends the second run as the first');
  checkNoErrors(messages, 'no page or console error');
} finally {
  await close();
}
