// The whole run in real time, as a viewer sees it: a click starts it, the music plays, the
// caption counts, and the run ends by itself after 68 seconds and says so.
import { captionTime, check, checkNoErrors, loudestOver, openDemo, startRun } from './lib.mjs';

const RunLengthMs = 68000;
// However slowly the machine draws, the demo's clock is real time; this bounds only a hang.
const LongestRunMs = RunLengthMs + 90000;

const { page, messages, close } = await openDemo();
try {
  await startRun(page);
  const started = Date.now();
  // The pad under the tunnel sounds from the first bar.
  const loudest = await loudestOver(page, 8);
  console.log(`loudest music in the first 8 s: RMS ${loudest.toFixed(4)}`);
  check(loudest > 0.001, 'the music is heard');
  check(/^64K Demo \[\d+ FPS\] Time = \d+$/.test(await page.title()), 'the caption shows the frame rate and the time');
  check((await captionTime(page)) > 5000, 'the caption follows the demo clock');
  await page.waitForFunction(() => window.demoPage.state === 'ended', null,
                             { timeout: LongestRunMs, polling: 250 });
  const lasted = await page.evaluate(() => window.demoPage.runMs);
  console.log(`the run lasted ${Math.round(lasted)} ms (${Date.now() - started} ms as seen from here)`);
  check(lasted >= RunLengthMs && lasted <= LongestRunMs, 'the run ends by itself after 68 seconds');
  check(/ended/.test(await page.textContent('#notice')), 'the page says the run has ended');
  checkNoErrors(messages, 'no page or console error');
} finally {
  await close();
}
