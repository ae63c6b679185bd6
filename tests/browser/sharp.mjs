// The canvas's drawing buffer is the picture's area on the page in device pixels: at a device
// pixel ratio of 2 an 800 x 600 window gets a 1600 x 1200 buffer, made anew as the
// window changes, and the demo draws its picture into all of it: reduced to 800 x 600 it is
// the desktop's picture.
import { check, checkNoErrors, nativeFrame, openDemo, pictureDifference, readPicture, reducePicture, startRun } from './lib.mjs';

const ms = 32000;
// Reduced from twice the size, the textures are sampled finer and the edges fall between
// pixels, and the outline is 3 device pixels wide at any size. Measured: 2.7 % of the pixels
// differ by more than 24 of 255 at a ratio of 2, 2.9 % at 3; a picture left at 800 x 600 in a
// corner of the buffer, or stretched, differs in most of them.
const MostDifferingShare = 0.05;

const { page, messages, close } = await openDemo({ query: `?clock=${ms}`, deviceScaleFactor: 2 });
try {
  await startRun(page);
  await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 90000 });
  const bufferSize = () => page.evaluate(() => [document.getElementById('picture').width, document.getElementById('picture').height].join(' x '));
  await page.waitForFunction(() => document.getElementById('picture').width === 1600, null, { timeout: 10000 });
  check((await bufferSize()) === '1600 x 1200', `at a ratio of 2 the drawing buffer is 1600 x 1200 (${await bufferSize()})`);
  await page.waitForTimeout(300);
  const shot = readPicture(await page.screenshot());
  check(shot.width === 1600 && shot.height === 1200, 'the page is seen in device pixels');
  const difference = pictureDifference(reducePicture(shot, 2), nativeFrame(ms));
  console.log(`reduced to 800 x 600: ${difference.pixels} pixels (${(100 * difference.share).toFixed(3)} %) differ, mean ${difference.mean.toFixed(3)}`);
  check(difference.share <= MostDifferingShare, `the picture fills the buffer: within ${100 * MostDifferingShare} % of the desktop's`);
  for (const { width, height, buffer } of [
    { width: 1000, height: 600, buffer: '1600 x 1200' },
    { width: 640, height: 640, buffer: '1280 x 960' },
    { width: 1200, height: 900, buffer: '2400 x 1800' },
  ]) {
    await page.setViewportSize({ width, height });
    await page.waitForFunction((b) => { const c = document.getElementById('picture'); return `${c.width} x ${c.height}` === b; },
                               buffer, { timeout: 10000 }).catch(() => {});
    check((await bufferSize()) === buffer, `in a ${width} x ${height} window the buffer is ${buffer} (${await bufferSize()})`);
  }
  // The picture drawn into the new buffer whole: its middle is the middle of the cubes' square.
  await page.waitForTimeout(300);
  const large = readPicture(await page.screenshot());
  const again = pictureDifference(reducePicture(large, 3), nativeFrame(ms));
  console.log(`at 2400 x 1800, reduced by 3: ${(100 * again.share).toFixed(3)} % differ`);
  check(again.share <= MostDifferingShare, 'and the picture follows the buffer when it changes');
  checkNoErrors(messages, 'no page or console error');
} finally {
  await close();
}
