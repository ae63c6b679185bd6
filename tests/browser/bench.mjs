// Benchmark, run by hand (scripts/bench-web.sh): frames per second of each scene in headless
// Chromium with SwiftShader, and the CPU time a frame costs, on the page's main thread and in
// all of Chromium's processes together (SwiftShader draws in the GPU process). Each scene is
// held at one clock value, so every frame draws the same picture.
import { readFileSync, readdirSync } from 'node:fs';
import { openDemo, startRun } from './lib.mjs';

const scenes = [
  { name: 'tunnel', ms: 2000 },
  { name: 'blob', ms: 12000 },
  { name: 'cubes', ms: 32000 },
  { name: 'finale + credits', ms: 50000 },
];
const seconds = Number(process.env.BENCH_SECONDS || 5);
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

console.log(`scene              fps   main-thread ms/frame   all-process CPU ms/frame   (${seconds} s each)`);
for (const scene of scenes) {
  const { page, close } = await openDemo({ query: `?clock=${scene.ms}` });
  try {
    await startRun(page);
    await page.waitForFunction((t) => document.title.endsWith(`Time = ${t}`), scene.ms, { timeout: 120000 });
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
    const fps = frames / seconds;
    console.log(`${scene.name.padEnd(18)} ${fps.toFixed(1).padStart(5)}   ${(1000 * task / frames).toFixed(2).padStart(20)}   ${(1000 * cpu / frames).toFixed(2).padStart(24)}`);
  } finally {
    await close();
  }
}
