// Benchmark, run by hand (scripts/bench-web.sh): each scene's frame rate in headless Chromium
// with SwiftShader against the ceiling page (one full-screen textured quad in plain WebGL, as
// much as a page can draw), the CPU time a frame costs on the page's main thread and in all of
// Chromium's processes together (SwiftShader draws in the GPU process), and the WebGL calls
// and draws a frame makes. Each scene is held at one clock value, so every frame draws the
// same picture; each round measures the ceiling and every scene once, and the table gives the
// medians over the rounds, the share of the ceiling taken pairwise within each round.
// BENCH_COMPARE=<another build's site folder> measures that build's scenes too, in the same
// rounds, for a before and after on one machine at one time.
import { copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { openDemo, site, siteWithout, startRun } from '../support/browser_lib.mjs';
import { webglProbe } from './webgl_probe.mjs';

const scenes = [
  { name: 'tunnel', ms: 2000 },
  { name: 'blob', ms: 12000 },
  { name: 'cubes', ms: 32000 },
  { name: 'finale + credits', ms: 50000 },
];
const seconds = Number(process.env.BENCH_SECONDS || 5);
const rounds = Number(process.env.BENCH_ROUNDS || 3);
// The drawing buffer's size, in CSS pixels of an 800 x 600 window times this ratio.
const scale = Number(process.env.BENCH_SCALE || 1);
const ticksPerSecond = 100;  // USER_HZ of /proc/*/stat

// CPU seconds used so far by all descendants of this process: Chromium's processes, which
// playwright starts as its children.
function childrenCpuSeconds(rootPid = process.pid) {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone meanwhile
    }
  }
  let ticks = 0;
  for (const [pid, stat] of stats) {
    for (let at = stat.parent; at > 1 && stats.has(at); at = stats.get(at).parent) {
      if (at === rootPid) {
        ticks += stat.ticks;
        break;
      }
    }
  }
  return ticks / ticksPerSecond;
}

// The site with the ceiling page beside the demo's.
const benchSite = siteWithout([]);
copyFileSync(new URL('./ceiling.html', import.meta.url), join(benchSite.folder, 'ceiling.html'));
const compared = process.env.BENCH_COMPARE || null;

async function openScene(scene, probe) {
  const options = { folder: scene && scene.folder ? scene.folder : benchSite.folder, deviceScaleFactor: scale };
  if (probe) options.initScript = webglProbe();
  if (!scene) {
    const opened = await openDemo({ ...options, path: 'ceiling.html' });
    await opened.page.waitForTimeout(500);
    return opened;
  }
  const opened = await openDemo({ ...options, query: `?clock=${scene.ms}` });
  await startRun(opened.page);
  await opened.page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), scene.ms, { timeout: 120000 });
  return opened;
}

async function measure(scene) {
  const { page, close } = await openScene(scene, false);
  try {
    const session = await page.context().newCDPSession(page);
    await session.send('Performance.enable');
    const taskSeconds = async () =>
      (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
    const cpuBefore = childrenCpuSeconds();
    const taskBefore = await taskSeconds();
    const frames = await page.evaluate((span) => new Promise((done) => {
      let count = 0;
      const end = performance.now() + span * 1000;
      const step = (now) => {
        if (now >= end) return done(count);
        ++count;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    }), seconds);
    const task = (await taskSeconds()) - taskBefore;
    const cpu = childrenCpuSeconds() - cpuBefore;
    return { fps: frames / seconds, mainMs: (1000 * task) / frames, cpuMs: (1000 * cpu) / frames };
  } finally {
    await close();
  }
}

async function countCalls(scene) {
  const { page, close } = await openScene(scene, true);
  try {
    const read = () => page.evaluate(() => ({ ...window.webglProbe }));
    const before = await read();
    await page.waitForTimeout(2000);
    const after = await read();
    const frames = Math.max(1, after.frames - before.frames);
    return { calls: (after.calls - before.calls) / frames, draws: (after.draws - before.draws) / frames };
  } finally {
    await close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

try {
  const all = [null, ...scenes];
  if (compared) for (const scene of scenes) all.push({ ...scene, name: `${scene.name} (compared)`, folder: compared });
  const results = all.map(() => []);
  for (let round = 0; round < rounds; ++round)
    for (let k = 0; k < all.length; ++k) results[k].push(await measure(all[k]));
  const counts = [];
  for (const scene of all) counts.push(await countCalls(scene));
  console.log(`${rounds} rounds of ${seconds} s, drawing buffer ${800 * scale} x ${600 * scale}; medians`);
  if (compared) console.log(`(compared: ${compared})`);
  console.log('scene                          fps  share   main ms/frame   all-process CPU ms/frame   WebGL calls/frame   draws/frame');
  for (let k = 0; k < all.length; ++k) {
    const name = all[k] ? all[k].name : 'ceiling';
    const fps = median(results[k].map((r) => r.fps));
    const share = median(results[k].map((r, round) => r.fps / results[0][round].fps));
    const mainMs = median(results[k].map((r) => r.mainMs));
    const cpuMs = median(results[k].map((r) => r.cpuMs));
    console.log(`${name.padEnd(28)} ${fps.toFixed(1).padStart(5)}  ${share.toFixed(2).padStart(5)}   ${mainMs.toFixed(2).padStart(13)}   ${cpuMs.toFixed(2).padStart(24)}   ${counts[k].calls.toFixed(0).padStart(17)}   ${counts[k].draws.toFixed(0).padStart(11)}`);
  }
} finally {
  benchSite.remove();
}
