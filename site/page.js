// The page around the demo's WebAssembly module: it introduces the demo, a click starts the
// run with its music, the picture stays 4:3 and letterboxed, keys and the soundtrack are
// handed to the module (as Module.page), and after the end a click runs it again.
'use strict';
(() => {
  const stage = document.getElementById('stage');
  const picture = document.getElementById('picture');
  const notice = document.getElementById('notice');
  const box = document.getElementById('box');
  const status = document.getElementById('status');
  const intro = document.getElementById('intro');
  const start = document.getElementById('start');

  // Opened from a file, the page can fetch neither its module nor its music: it has to be
  // served, and says how.
  if (location.protocol === 'file:') {
    showNotice('This page has to be served, not opened as a file: serve its folder with any ' +
               'static web server (python3 -m http.server in it, for one) and open the address it gives.');
    return;
  }
  // A touch screen is tapped, not clicked; with no keyboard or mouse at all, the run is ended
  // by leaving fullscreen, not by Escape.
  const pressWord = matchMedia('(pointer: coarse)').matches ? 'Tap' : 'Click';
  const touchOnly = matchMedia('(pointer: coarse)').matches && !matchMedia('(any-pointer: fine)').matches;
  if (touchOnly) {
    document.getElementById('ending').textContent =
      'Leaving fullscreen (swipe or go back) ends it.';
  }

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
  // A download that brings nothing for this long has stalled: the run goes on without it.
  const StallMs = 15000;
  // How long a start waits for the audio output to resume.
  const ResumeWaitMs = 500;

  const fetchBytes = (name) =>
    fetch(name).then((response) => (response.ok ? response.arrayBuffer() : null)).catch(() => null);
  // Both fetched from this folder as the page loads; either missing means a silent run. The
  // SoundFont is large (about 6 MB): the page shows how far it has come, or why it failed.
  const songFetch = fetchBytes('music.mid');
  const soundFontLoad = { received: 0, total: 0, done: false, failed: '', stalled: false };
  const soundFontFetch = fetchCounting('TimGM6mb.sf2', soundFontLoad).then(
    (bytes) => {
      // A file cut short may come whole as far as the server says: its own header tells.
      const fault = soundFontFault(bytes);
      soundFontLoad.done = !fault;
      soundFontLoad.failed = fault;
      showLoading();
      return fault ? null : bytes;
    },
    (error) => {
      // A fetch that never got an answer is a TypeError; one that did names its status.
      // One whose body broke off after it had begun came cut short, as a short body does.
      const { received, total, stalled } = soundFontLoad;
      soundFontLoad.failed = stalled ? `no data came for ${StallMs / 1000} s`
        : error instanceof TypeError && received > 0 ? cutShort(received, total)
        : error instanceof TypeError ? 'no answer from the server' : String(error.message || error);
      showLoading();
      return null;
    });
  const songs = {};

  // The credits' glyphs, one file a pixel height (glyphs/HEIGHT.bin, as the build records them,
  // from 1 to GlyphHeightMost), at round(18 x s) for a picture s times 800 x 600. The ones the
  // picture will ask for (at 1, in this window, in fullscreen, the screen turned) are fetched
  // as the page loads; another the module asks for mid-run is read there and then.
  const GlyphHeightMost = 130;
  const glyphFiles = new Map();
  const glyphHeightOf = (height) => Math.min(GlyphHeightMost, Math.max(1, height));
  function glyphHeightFor(width, height) {
    return glyphHeightOf(Math.round(18 * Math.min(width / 800, height / 600)));
  }
  function fetchGlyphs(height) {
    height = glyphHeightOf(height);
    if (!glyphFiles.has(height))
      glyphFiles.set(height, fetchBytes(`glyphs/${height}.bin`).then((bytes) => {
        if (bytes) glyphFiles.set(height, new Uint8Array(bytes));
        else glyphFiles.delete(height);
      }));
    return glyphFiles.get(height);
  }
  function glyphFileNow(height) {
    height = glyphHeightOf(height);
    const held = glyphFiles.get(height);
    if (held instanceof Uint8Array) return held;
    const request = new XMLHttpRequest();
    request.open('GET', `glyphs/${height}.bin`, false);
    request.overrideMimeType('text/plain; charset=x-user-defined');
    try {
      request.send();
    } catch (error) {
      return null;
    }
    if (request.status !== 200) return null;
    const text = request.responseText;
    const bytes = new Uint8Array(text.length);
    for (let k = 0; k < text.length; ++k) bytes[k] = text.charCodeAt(k) & 255;
    glyphFiles.set(height, bytes);
    return bytes;
  }
  function glyphsAhead() {
    const ratio = devicePixelRatio;
    const heights = [18, glyphHeightFor(innerWidth * ratio, innerHeight * ratio),
                     glyphHeightFor(screen.width * ratio, screen.height * ratio),
                     glyphHeightFor(screen.height * ratio, screen.width * ratio)];
    return Promise.all(heights.map(fetchGlyphs));
  }
  const glyphsFetched = glyphsAhead();

  // The run's states, in their order; the tests read them as these words.
  const RunState = Object.freeze({
    Loading: 'loading', Waiting: 'waiting', Starting: 'starting', Running: 'running', Ended: 'ended',
  });
  // Everything the page's run holds, in one place.
  const pageRun = {
    state: RunState.Loading,
    audio: null,
    songOpen: false,
    ticksRead: false,
    musicStart: 0,
    startedAt: 0,
    endedAt: 0,
    runs: 0,
    contextTimer: 0,
    canvasSized: false,
    // The start's audio context and the synthesiser it is readying, made as the page loads and
    // kept when a start is called off, so that the next one goes on from it.
    starting: null,
    startCount: 0,
    enteredFullscreen: false,
    measureCanvas: null,
    contextWatched: false,
    lostShown: false,
  };
  const events = [];
  const contextChanges = [];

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
    if (pageRun.state === RunState.Starting && event.type === 'keydown' && event.code === 'Escape') {
      cancelStart();
      return;
    }
    if (pageRun.state !== RunState.Running) return;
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
    if (pageRun.state === RunState.Running && !document.fullscreenElement) events.push({ kind: KeyDown, key: KeyEscape });
    if (pageRun.state === RunState.Starting && !document.fullscreenElement && pageRun.enteredFullscreen) cancelStart();
    if (document.fullscreenElement) pageRun.enteredFullscreen = true;
  });
  window.addEventListener('pagehide', () => {
    if (pageRun.state === RunState.Running) events.push({ kind: CloseRequest });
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

  // The body of name, counted into progress ({ received, total }) as it comes; given up, with
  // progress.stalled set, when StallMs pass with nothing new.
  async function fetchCounting(name, progress) {
    const stop = new AbortController();
    let timer = 0;
    const waitForMore = () => {
      clearTimeout(timer);
      timer = setTimeout(() => {
        progress.stalled = true;
        stop.abort();
      }, StallMs);
    };
    waitForMore();
    try {
      const response = await fetch(name, { signal: stop.signal });
      if (!response.ok) throw new Error(`${response.status} ${response.statusText}`.trim());
      progress.total = Number(response.headers.get('Content-Length')) || 0;
      if (!response.body) return await response.arrayBuffer();
      const reader = response.body.getReader();
      const chunks = [];
      for (;;) {
        waitForMore();
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        progress.received += value.byteLength;
        showLoading();
      }
      return joinChunks(chunks, progress.received);
    } finally {
      clearTimeout(timer);
    }
  }

  function joinChunks(chunks, length) {
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.byteLength;
    }
    return bytes.buffer;
  }

  // Why the bytes are not a whole SoundFont, or '': a RIFF file of form "sfbk" exactly as long
  // as its header says.
  function soundFontFault(bytes) {
    const view = new DataView(bytes);
    const tag = (at) => String.fromCharCode(...new Uint8Array(bytes, at, 4));
    if (bytes.byteLength < 12 || tag(0) !== 'RIFF' || tag(8) !== 'sfbk') return 'it is not a SoundFont';
    const length = view.getUint32(4, true) + 8;
    return bytes.byteLength < length ? cutShort(bytes.byteLength, length) : '';
  }

  function cutShort(received, length) {
    const megabytes = (count) => (count / 1e6).toFixed(1);
    return length > received ? `it came cut short, ${megabytes(received)} of ${megabytes(length)} MB`
                             : `it came cut short after ${megabytes(received)} MB`;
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
    if (pageRun.state === RunState.Starting) {
      showNotice(text);
    } else if (pageRun.state === RunState.Loading || pageRun.state === RunState.Waiting) {
      showStatus(text);
    } else if (pageRun.state === RunState.Running && soundFontLoad.failed) {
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
    // A run started again on the same page keeps the watch, and is told the size anew.
    if (pageRun.measureCanvas) {
      pageRun.canvasSized = false;
      pageRun.measureCanvas();
      return;
    }
    const gl = picture.getContext('webgl');
    // A lost context tells no limits: the common one stands for them.
    const dims = gl && !gl.isContextLost() ? gl.getParameter(gl.MAX_VIEWPORT_DIMS) : null;
    const most = dims ? Math.min(gl.getParameter(gl.MAX_RENDERBUFFER_SIZE), dims[0], dims[1]) : 4096;
    const apply = (width, height) => {
      width = Math.round(width);
      height = Math.round(height);
      if (width <= 0 || height <= 0) return;
      const over = Math.max(width, height) / most;
      if (over > 1) {
        width = Math.floor(width / over);
        height = Math.floor(height / over);
      }
      if (picture.width === width && picture.height === height && pageRun.canvasSized) return;
      picture.width = width;
      picture.height = height;
      pageRun.canvasSized = true;
      events.push({ kind: Resized, width, height });
    };
    const measure = () => {
      const rect = picture.getBoundingClientRect();
      apply(rect.width * devicePixelRatio, rect.height * devicePixelRatio);
    };
    pageRun.measureCanvas = measure;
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
  // it does not come back the page says so. A context lost already when the module made it
  // (lostAlready; the module knows) is waited for in the same way.
  function lostContext() {
    console.warn('The WebGL context was lost; waiting for it to come back.');
    pageRun.contextTimer = setTimeout(() => page.showLostPicture(contextLost()), 3000);
  }
  function watchContext(lostAlready) {
    contextChanges.length = 0;
    // Once a page: a run started again on the same canvas hears through the same listeners.
    if (!pageRun.contextWatched) {
      pageRun.contextWatched = true;
      picture.addEventListener('webglcontextlost', (event) => {
        // Without this the browser never gives the context back.
        event.preventDefault();
        contextChanges.push(1);
        lostContext();
      });
      picture.addEventListener('webglcontextrestored', () => {
        contextChanges.push(2);
        clearTimeout(pageRun.contextTimer);
        page.showLostPicture(false);
        console.log('The WebGL context is back; the picture is made anew.');
      });
    }
    if (lostAlready) lostContext();
  }

  // Whether the canvas's context is away now.
  function contextLost() {
    const gl = picture.getContext('webgl');
    return !gl || gl.isContextLost();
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
    glyphFile: glyphFileNow,
    // Asked every frame: a notice of a lost picture goes as soon as the picture is back,
    // whichever event told of it.
    takeContextChange() {
      const change = contextChanges.shift() || 0;
      if (pageRun.lostShown && change === 0 && !contextLost()) page.showLostPicture(false);
      return change;
    },
    showBox(caption, text) {
      box.querySelector('h1').textContent = caption;
      box.querySelector('p').textContent = text;
      box.classList.remove('gone');
    },
    // The demo reads its start tick just after it starts the music: the tick holds at the
    // moment the music is heard until it comes, so that the picture's clock starts with it.
    readTicks() {
      if (heldClock === null) return Math.floor(Math.max(performance.now(), pageRun.musicStart));
      const tick = pageRun.ticksRead ? heldClock + 1 : 0;
      pageRun.ticksRead = true;
      return tick;
    },
    takeEvent() {
      return events.shift() || null;
    },
    openSoundtrack(fileName) {
      const song = songs[fileName];
      if (!pageRun.audio || pageRun.songOpen || !isMidiFile(song)) return 0;
      pageRun.songOpen = true;
      pageRun.audio.synth.addSMFDataToPlayer(song.slice(0)).catch(() => page.closeSoundtrack());
      return 1;
    },
    playSoundtrack() {
      if (!pageRun.songOpen) return 0;
      pageRun.audio.synth.playPlayer().catch(() => page.closeSoundtrack());
      pageRun.musicStart = musicHeardAt(pageRun.audio.context);
      return 1;
    },
    closeSoundtrack() {
      if (!pageRun.songOpen) return;
      pageRun.songOpen = false;
      // The player is emptied, so that the next run's song starts at its beginning, not where
      // this one was stopped.
      pageRun.audio.synth.stopPlayer();
      pageRun.audio.synth.resetPlayer().catch(() => {});
      pageRun.audio.synth.midiAllSoundsOff();
      pageRun.audio.context.suspend().catch(() => {});
    },
    // The WebGL context was lost and has not come back (or has, with false).
    showLostPicture(lost) {
      if (!lost && !pageRun.lostShown) return;
      pageRun.lostShown = lost;
      showNotice(lost ? 'The picture was lost (the browser took the WebGL context away) and has not come back.' : '');
    },
    runEnded(exitCode) {
      pageRun.state = RunState.Ended;
      start.classList.remove('gone');
      pageRun.endedAt = performance.now();
      leaveFullscreen();
      picture.classList.add('hidden');
      stage.style.cursor = '';
      // A run that could not start has said why in its box.
      showStatus('');
      intro.classList.remove('gone');
      showNotice(exitCode === 0 ? `The demo has ended. ${pressWord} to watch it again.` : 'The demo could not run.');
    },
  };

  // What the tests read: the state of the run, how long it lasted, how loud the music is.
  window.demoPage = {
    get state() {
      return pageRun.state;
    },
    get runMs() {
      return pageRun.state === RunState.Ended ? pageRun.endedAt - pageRun.startedAt : 0;
    },
    // How many runs have started since the page loaded.
    get runs() {
      return pageRun.runs;
    },
    // The synth's node and its context, for a test to listen to what is heard.
    get audio() {
      return pageRun.audio && { context: pageRun.audio.context, node: pageRun.audio.node };
    },
    audioLevel() {
      if (!pageRun.audio) return 0;
      const samples = new Float32Array(pageRun.audio.analyser.fftSize);
      pageRun.audio.analyser.getFloatTimeDomainData(samples);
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
      pageRun.state = RunState.Waiting;
      showNotice(`${pressWord} to start`);
      start.disabled = false;
    },
    () => showNotice('This browser cannot run the demo.'));

  box.querySelector('button').addEventListener('click', (event) => {
    event.stopPropagation();
    box.classList.add('gone');
  });

  // Starts a run of the loaded module, the music ready or not.
  function run(module) {
    pageRun.state = RunState.Running;
    start.classList.add('gone');
    ++pageRun.runs;
    pageRun.ticksRead = false;
    showNotice('');
    showLoading();
    pageRun.startedAt = performance.now();
    module.callMain([]);
  }

  // Sound, fullscreen and the screen's orientation are only granted in answer to a click (or
  // Enter or Space on the start button, which the browser makes a click).
  function enterFullscreen() {
    pageRun.enteredFullscreen = false;
    if (!stage.requestFullscreen) return;
    stage.requestFullscreen().then(() => {
      // Where the browser lets a page turn the picture, a phone shows it on its side.
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(() => {});
    }, () => {});
  }

  stage.addEventListener('click', () => {
    if (pageRun.state !== RunState.Waiting && pageRun.state !== RunState.Ended) return;
    intro.classList.add('gone');
    enterFullscreen();
    // Once more, on the same page: everything is loaded, the synthesiser waits where the
    // last run left it.
    if (pageRun.state === RunState.Ended) {
      if (pageRun.audio) pageRun.audio.context.resume().catch(() => {});
      modulePromise.then(run);
      return;
    }
    pageRun.state = RunState.Starting;
    start.classList.add('gone');
    showStatus('');
    showNotice('');
    showLoading();
    if (!pageRun.starting) pageRun.starting = prepareAudio();
    // The music's clock is read as the run starts: the output should be going by then. A
    // browser that keeps the sound blocked never resumes it, and the run starts all the same.
    const resumed = pageRun.starting.context
      ? Promise.race([pageRun.starting.context.resume().catch(() => {}), new Promise((done) => setTimeout(done, ResumeWaitMs))])
      : null;
    const thisStart = ++pageRun.startCount;
    Promise.all([pageRun.starting.ready, songFetch, modulePromise, glyphsFetched, resumed]).then(([ready, song, module]) => {
      // Called off meanwhile: the page waits again, the start's parts kept for the next.
      if (pageRun.state !== RunState.Starting || pageRun.startCount !== thisStart) return;
      pageRun.starting = null;
      pageRun.audio = ready;
      songs['music.mid'] = song;
      run(module);
    });
  });

  // The synthesiser readied before the click, in an audio context that stays suspended (and
  // so silent) until a click resumes it: its worklet loaded and its SoundFont handed over, so
  // that the run follows the click at once. Begun at the visitor's first move (the pointer on
  // its way to the start, a touch, a key), not as the page loads: handing over the SoundFont
  // takes the page's thread for a while, which would hold up a visitor who only looks.
  function prepareAudio() {
    let context = null;
    try {
      context = new AudioContext({ sampleRate: 44100 });
    } catch (error) {
      context = null;
    }
    return { context, ready: context ? startAudio(context).catch(() => null) : Promise.resolve(null) };
  }
  const firstMoves = ['pointermove', 'pointerdown', 'touchstart', 'keydown', 'focusin'];
  function prepareOnFirstMove() {
    for (const name of firstMoves) removeEventListener(name, prepareOnFirstMove, true);
    if (!pageRun.starting && pageRun.state !== RunState.Running && pageRun.state !== RunState.Ended) pageRun.starting = prepareAudio();
  }
  for (const name of firstMoves) addEventListener(name, prepareOnFirstMove, { capture: true, passive: true });

  // Escape, or leaving fullscreen, while the run is starting: the page waits again.
  function cancelStart() {
    pageRun.state = RunState.Waiting;
    ++pageRun.startCount;
    leaveFullscreen();
    if (pageRun.starting && pageRun.starting.context) pageRun.starting.context.suspend().catch(() => {});
    intro.classList.remove('gone');
    start.classList.remove('gone');
    showNotice(`${pressWord} to start`);
    showLoading();
  }
})();
