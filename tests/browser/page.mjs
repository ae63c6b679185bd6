// The page around the run: the picture fills an 800 x 600 window exactly and stays 4:3,
// letterboxed, in any other; the caption is the page's title, written again and again; Escape
// ends the run and the page says so; nothing goes to the console as an error.
import { check, checkNoErrors, openDemo, startRun } from '../support/browser_lib.mjs';

const { page, messages, close } = await openDemo();
try {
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
  check(/ended/.test(await page.textContent('#notice')), 'Escape ends the run and the page says so');
  checkNoErrors(messages, 'no page or console error');
} finally {
  await close();
}
