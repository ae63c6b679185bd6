// From the click to the run's first drawn frame, as a viewer waits for it, and where the time
// goes: from the click to the module's first canvas call (what the page still readies after
// the click: the synthesiser's worklet, the SoundFont handed to it), and from there to the
// first draw (the module's start: context, shaders, textures, lists). Medians of BENCH_LOADS
// page loads (5), each clicked once everything it fetches is in, 1.5 s after the pointer came
// onto the page. A measurement, not a test.
import { openDemo, site } from '../support/browser_lib.mjs';

const loads = Number(process.env.BENCH_LOADS || 5);
const sites = [site, ...(process.env.BENCH_COMPARE ? [process.env.BENCH_COMPARE] : [])];

function probe() {
  const marks = (window.firstFrameMarks = { worklet: 0, soundFont: 0 });
  const timed = (owner, name, key) => {
    const original = owner[name];
    owner[name] = async function (...args) {
      const from = performance.now();
      try {
        return await original.apply(this, args);
      } finally {
        marks[key] += performance.now() - from;
        if (marks.click) marks[`${key}AfterClick`] = true;
      }
    };
  };
  if (window.AudioWorklet) timed(AudioWorklet.prototype, 'addModule', 'worklet');
  addEventListener('DOMContentLoaded', () => {
    if (window.JSSynth) timed(JSSynth.AudioWorkletNodeSynthesizer.prototype, 'loadSFont', 'soundFont');
  });
  document.addEventListener('click', () => { marks.click = marks.click || performance.now(); }, true);
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (...args) {
    if (marks.click && !marks.canvas) marks.canvas = performance.now();
    return getContext.apply(this, args);
  };
  for (const name of ['drawElements', 'drawArrays']) {
    const draw = WebGLRenderingContext.prototype[name];
    WebGLRenderingContext.prototype[name] = function (...args) {
      if (marks.click && !marks.draw) marks.draw = performance.now();
      return draw.apply(this, args);
    };
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];
for (const folder of sites) {
  const rows = [];
  for (let k = 0; k < loads; ++k) {
    const { page, close } = await openDemo({ folder, initScript: probe });
    try {
      await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
      // Everything the page fetches is in, and what it readies ahead has had its time.
      // The pointer comes onto the page, as a visitor's does on the way to the start.
      await page.waitForLoadState('networkidle');
      await page.mouse.move(300, 200);
      await page.waitForTimeout(1500);
      await page.mouse.click(400, 300);
      await page.waitForFunction(() => window.firstFrameMarks.draw > 0, null, { timeout: 60000 });
      rows.push(await page.evaluate(() => window.firstFrameMarks));
    } finally {
      await close();
    }
  }
  const of = (f) => median(rows.map(f)).toFixed(0);
  const after = (key) => rows.filter((r) => r[`${key}AfterClick`]).length;
  console.log(`${folder}: click to first drawn frame ${of((r) => r.draw - r.click)} ms (${(median(rows.map((r) => r.draw - r.click)) / 200).toFixed(2)} of its 200 ms ceiling); ` +
              `click to the module's first canvas call ${of((r) => r.canvas - r.click)} ms, from it to the first draw ${of((r) => r.draw - r.canvas)} ms; ` +
              `the worklet's modules ${of((r) => r.worklet)} ms (after the click in ${after('worklet')} of ${rows.length}), ` +
              `the SoundFont handed over ${of((r) => r.soundFont)} ms (after the click in ${after('soundFont')} of ${rows.length})`);
}
