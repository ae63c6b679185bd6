// The WebGL context lost (as a driver reset or a tab under memory pressure takes it) and given
// back, at each moment the run can meet it: in the middle of the run, already lost when the run
// makes it, and just after. While it is away the run goes on and, after a while, the page says
// the picture is lost; once it is back the page draws the same picture as the desktop, textures,
// lists, glyphs and all, at the clock's time. Held at 50 s, where the blob, its outline and the
// credits are all in the picture.
import { check, checkNoErrors, nativeFrame, openDemo, pictureDifference, readPicture, startRun } from '../support/browser_lib.mjs';

const ms = 50000;
// As the pictures test allows against the desktop's picture.
const MostDifferingShare = 0.0025;
const desktopPicture = nativeFrame(ms);

// The canvas's context as the page's backend asks for it, made by the test and lost at once,
// or (later) just after the page has made it; the test keeps the means to give it back. The
// lost event's default is prevented, as the page does, or the browser would never restore it.
function loseEarly(when) {
  const attributes = { alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: false };
  const lose = (gl) => {
    gl.canvas.addEventListener('webglcontextlost', (event) => event.preventDefault());
    window.loseContext = gl.getExtension('WEBGL_lose_context');
    window.loseContext.loseContext();
  };
  if (when === 'before') {
    lose(document.getElementById('picture').getContext('webgl', attributes));
    return;
  }
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    const gl = getContext.apply(this, args);
    if (gl && !window.losing) {
      window.losing = true;
      setTimeout(() => lose(gl), 0);
    }
    return gl;
  };
}

// case: when the context is lost
for (const when of ['during the run', 'before', 'after']) {
  const { page, messages, close } = await openDemo({ query: `?clock=${ms}` });
  try {
    console.log(`-- the context lost ${when === 'during the run' ? when : `${when} the run makes it`}`);
    let before = null;
    if (when === 'before') {
      await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
      await page.evaluate(loseEarly, when);
    }
    if (when === 'after') await page.evaluate(loseEarly, when);
    await startRun(page);
    if (when === 'during the run') {
      await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 90000 });
      await page.waitForTimeout(200);
      before = readPicture(await page.screenshot());
      // Kept from before the loss: a lost context hands out no extensions.
      check(await page.evaluate(() => {
        window.loseContext = document.getElementById('picture').getContext('webgl').getExtension('WEBGL_lose_context');
        return !!window.loseContext;
      }), 'the browser can lose the context on request');
      await page.evaluate(() => window.loseContext.loseContext());
    }
    await page.waitForFunction(() => /picture was lost/.test(document.getElementById('notice').textContent), null,
                               { timeout: 10000 });
    check(await page.evaluate(() => window.demoPage.state === 'running'), 'the run goes on while the context is away');
    check(true, `the page says so: "${await page.textContent('#notice')}"`);
    await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), ms, { timeout: 30000 });
    check(true, `and the caption keeps the clock: "${await page.title()}"`);
    await page.evaluate(() => window.loseContext.restoreContext());
    await page.waitForFunction(() => document.getElementById('notice').textContent === '', null, { timeout: 10000 });
    await page.waitForTimeout(500);
    const after = readPicture(await page.screenshot());
    if (before) {
      const again = pictureDifference(after, before, 0);
      console.log(`after the context came back: ${again.pixels} pixels differ from the picture before`);
      check(again.share < 0.0001, 'the picture after the context came back is the picture before');
    }
    const desktop = pictureDifference(after, desktopPicture);
    check(desktop.share <= MostDifferingShare, `the picture is within ${100 * MostDifferingShare} % of the desktop's (${(100 * desktop.share).toFixed(3)} %)`);
    checkNoErrors(messages, 'no page or console error');
  } finally {
    await close();
  }
}
