// The music heard in the page starts with the demo's clock, as the desktop's does, whatever
// the output's latency, and is as loud as the desktop synth plays it. What is heard is tapped
// from the synth's node, each block placed at the moment the output says it is heard; the
// picture's clock comes from the captions, each written as the frame after the one whose time
// it shows begins. That picture trails the clock by the clock's smoothing (a frame) and by the
// frame it takes to be shown (the next one), so the music leads it by two frame intervals;
// the song is found in what was heard by the onsets of its notes.
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { check, checkNoErrors, openDemo, site, sourceDir, startRun } from '../support/browser_lib.mjs';

const Rate = 44100;
const BinMs = 5;
const ListenMs = 12000;
// Measured over twelve runs, some beside other tests: the music 0 to 9 ms off the clock; with
// the output's latency left in (its music started as the clock starts), 23 to 28 ms off.
const LagToleranceMs = 15;

// The desktop synth's song, as mono samples.
function desktopSong(ms) {
  const tool = process.env.DESKTOP_SOUNDTRACK || join(sourceDir, 'build', 'tests', 'desktop_soundtrack');
  const raw = execFileSync(tool, [join(site, 'music.mid'), String(ms)], { maxBuffer: 64 << 20 });
  const frames = raw.length / 4;
  const mono = new Float32Array(frames);
  for (let i = 0; i < frames; ++i) mono[i] = (raw.readInt16LE(4 * i) + raw.readInt16LE(4 * i + 2)) / 65536;
  return mono;
}

// Mean square of each BinMs of samples that start at `startMs` on the same time line.
function energyBins(samples, startMs, bins) {
  const out = new Float64Array(bins);
  const per = (Rate * BinMs) / 1000;
  for (let b = 0; b < bins; ++b) {
    const from = Math.round(((b * BinMs - startMs) * Rate) / 1000);
    let sum = 0;
    for (let i = Math.max(0, from); i < Math.min(samples.length, from + per); ++i) sum += samples[i] * samples[i];
    out[b] = sum / per;
  }
  return out;
}

// Onsets: the rise of the log energy from one bin to the next.
function onsets(energy) {
  const out = new Float64Array(energy.length);
  for (let b = 1; b < energy.length; ++b)
    out[b] = Math.max(0, Math.log10(energy[b] + 1e-9) - Math.log10(energy[b - 1] + 1e-9));
  return out;
}

// One run of the page, listened to for ListenMs: how far the music heard is off the clock, and
// how loud it is against the desktop's.
async function listen() {
  const { page, messages, close } = await openDemo();
  try {
    await page.waitForFunction(() => window.demoPage && window.demoPage.state === 'waiting', null, { timeout: 60000 });
    // Every caption with the moment it was written: the demo time of the picture shown then.
    await page.evaluate(() => {
      window.captions = [];
      new MutationObserver(() => {
        const match = /Time = (-?\d+)$/.exec(document.title);
        const fps = /\[(\d+) FPS\]/.exec(document.title);
        if (match) window.captions.push([performance.now(), Number(match[1]), fps ? Number(fps[1]) : 0]);
      }).observe(document.querySelector('title'), { childList: true, characterData: true, subtree: true });
    });
    await startRun(page);
    // What the synth plays, block by block, with the moment each block is heard.
    await page.evaluate(async () => {
      const { context, node } = window.demoPage.audio;
      const source = `registerProcessor('tap', class extends AudioWorkletProcessor {
        process(inputs) {
          const input = inputs[0];
          if (input.length > 0) {
            const mono = new Float32Array(input[0].length);
            for (let i = 0; i < mono.length; ++i) mono[i] = (input[0][i] + (input[1] || input[0])[i]) / 2;
            this.port.postMessage([currentFrame, mono], [mono.buffer]);
          }
          return true;
        }
      });`;
      await context.audioWorklet.addModule(URL.createObjectURL(new Blob([source], { type: 'text/javascript' })));
      const tap = new AudioWorkletNode(context, 'tap', { numberOfOutputs: 0 });
      window.heard = [];
      window.stamps = [];
      tap.port.onmessage = (event) => window.heard.push(event.data);
      node.connect(tap);
      window.stampTimer = setInterval(() => {
        const stamp = context.getOutputTimestamp();
        window.stamps.push([stamp.contextTime, stamp.performanceTime, context.outputLatency || 0, context.baseLatency || 0]);
      }, 200);
    });
    await page.waitForTimeout(ListenMs);
    const result = await page.evaluate(() => {
      clearInterval(window.stampTimer);
      const frames = window.heard.map(([frame]) => frame);
      const length = window.heard.reduce((n, [, block]) => n + block.length, 0);
      const samples = new Float32Array(length);
      let at = 0;
      for (const [, block] of window.heard) {
        samples.set(block, at);
        at += block.length;
      }
      return { firstFrame: frames[0], lastFrame: frames[frames.length - 1], blocks: frames.length,
               samples: Array.from(samples), stamps: window.stamps, captions: window.captions,
               sampleRate: window.demoPage.audio.context.sampleRate };
    });
    check(result.sampleRate === Rate, `the page plays at ${Rate} Hz`);
    check(result.lastFrame - result.firstFrame === (result.blocks - 1) * 128, 'no block of what is heard went missing');
    // The moment the first block tapped is heard, from the output's own stamps.
    const usable = result.stamps.filter(([contextTime, performanceTime]) => contextTime > 0 && performanceTime > 0);
    const heardAt = usable.map(([contextTime, performanceTime]) => performanceTime + (result.firstFrame / Rate - contextTime) * 1000);
    heardAt.sort((a, b) => a - b);
    const firstHeard = heardAt[Math.floor(heardAt.length / 2)];
    console.log(`output latency ${usable[0][2] * 1000} ms, base ${usable[0][3] * 1000} ms; stamps spread ${(heardAt[heardAt.length - 1] - heardAt[0]).toFixed(1)} ms`);
    // The wall time at which the picture's demo time would be 0.
    const offsets = result.captions.map(([at, ms]) => at - ms).sort((a, b) => a - b);
    const pictureZero = offsets[Math.floor(offsets.length / 2)];
    console.log(`captions ${offsets.length}, picture offsets from ${(offsets[0] - pictureZero).toFixed(1)} to ${(offsets[offsets.length - 1] - pictureZero).toFixed(1)} ms`);

    // The heard music on the picture's time line, against the desktop's song.
    const heard = Float32Array.from(result.samples);
    const heardStartMs = firstHeard - pictureZero;  // demo time at which the first tapped sample is heard
    const bins = Math.floor((heardStartMs + (heard.length / Rate) * 1000) / BinMs);
    const song = desktopSong(bins * BinMs + 1000);
    const heardOnsets = onsets(energyBins(heard, heardStartMs, bins));
    const songOnsets = onsets(energyBins(song, 0, bins + 200));
    const fromBin = Math.ceil(heardStartMs / BinMs) + 2;
    // lag > 0: the music is heard ahead of the picture by lag ms.
    let best = { lag: 0, score: -1 };
    const scores = [];
    // Within a quarter second either way: the tune repeats itself at half a second.
    for (let shift = -50; shift <= 50; ++shift) {
      let score = 0;
      for (let b = fromBin; b < bins && b + shift < songOnsets.length; ++b) if (b + shift >= 0) score += heardOnsets[b] * songOnsets[b + shift];
      scores.push(score);
      if (score > best.score) best = { lag: shift * BinMs, score };
    }
    const top = scores.map((score, k) => [score, (k - 50) * BinMs]).sort((a, b) => b[0] - a[0]).slice(0, 5);
    console.log('peaks ' + top.map(([score, lag]) => `${lag}:${score.toFixed(1)}`).join(' '));
    // The frame interval from the captions' frame rates, once the run has settled.
    const rates = result.captions.filter(([, ms]) => ms > 1000).map(([, , fps]) => fps);
    const frameMs = 1000 / (rates.reduce((a, b) => a + b, 0) / rates.length);
    const off = best.lag - 2 * frameMs;
    console.log(`music ahead of the picture by ${best.lag} ms; frames every ${frameMs.toFixed(1)} ms: ${off.toFixed(1)} ms off the clock`);
    // Loudness over the same stretch, the song moved by the lag.
    let heardSum = 0, songSum = 0;
    const lagFrames = Math.round((best.lag * Rate) / 1000);
    const startFrame = Math.round((heardStartMs * Rate) / 1000);
    for (let i = 0; i < heard.length; ++i) {
      const j = startFrame + i + lagFrames;
      if (j < 0 || j >= song.length) continue;
      heardSum += heard[i] * heard[i];
      songSum += song[j] * song[j];
    }
    const decibels = 10 * Math.log10(heardSum / songSum);
    checkNoErrors(messages, 'no page or console error');
    // The picture's clock is known to within a frame interval only: on a machine that draws a
    // frame in 60 ms the measure cannot be finer than that.
    return { off, decibels, tolerance: Math.max(LagToleranceMs, frameMs) };
  } finally {
    await close();
  }
}

// A machine too busy for the audio thread garbles what is heard, and its onsets then match the
// song only weakly, wherever it is: such a run measures the machine, not the page. So a run
// outside the bounds is made again, three times at most, and the last one is judged.
let outcome;
for (let attempt = 1; attempt <= 3; ++attempt) {
  outcome = await listen();
  if (Math.abs(outcome.off) <= outcome.tolerance && Math.abs(outcome.decibels) <= 0.5) break;
  console.log(`run ${attempt}: ${outcome.off.toFixed(1)} ms off, ${outcome.decibels.toFixed(2)} dB`);
}
check(Math.abs(outcome.off) <= outcome.tolerance,
      `the music heard starts with the clock (${outcome.off.toFixed(1)} ms off, at most ${outcome.tolerance.toFixed(1)})`);
check(Math.abs(outcome.decibels) <= 0.5, `the music is as loud as the desktop's (${outcome.decibels.toFixed(2)} dB)`);
