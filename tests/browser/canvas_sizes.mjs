// The held picture at canvas sizes the glyphs were never made at ahead, against the recorder's
// frame at the same size: the credits (glyphs at round(18 x s) pixels, placed as at 800 x 600
// times s) and the blob with its outline (3 x s pixels wide, rounded as GL rounds line widths).
// 1440 x 1080 is fullscreen on a 1080p screen, 1024 x 768 a laptop's, 2880 x 2160 1080p at a
// ratio of 2 (or a 4K screen), 1000 x 700 a window of no common shape.
import { writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, checkNoErrors, engine, nativeFrame, openDemo, pictureDifference, readPicture, startRun } from '../support/browser_lib.mjs';

// As the pictures test allows at 800 x 600.
const MostDifferingShare = 0.0025;

const sizes = [
  { width: 1440, height: 1080 },
  { width: 1024, height: 768 },
  { width: 1440, height: 1080, ratio: 2 },
  { width: 1000, height: 700 },
];
const times = [{ ms: 50000, what: 'credits' }, { ms: 12000, what: 'blob' }];

const results = [];
for (const { width, height, ratio = 1 } of sizes) {
  const buffer = `${width * ratio}x${height * ratio}`;
  for (const { ms, what } of times) {
    const { page, messages, close } = await openDemo({ query: `?clock=${ms}`, width, height, deviceScaleFactor: ratio });
    try {
      await startRun(page);
      await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 120000 });
      await page.waitForFunction((b) => { const c = document.getElementById('picture'); return `${c.width}x${c.height}` === b; },
                                 buffer, { timeout: 20000 }).catch(() => {});
      await page.waitForTimeout(300);
      const shot = await page.screenshot();
      const picture = readPicture(shot);
      const sized = picture.width === width * ratio && picture.height === height * ratio;
      const difference = sized ? pictureDifference(picture, nativeFrame(ms, buffer)) : { share: 1, pixels: -1 };
      const percent = (100 * difference.share).toFixed(3);
      console.log(`${engine} ${what} at ${buffer}: ${difference.pixels} pixels (${percent} %) differ`);
      const ok = difference.share <= MostDifferingShare;
      if (!ok) {
        const saved = join(tmpdir(), `canvas-${engine}-${buffer}-${ms}.png`);
        writeFileSync(saved, shot);
        console.log(`the page's picture is in ${saved}`);
      }
      results.push({ ok, label: `${what} at ${buffer}` });
      checkNoErrors(messages, `no page or console error (${what} at ${buffer})`);
    } finally {
      await close();
    }
  }
}
const wrong = results.filter((r) => !r.ok).map((r) => r.label);
check(wrong.length === 0, `every picture within ${100 * MostDifferingShare} % of the recorder's (off: ${wrong.join(', ') || 'none'})`);
