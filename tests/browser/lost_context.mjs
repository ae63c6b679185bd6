// The WebGL context lost in the middle of the run (as a driver reset or a tab under memory
// pressure takes it) and given back: while it is away the run goes on and, after a while, the
// page says the picture is lost; once it is back the page draws the same picture as before,
// textures, lists, glyphs and all, at the clock's time. Held at 50 s, where the blob, its
// outline and the credits are all in the picture.
import { check, checkNoErrors, nativeFrame, openDemo, pictureDifference, readPicture, startRun } from '../support/browser_lib.mjs';

const ms = 50000;
// As the pictures test allows against the desktop's picture.
const MostDifferingShare = 0.0025;

const { page, messages, close } = await openDemo({ query: `?clock=${ms}` });
try {
  await startRun(page);
  await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 90000 });
  await page.waitForTimeout(200);
  const before = readPicture(await page.screenshot());
  // Kept from before the loss: a lost context hands out no extensions.
  check(await page.evaluate(() => {
    window.loseContext = document.getElementById('picture').getContext('webgl').getExtension('WEBGL_lose_context');
    return !!window.loseContext;
  }), 'the browser can lose the context on request');
  await page.evaluate(() => window.loseContext.loseContext());
  await page.waitForFunction(() => /picture was lost/.test(document.getElementById('notice').textContent), null,
                             { timeout: 10000 });
  check(await page.evaluate(() => window.demoPage.state === 'running'), 'the run goes on while the context is away');
  check(true, `the page says so: "${await page.textContent('#notice')}"`);
  await page.evaluate(() => window.loseContext.restoreContext());
  await page.waitForFunction(() => document.getElementById('notice').textContent === '', null, { timeout: 10000 });
  await page.waitForTimeout(500);
  const after = readPicture(await page.screenshot());
  const again = pictureDifference(after, before, 0);
  console.log(`after the context came back: ${again.pixels} pixels differ from the picture before`);
  check(again.share < 0.0001, 'the picture after the context came back is the picture before');
  const desktop = pictureDifference(after, nativeFrame(ms));
  check(desktop.share <= MostDifferingShare, `and within ${100 * MostDifferingShare} % of the desktop's (${(100 * desktop.share).toFixed(3)} %)`);
  checkNoErrors(messages, 'no page or console error');
} finally {
  await close();
}
