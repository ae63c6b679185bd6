// The contracts the browser page shares with the C++ side, held to it: the event kinds'
// numbers, the key codes and the music size limit. The page (site/page.js) runs in a bare
// JavaScript context with stand-ins for the document, the synthesiser and the module, and is
// handed key presses as a browser hands them; the C++ side comes from the desktop backend
// (the seam_contract program, argument 1). Fails, naming each difference.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const [contractProgram, pagePath] = process.argv.slice(2);
const pageSource = readFileSync(pagePath, 'utf8');

// The browser's key codes and the names SDL gives the same keys. Keys the demo is never
// handed are in the list too: neither side may hand them over.
const keys = [];
for (let c = 65; c <= 90; ++c) keys.push([`Key${String.fromCharCode(c)}`, String.fromCharCode(c)]);
for (let d = 0; d <= 9; ++d) keys.push([`Digit${d}`, String(d)]);
for (let f = 1; f <= 12; ++f) keys.push([`F${f}`, `F${f}`]);
keys.push(
  ['Backspace', 'Backspace'], ['Tab', 'Tab'], ['Enter', 'Return'], ['Escape', 'Escape'],
  ['Space', 'Space'], ['ArrowLeft', 'Left'], ['ArrowUp', 'Up'], ['ArrowRight', 'Right'],
  ['ArrowDown', 'Down'], ['ShiftLeft', 'Left Shift'], ['ShiftRight', 'Right Shift'],
  ['ControlLeft', 'Left Ctrl'], ['ControlRight', 'Right Ctrl'], ['AltLeft', 'Left Alt'],
  ['AltRight', 'Right Alt'],
  // Not handed to the demo.
  ['F13', 'F13'], ['Minus', '-'], ['Home', 'Home'], ['Insert', 'Insert'], ['Delete', 'Delete'],
  ['Numpad5', 'Keypad 5'], ['NumpadEnter', 'Keypad Enter'], ['MetaLeft', 'Left GUI'],
  ['CapsLock', 'CapsLock'], ['PageDown', 'PageDown'], ['Backquote', '`'],
);

const desktop = JSON.parse(execFileSync(contractProgram, [...keys.map(([, name]) => name), 'alt+A'],
                                        { encoding: 'utf8' }));

// An element that takes whatever the page sets on it.
function element() {
  const listeners = {};
  return {
    listeners,
    style: {},
    classList: { add() {}, remove() {}, toggle() {} },
    addEventListener(type, listener) { listeners[type] = listener; },
    querySelector: () => element(),
    // A canvas whose box is 400 x 300 CSS pixels, with no WebGL.
    getBoundingClientRect: () => ({ width: 400, height: 300 }),
    getContext: () => null,
    set textContent(text) {},
  };
}

// The page loaded and its run started, with a song of songBytes bytes in music.mid; what
// the page hands the module (page) and its listeners.
async function startPage(songBytes = 16) {
  const elements = {};
  const windowListeners = {};
  const documentListeners = {};
  let handed = null;
  const song = new ArrayBuffer(songBytes);
  new Uint8Array(song).set([0x4d, 0x54, 0x68, 0x64].slice(0, songBytes));
  const noop = async () => {};
  class AudioContext {
    constructor() {
      this.sampleRate = 44100;
      this.audioWorklet = { addModule: noop };
      this.destination = {};
    }
    createAnalyser() { return { connect() {}, getFloatTimeDomainData() {} }; }
    suspend() { return Promise.resolve(); }
    resume() { return Promise.resolve(); }
  }
  const synth = {
    init() {}, createAudioNode: () => ({ connect() {} }), loadSFont: noop,
    addSMFDataToPlayer: noop, playPlayer: noop, stopPlayer() {}, midiAllSoundsOff() {},
  };
  // The shortest file that is a whole SoundFont by its header: RIFF, its length, "sfbk".
  const soundFont = new Uint8Array([82, 73, 70, 70, 4, 0, 0, 0, 115, 102, 98, 107]).buffer;
  const context = {
    document: {
      getElementById: (id) => (elements[id] ??= element()),
      addEventListener: (type, listener) => { documentListeners[type] = listener; },
      fullscreenElement: null,
    },
    location: { search: '', reload() {} },
    URLSearchParams,
    performance,
    console,
    AudioContext,
    JSSynth: { AudioWorkletNodeSynthesizer: function () { return synth; } },
    matchMedia: () => ({ matches: false }),
    devicePixelRatio: 2,
    innerWidth: 800,
    innerHeight: 600,
    screen: { width: 1920, height: 1080 },
    fetch: async (name) => ({
      ok: true, headers: { get: () => null },
      arrayBuffer: async () => (name === 'music.mid' ? song : soundFont),
    }),
    setTimeout,
    clearTimeout,
    AbortController,
    createDemoModule: (options) => {
      handed = options.page;
      return Promise.resolve({ callMain() {} });
    },
  };
  context.window = context;
  // Every listener of a type hears its events, as in a browser.
  const heard = {};
  context.window.addEventListener = (type, listener) => {
    (heard[type] ??= new Set()).add(listener);
    windowListeners[type] = (event) => { for (const each of [...heard[type]]) each(event); };
  };
  context.window.removeEventListener = (type, listener) => heard[type]?.delete(listener);
  context.addEventListener = context.window.addEventListener;
  context.removeEventListener = context.window.removeEventListener;
  vm.runInNewContext(pageSource, context, { filename: pagePath });
  const settle = () => new Promise((done) => setTimeout(done, 0));
  await settle();
  elements.stage.listeners.click({});
  for (let i = 0; i < 10 && context.demoPage.state !== 'running'; ++i) await settle();
  if (context.demoPage.state !== 'running') throw new Error('the page did not start its run');
  return { page: handed, windowListeners, documentListeners, document: context.document };
}

const faults = [];
function expect(what, got, wanted) {
  if (got !== wanted) faults.push(`${what}: the page has ${got}, the C++ side ${wanted}`);
}

// The key code the page hands over for a press of the key (with Alt held if asked), -1 for none.
function pressed(run, code, altKey = false) {
  run.windowListeners.keydown({ type: 'keydown', code, altKey, preventDefault() {} });
  const event = run.page.takeEvent();
  if (!event) return -1;
  expect(`the kind of a key-down of ${code}`, event.kind, desktop.eventKinds.KeyDown);
  return event.key;
}

const run = await startPage();
for (const [code, name] of keys) {
  if (desktop.keys[name] === -2) faults.push(`SDL knows no key named ${name}`);
  else expect(`the code of ${code} (${name})`, pressed(run, code), desktop.keys[name]);
}
expect('the code of A with Alt held', pressed(run, 'KeyA', true), desktop.keys['alt+A']);
expect('the code of Escape', pressed(run, 'Escape'), desktop.keyEscape);

run.windowListeners.keyup({ type: 'keyup', code: 'KeyA', altKey: false, preventDefault() {} });
expect('the kind of a key-up', run.page.takeEvent()?.kind, desktop.eventKinds.KeyUp);
run.documentListeners.fullscreenchange();
const leftFullscreen = run.page.takeEvent();
expect('the kind of leaving fullscreen', leftFullscreen?.kind, desktop.eventKinds.KeyDown);
expect('the key of leaving fullscreen', leftFullscreen?.key, desktop.keyEscape);
run.windowListeners.pagehide();
expect('the kind of leaving the page', run.page.takeEvent()?.kind, desktop.eventKinds.CloseRequest);

// The canvas's size comes as a resize event in device pixels, once for each new size.
run.page.followCanvasSize();
const resized = run.page.takeEvent();
expect('the kind of the canvas size', resized?.kind, desktop.eventKinds.Resized);
expect('the width of the canvas size', resized?.width, 800);
expect('the height of the canvas size', resized?.height, 600);
run.windowListeners.resize();
expect('a second event for the same size', run.page.takeEvent(), null);

// A song of exactly the limit is taken, one byte more is not.
for (const [bytes, taken] of [[desktop.musicFileSizeMost, 1], [desktop.musicFileSizeMost + 1, 0]]) {
  const songRun = await startPage(bytes);
  expect(`opening a song of ${bytes} bytes`, songRun.page.openSoundtrack('music.mid'), taken);
}

if (faults.length > 0) {
  for (const fault of faults) console.error(fault);
  process.exit(1);
}
console.log(`the page holds the C++ side's event kinds, ${keys.length} key codes, the canvas size and the music size limit`);
