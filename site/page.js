// The page around the demo's WebAssembly module: a click starts the run with its music,
// the picture stays 4:3 and letterboxed, keys and the soundtrack are handed to the module
// (as Module.page), and the end of the run is shown.
'use strict';
(() => {
  const stage = document.getElementById('stage');
  const picture = document.getElementById('picture');
  const notice = document.getElementById('notice');
  const box = document.getElementById('box');
  const status = document.getElementById('status');

  // Opened from a file, the page can fetch neither its module nor its music: it has to be
  // served, and says how.
  if (location.protocol === 'file:') {
    showNotice('This page has to be served, not opened as a file: run ./scripts/run-web.sh, ' +
               'or serve its folder with any static web server.');
    return;
  }
  // A touch screen is tapped, not clicked.
  const pressWord = matchMedia('(pointer: coarse)').matches ? 'Tap' : 'Click';

  // For the tests: ?clock=MS holds the demo's clock. The tick reads 0 at the start of the run
  // and MS + 1 ever after, where the smoothed clock settles on exactly MS.
  const params = new URLSearchParams(location.search);
  const heldClock = params.has('clock') ? Math.max(0, Math.floor(Number(params.get('clock')) || 0)) : null;

  // The same limit the desktop sets on the music file.
  const MusicFileSizeMost = 1 << 20;
  // Event kinds in the order of the seam's EventKind.
  const CloseRequest = 0, KeyDown = 1, KeyUp = 2, Resized = 3;
  const KeyEscape = 27;
  // The desktop synth's gain (a worklet synth takes its settings with its node, not at init).
  const SynthGain = 0.6;

  const fetchBytes = (name) =>
    fetch(name).then((response) => (response.ok ? response.arrayBuffer() : null)).catch(() => null);
  // Both fetched from this folder as the page loads; either missing means a silent run. The
  // SoundFont is large (about 6 MB): the page shows how far it has come, or why it failed.
  const songFetch = fetchBytes('music.mid');
  const soundFontLoad = { received: 0, total: 0, done: false, failed: '' };
  const soundFontFetch = fetchCounting('TimGM6mb.sf2', soundFontLoad).then(
    (bytes) => {
      soundFontLoad.done = true;
      showLoading();
      return bytes;
    },
    (error) => {
      // A fetch that never got an answer is a TypeError; one that did names its status.
      soundFontLoad.failed = error instanceof TypeError ? 'no answer from the server' : String(error.message || error);
      showLoading();
      return null;
    });
  const songs = {};

  let state = 'loading';
  let audio = null;
  let songOpen = false;
  let ticksRead = false;
  let musicStart = 0;
  let startedAt = 0;
  let endedAt = 0;
  const events = [];
  const contextChanges = [];
  let contextTimer = 0;
  let canvasSized = false;

  // Key codes 0..255 for the keys the demo can be handed, as the desktop numbers them.
  function keyCodeOf(event) {
    const code = event.code;
    if (/^Key[A-Z]$/.test(code)) return code.charCodeAt(3);
    if (/^Digit[0-9]$/.test(code)) return code.charCodeAt(5);
    const f = /^F([1-9]|1[0-2])$/.exec(code);
    if (f) return 111 + Number(f[1]);
    const named = {
      Backspace: 8, Tab: 9, Enter: 13, Escape: KeyEscape, Space: 32, ArrowLeft: 37, ArrowUp: 38,
      ArrowRight: 39, ArrowDown: 40, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17,
      ControlRight: 17, AltLeft: 18, AltRight: 18,
    };
    return code in named ? named[code] : -1;
  }

  function onKey(event) {
    if (state !== 'running') return;
    const key = keyCodeOf(event);
    // Keys pressed with Alt are the browser's, as they are the window manager's on the desktop.
    if (key < 0 || (event.altKey && key !== 18)) return;
    events.push({ kind: event.type === 'keydown' ? KeyDown : KeyUp, key });
    event.preventDefault();
  }
  window.addEventListener('keydown', onKey);
  window.addEventListener('keyup', onKey);

  // In fullscreen the browser may keep Escape for itself and leave fullscreen instead; leaving
  // it is taken as Escape pressed (and held: a release in the same frame would undo it).
  document.addEventListener('fullscreenchange', () => {
    if (state === 'running' && !document.fullscreenElement) events.push({ kind: KeyDown, key: KeyEscape });
  });
  window.addEventListener('pagehide', () => {
    if (state === 'running') events.push({ kind: CloseRequest });
  });

  // FluidSynth in an audio worklet, the SoundFont loaded, heard through an analyser that
  // tells how loud it plays; null when any part is missing.
  async function startAudio(context) {
    const soundFont = await soundFontFetch;
    if (!soundFont || !context.audioWorklet || typeof JSSynth === 'undefined') return null;
    await context.audioWorklet.addModule('libfluidsynth-2.3.0.js');
    await context.audioWorklet.addModule('js-synthesizer.worklet.min.js');
    const synth = new JSSynth.AudioWorkletNodeSynthesizer();
    synth.init(context.sampleRate);
    const node = synth.createAudioNode(context, { initialGain: SynthGain });
    const analyser = context.createAnalyser();
    analyser.fftSize = 2048;
    node.connect(analyser);
    analyser.connect(context.destination);
    await synth.loadSFont(soundFont);
    return { context, synth, node, analyser };
  }

  // The body of name, counted into progress ({ received, total }) as it comes.
  async function fetchCounting(name, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
    progress.total = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body) return response.arrayBuffer();
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      progress.received += value.byteLength;
      showLoading();
    }
    const bytes = new Uint8Array(progress.received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes.buffer;
  }

  // How far the SoundFont has come, why it failed, or '' once it is in.
  function loadingText() {
    const { received, total, done, failed } = soundFontLoad;
    if (failed) return `The music could not be loaded (${failed}); the demo plays without it.`;
    if (done) return '';
    const megabytes = (bytes) => (bytes / 1e6).toFixed(1);
    return total > 0 ? `Loading the music: ${Math.floor((100 * received) / total)} % of ${megabytes(total)} MB`
                     : `Loading the music: ${megabytes(received)} MB`;
  }

  // The loading shows under the invitation to start, and alone once the run waits for it; a
  // failure stays a few seconds into the run.
  function showLoading() {
    const text = loadingText();
    if (state === 'starting') {
      showNotice(text);
    } else if (state === 'loading' || state === 'waiting') {
      showStatus(text);
    } else if (state === 'running' && soundFontLoad.failed) {
      showStatus(text);
      setTimeout(() => showStatus(''), 6000);
    } else {
      showStatus('');
    }
  }

  function showStatus(text) {
    status.textContent = text;
    status.classList.toggle('gone', text === '');
  }

  // When the music started now is first heard, in the page's clock: the worklet starts it
  // with the next block it renders, which the output plays after its latency.
  function musicHeardAt(context) {
    const now = performance.now();
    const stamp = context.getOutputTimestamp ? context.getOutputTimestamp() : null;
    if (stamp && stamp.performanceTime > 0) {
      const heard = stamp.performanceTime + (context.currentTime - stamp.contextTime) * 1000;
      if (heard >= now && heard < now + 1000) return heard;
    }
    return now + ((context.outputLatency || 0) + (context.baseLatency || 0)) * 1000;
  }

  function isMidiFile(bytes) {
    if (!bytes || bytes.byteLength < 4 || bytes.byteLength > MusicFileSizeMost) return false;
    const head = new Uint8Array(bytes, 0, 4);
    return String.fromCharCode(...head) === 'MThd';
  }

  function showNotice(text) {
    notice.textContent = text;
    notice.classList.toggle('gone', text === '');
  }

  // The canvas's drawing buffer is the picture's area on the page in device pixels (its CSS
  // box, letterboxed by the page, times devicePixelRatio), made anew when the window or the
  // ratio changes, and no larger than WebGL draws. Each new size, the first one included, is
  // handed to the module as a resize event.
  function followCanvasSize() {
    const gl = picture.getContext('webgl');
    const dims = gl ? gl.getParameter(gl.MAX_VIEWPORT_DIMS) : null;
    const most = gl ? Math.min(gl.getParameter(gl.MAX_RENDERBUFFER_SIZE), dims[0], dims[1]) : 4096;
    const apply = (width, height) => {
      width = Math.round(width);
      height = Math.round(height);
      if (width <= 0 || height <= 0) return;
      const over = Math.max(width, height) / most;
      if (over > 1) {
        width = Math.floor(width / over);
        height = Math.floor(height / over);
      }
      if (picture.width === width && picture.height === height && canvasSized) return;
      picture.width = width;
      picture.height = height;
      canvasSized = true;
      events.push({ kind: Resized, width, height });
    };
    const measure = () => {
      const rect = picture.getBoundingClientRect();
      apply(rect.width * devicePixelRatio, rect.height * devicePixelRatio);
    };
    // Where the browser tells the box in device pixels, that is exact; elsewhere (or where it
    // disagrees with the ratio, as under an emulated ratio) the CSS box times the ratio. A
    // change of the ratio alone (a zoom, another screen) is watched apart.
    if (typeof ResizeObserver === 'undefined') {
      addEventListener('resize', measure);
      measure();
      return;
    }
    const observer = new ResizeObserver((entries) => {
      const entry = entries[entries.length - 1];
      const exact = entry.devicePixelContentBoxSize && entry.devicePixelContentBoxSize[0];
      const width = entry.contentRect.width * devicePixelRatio, height = entry.contentRect.height * devicePixelRatio;
      if (exact && Math.abs(exact.inlineSize - width) <= 1 && Math.abs(exact.blockSize - height) <= 1)
        apply(exact.inlineSize, exact.blockSize);
      else
        apply(width, height);
    });
    try {
      observer.observe(picture, { box: 'device-pixel-content-box' });
    } catch (error) {
      observer.observe(picture);
    }
    const watchRatio = () => {
      matchMedia(`(resolution: ${devicePixelRatio}dppx)`).addEventListener('change', () => {
        measure();
        watchRatio();
      }, { once: true });
    };
    watchRatio();
    measure();
  }

  // A lost context and its return wait for the module between frames (1 lost, 2 back); where
  // it does not come back the page says so.
  function watchContext() {
    picture.addEventListener('webglcontextlost', (event) => {
      // Without this the browser never gives the context back.
      event.preventDefault();
      contextChanges.push(1);
      console.warn('The WebGL context was lost; waiting for it to come back.');
      contextTimer = setTimeout(() => page.showLostPicture(true), 3000);
    });
    picture.addEventListener('webglcontextrestored', () => {
      contextChanges.push(2);
      clearTimeout(contextTimer);
      page.showLostPicture(false);
      console.log('The WebGL context is back; the picture is made anew.');
    });
  }

  function leaveFullscreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
  }

  // The services the module's backend asks of the page.
  const page = {
    switchDisplay(width, height) {
      picture.width = width;
      picture.height = height;
      return 1;
    },
    restoreDisplay: leaveFullscreen,
    setCursorVisible(visible) {
      stage.style.cursor = visible ? '' : 'none';
    },
    showWindow() {
      picture.classList.remove('hidden');
    },
    setTitle(title) {
      document.title = title;
    },
    followCanvasSize,
    watchContext,
    takeContextChange() {
      return contextChanges.shift() || 0;
    },
    showBox(caption, text) {
      box.querySelector('h1').textContent = caption;
      box.querySelector('p').textContent = text;
      box.classList.remove('gone');
    },
    // The demo reads its start tick just after it starts the music: the tick holds at the
    // moment the music is heard until it comes, so that the picture's clock starts with it.
    readTicks() {
      if (heldClock === null) return Math.floor(Math.max(performance.now(), musicStart));
      const tick = ticksRead ? heldClock + 1 : 0;
      ticksRead = true;
      return tick;
    },
    takeEvent() {
      return events.shift() || null;
    },
    openSoundtrack(fileName) {
      const song = songs[fileName];
      if (!audio || songOpen || !isMidiFile(song)) return 0;
      songOpen = true;
      audio.synth.addSMFDataToPlayer(song.slice(0)).catch(() => page.closeSoundtrack());
      return 1;
    },
    playSoundtrack() {
      if (!songOpen) return 0;
      audio.synth.playPlayer().catch(() => page.closeSoundtrack());
      musicStart = musicHeardAt(audio.context);
      return 1;
    },
    closeSoundtrack() {
      if (!songOpen) return;
      songOpen = false;
      audio.synth.stopPlayer();
      audio.synth.midiAllSoundsOff();
      audio.context.suspend().catch(() => {});
    },
    // The WebGL context was lost and has not come back (or has, with false).
    showLostPicture(lost) {
      showNotice(lost ? 'The picture was lost (the browser took the WebGL context away) and has not come back.' : '');
    },
    runEnded(exitCode) {
      state = 'ended';
      endedAt = performance.now();
      leaveFullscreen();
      picture.classList.add('hidden');
      stage.style.cursor = '';
      // A run that could not start has said why in its box.
      showStatus('');
      showNotice(exitCode === 0 ? `The demo has ended. ${pressWord} to see it again.` : 'The demo could not run.');
    },
  };

  // What the tests read: the state of the run, how long it lasted, how loud the music is.
  window.demoPage = {
    get state() {
      return state;
    },
    get runMs() {
      return state === 'ended' ? endedAt - startedAt : 0;
    },
    // The synth's node and its context, for a test to listen to what is heard.
    get audio() {
      return audio && { context: audio.context, node: audio.node };
    },
    audioLevel() {
      if (!audio) return 0;
      const samples = new Float32Array(audio.analyser.fftSize);
      audio.analyser.getFloatTimeDomainData(samples);
      let sum = 0;
      for (const sample of samples) sum += sample * sample;
      return Math.sqrt(sum / samples.length);
    },
  };

  const modulePromise = createDemoModule({
    canvas: picture,
    page,
    print: (text) => console.log(text),
    // Standard error carries the run's failures.
    printErr: (text) => console.error(text),
  });

  modulePromise.then(
    () => {
      state = 'waiting';
      showNotice(`${pressWord} to start`);
    },
    () => showNotice('This browser cannot run the demo.'));

  box.querySelector('button').addEventListener('click', (event) => {
    event.stopPropagation();
    box.classList.add('gone');
  });

  // Sound and fullscreen are only granted in answer to a click.
  stage.addEventListener('click', () => {
    if (state === 'ended') {
      location.reload();
      return;
    }
    if (state !== 'waiting') return;
    state = 'starting';
    showStatus('');
    showNotice('');
    showLoading();
    if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    let context = null;
    try {
      context = new AudioContext({ sampleRate: 44100 });
    } catch (error) {
      context = null;
    }
    const audioReady = context ? startAudio(context).catch(() => null) : Promise.resolve(null);
    Promise.all([audioReady, songFetch, modulePromise]).then(([ready, song, module]) => {
      audio = ready;
      songs['music.mid'] = song;
      state = 'running';
      showNotice('');
      showLoading();
      startedAt = performance.now();
      module.callMain([]);
    });
  });
})();
