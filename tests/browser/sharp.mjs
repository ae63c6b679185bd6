// The canvas's drawing buffer is the picture's area on the page in device pixels: at a device
// pixel ratio of 2 an 800 x 600 window gets a 1600 x 1200 buffer, made anew as the window
// changes, and the demo draws its picture into all of it, sharp: the recorder's picture at
// that size, credits (glyphs made at 18 x s pixels) and outlines (3 x s pixels wide) included.
import { check, checkNoErrors, nativeFrame, openDemo, pictureDifference, readPicture, startRun } from '../support/browser_lib.mjs';

// As the pictures test allows at 800 x 600.
const MostDifferingShare = 0.0025;

async function compareWithRecorder(page, ms, width, height) {
  const shot = readPicture(await page.screenshot());
  const difference = pictureDifference(shot, nativeFrame(ms, `${width}x${height}`));
  const percent = (100 * difference.share).toFixed(3);
  console.log(`${ms} ms at ${width} x ${height}: ${difference.pixels} pixels (${percent} %) differ, mean ${difference.mean.toFixed(3)}`);
  check(shot.width === width && shot.height === height && difference.share <= MostDifferingShare,
        `at ${width} x ${height} the picture is the recorder's at that size`);
}

const bufferSize = (page) =>
  page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height].join(' x '));
const waitForBuffer = (page, buffer) =>
  page.waitForFunction((b) => { const c = document.getElementById('picture'); return `${c.width} x ${c.height}` === b; },
                       buffer, { timeout: 10000 }).catch(() => {});

for (const ms of [32000, 50000]) {
  const { page, messages, close } = await openDemo({ query: `?clock=${ms}`, deviceScaleFactor: 2 });
  try {
    await startRun(page);
    await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 90000 });
    await waitForBuffer(page, '1600 x 1200');
    check((await bufferSize(page)) === '1600 x 1200', `at a ratio of 2 the drawing buffer is 1600 x 1200 (${await bufferSize(page)})`);
    await page.waitForTimeout(300);
    await compareWithRecorder(page, ms, 1600, 1200);
    if (ms === 50000) {
      for (const { width, height, buffer } of [
        { width: 1000, height: 600, buffer: '1600 x 1200' },
        { width: 640, height: 640, buffer: '1280 x 960' },
        { width: 1200, height: 900, buffer: '2400 x 1800' },
      ]) {
        await page.setViewportSize({ width, height });
        await waitForBuffer(page, buffer);
        check((await bufferSize(page)) === buffer, `in a ${width} x ${height} window the buffer is ${buffer} (${await bufferSize(page)})`);
      }
      // Made anew at three times the picture: the glyphs, the outlines and the credits follow.
      await page.waitForTimeout(300);
      await compareWithRecorder(page, ms, 2400, 1800);
    }
    checkNoErrors(messages, 'no page or console error');
  } finally {
    await close();
  }
}
