// The whole run in real time, as a viewer sees it: a click starts it, the music plays, the
// caption counts, and the run ends by itself after 68 seconds and says so. WebGL's error flag
// is read after every draw of the run and must stay clear, and each scene takes a handful of
// draws a frame: the frame's stream runs together what one state draws.
import { captionTime, check, checkNoErrors, loudestOver, openDemo, startRun } from '../support/browser_lib.mjs';
import { webglProbe } from './webgl_probe.mjs';

const RunLengthMs = 68000;
// However slowly the machine draws, the demo's clock is real time; this bounds only a hang.
const LongestRunMs = RunLengthMs + 90000;
// The scenes by the demo's clock (the tunnel alone has gone by while the music is checked),
// and the most draws a frame each may take: the tunnel is one, an outline, the blob or the 115
// cubes and the credits one each.
const scenes = [
  { name: 'blob', from: 4500, to: 21500, most: 4 },
  { name: 'cubes', from: 23000, to: 41500, most: 4 },
  { name: 'finale', from: 44500, to: 60000, most: 5 },
];

const { page, messages, close } = await openDemo({ initScript: webglProbe({ checkErrors: true }) });
try {
  await startRun(page);
  const started = Date.now();
  // The pad under the tunnel sounds from the first bar.
  const loudest = await loudestOver(page, 8);
  console.log(`loudest music in the first 8 s: RMS ${loudest.toFixed(4)}`);
  check(loudest > 0.001, 'the music is heard');
  check(/^64K Demo \[\d+ FPS\] Time = \d+$/.test(await page.title()), 'the caption shows the frame rate and the time');
  check((await captionTime(page)) > 5000, 'the caption follows the demo clock');
  // Draws a frame, sampled over each half second while the run goes on.
  const drawsSeen = new Map(scenes.map((scene) => [scene.name, []]));
  let last = await page.evaluate(() => ({ ...window.webglProbe, state: window.demoPage.state }));
  while (last.state !== 'ended' && Date.now() - started < LongestRunMs) {
    await page.waitForTimeout(500);
    const time = await captionTime(page);
    const now = await page.evaluate(() => ({ ...window.webglProbe, state: window.demoPage.state }));
    const frames = now.frames - last.frames;
    const scene = scenes.find((s) => time >= s.from + 500 && time <= s.to);
    if (scene && frames > 0 && now.state === 'running') drawsSeen.get(scene.name).push((now.draws - last.draws) / frames);
    last = now;
  }
  await page.waitForFunction(() => window.demoPage.state === 'ended', null, { timeout: 5000, polling: 250 });
  const lasted = await page.evaluate(() => window.demoPage.runMs);
  console.log(`the run lasted ${Math.round(lasted)} ms (${Date.now() - started} ms as seen from here)`);
  check(lasted >= RunLengthMs && lasted <= LongestRunMs, 'the run ends by itself after 68 seconds');
  check(/ended/.test(await page.textContent('#notice')), 'the page says the run has ended');
  checkNoErrors(messages, 'no page or console error');
  const probe = await page.evaluate(() => window.webglProbe);
  console.log(`${probe.calls} WebGL calls, ${probe.draws} draws in ${probe.frames} frames`);
  if (probe.errors.length > 0) console.log(probe.errors.slice(0, 5));
  check(probe.draws > 1000 && probe.errors.length === 0 && probe.lost === 0, 'no WebGL error after any draw of the run');
  for (const scene of scenes) {
    const seen = drawsSeen.get(scene.name);
    const most = Math.max(...seen);
    check(seen.length > 0 && most <= scene.most,
          `the ${scene.name} takes at most ${scene.most} draws a frame (${seen.length} samples, at most ${most.toFixed(1)})`);
  }
} finally {
  await close();
}
