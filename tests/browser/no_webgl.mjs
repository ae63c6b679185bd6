// In a browser without WebGL the run cannot make its GL context: the page shows the failure in
// its box, with the same text on standard error, and says that the demo could not run.
import { check, openDemo } from '../support/browser_lib.mjs';

const { page, messages, close } = await openDemo({ args: ['--disable-webgl', '--disable-3d-apis'] });
try {
  await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.demoPage.state === 'ended', null, { timeout: 60000 });
  const box = await page.evaluate(() => ({
    shown: !document.getElementById('box').classList.contains('gone'),
    caption: document.querySelector('#box h1').textContent,
    text: document.querySelector('#box p').textContent,
  }));
  check(box.shown && box.caption === 'Error' && box.text === 'Unable to create an OpenGL rendering context',
        `the box says why: ${JSON.stringify(box)}`);
  check(messages.some((m) => m.type === 'error' && m.text === 'Error: Unable to create an OpenGL rendering context'),
        'the same text is on standard error');
  check((await page.textContent('#notice')) === 'The demo could not run.', 'the page says the demo could not run');
} finally {
  await close();
}
