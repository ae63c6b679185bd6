// The page's pictures at 2, 12, 32 and 50 seconds against the desktop's at the same clock
// values: the tunnel, the outlines, the blob, the cubes and the credits all in place. The
// page's clock is held (?clock=MS) so that a slow machine draws the same pictures.
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, checkNoErrors, nativeFrame, openDemo, pictureDifference, readPicture, startRun } from '../support/browser_lib.mjs';

// SwiftShader and Mesa's llvmpipe rasterise alike but round a few edge pixels of the blob
// differently, and the browser computes in double where the desktop uses extended precision.
// Measured: at most 0.07 % of the pixels (332 of 480000, at 12 s) differ by more than 24 of
// 255 in a channel. Outlines drawn one pixel wide make 0.7 %, the credits left out 2.9 %, and
// a frame some milliseconds off more still.
const MostDifferingShare = 0.0025;

const times = [2000, 12000, 32000, 50000];
let failed = false;
for (const ms of times) {
  const { page, messages, close } = await openDemo({ query: `?clock=${ms}` });
  try {
    await startRun(page);
    // The caption shows the smoothed clock once it has settled on the held value.
    await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 90000 });
    await page.waitForTimeout(200);
    const shot = await page.screenshot();
    const difference = pictureDifference(readPicture(shot), nativeFrame(ms));
    const percent = (100 * difference.share).toFixed(3);
    console.log(`${ms} ms: ${difference.pixels} pixels (${percent} %) differ, mean ${difference.mean.toFixed(3)}`);
    if (difference.share > MostDifferingShare) {
      const saved = join(tmpdir(), `browser-frame-${ms}.png`);
      writeFileSync(saved, shot);
      console.log(`the browser's picture is in ${saved}`);
      failed = true;
    }
    checkNoErrors(messages, `no page or console error at ${ms} ms`);
  } finally {
    await close();
  }
}
check(!failed, `every picture within ${100 * MostDifferingShare} % of the desktop's`);
