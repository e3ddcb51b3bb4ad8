// The page around the game: the loading bar while the files arrive, a clear message where the
// game cannot run, the back gesture as the game's back key, and the game started with its
// command line. Tests may set window.socketjamRun before this runs (an init script):
//   { args: ["--script", "/run/script.txt", ...], files: { "/run/script.txt": "tap Play\n" } }
// and read window.socketjam: { status (the exit status once the run is over), Module, program
// (which build runs) }. socketjamRun.audioQueueFrames sets the frames the sound's queue keeps.
'use strict';

(function () {
  const loading = document.getElementById('loading');
  const fill = document.getElementById('loading-fill');
  const label = document.getElementById('loading-text');
  const failure = document.getElementById('failure');
  const run = window.socketjamRun || {};
  const state = { status: null, Module: null, started: false };
  // The game's state dump as of now, for the page's tests (null when it cannot be written).
  state.dumpState = () => {
    const path = '/run/state-now.json';
    Module.FS.mkdirTree('/run');
    const size = Module.lengthBytesUTF8(path) + 1;
    const at = Module._malloc(size);
    Module.stringToUTF8(path, at, size);
    const written = Module._sj_web_dump_state(at);
    Module._free(at);
    return written ? JSON.parse(Module.FS.readFile(path, { encoding: 'utf8' })) : null;
  };
  window.socketjam = state;

  function fail(text) {
    loading.hidden = true;
    failure.textContent = text;
    failure.hidden = false;
  }

  // Without WebGL 2 nothing is downloaded: the message says what is missing.
  const probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    fail('Socket Jam needs WebGL 2, which this browser or device does not offer. ' +
         'Try an up-to-date Chrome, Firefox or Safari.');
    return;
  }

  // The game's code hands one routine to another by a WebAssembly tail call: a browser that
  // cannot validate one (older than Chrome 112, Firefox 121, Safari 18.2) cannot run it.
  const tailCall = new Uint8Array([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0, 1, 4, 1, 0x60, 0, 0, 3, 2, 1, 0,
                                   0x0a, 6, 1, 4, 0, 0x12, 0, 0x0b]);
  if (typeof WebAssembly !== 'object' || !WebAssembly.validate(tailCall)) {
    fail('Socket Jam needs a newer browser (one with WebAssembly tail calls). ' +
         'Try an up-to-date Chrome, Firefox or Safari.');
    return;
  }

  function progress(done, total) {
    const share = total > 0 ? Math.min(1, done / total) : 0;
    fill.style.width = (share * 100).toFixed(1) + '%';
    label.textContent = total > 0 ? 'Loading… ' + Math.round(share * 100) + '%' : 'Loading…';
  }

  const Module = {
    canvas: document.getElementById('canvas'),
    sjAudioQueueFrames: run.audioQueueFrames,
    print: (text) => console.log(text),
    // The engine's log says its own level: only errors are errors on the console.
    printErr: (text) => (text.startsWith('[error]') ? console.error(text) : console.log(text)),
    // The packed asset file reports "Downloading data... (done/total)" as it arrives.
    setStatus: (text) => {
      const match = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text);
      if (match) progress(Number(match[1]), Number(match[2]));
    },
    preRun: [() => {
      for (const [path, text] of Object.entries(run.files || {})) {
        const folder = path.substring(0, path.lastIndexOf('/'));
        if (folder) Module.FS.mkdirTree(folder);
        Module.FS.writeFile(path, text);
      }
    }],
    onRuntimeInitialized: () => {
      progress(1, 1);
      loading.hidden = true;
      state.started = true;
      // The browser's back gesture or button goes to the game as its back key: the page keeps
      // one history entry of its own to go back from.
      history.pushState({ socketjam: true }, '');
      window.addEventListener('popstate', () => {
        Module._sj_web_back();
        history.pushState({ socketjam: true }, '');
      });
      const args = ['--assets', '/assets', '--data-dir', '/socketjam'].concat(run.args || []);
      Module.callMain(args);
    },
    sjShowFailure: fail,
    sjRunOver: (status) => {
      state.status = status;
      console.log('socketjam: the run is over, exit status ' + status);
      // The player left the game (or a run with an end finished): a word on what to do next.
      fail(status === 0 ? 'Thanks for playing Socket Jam. Reload the page to play again.'
                        : 'Socket Jam stopped (exit status ' + status + '). Reload the page to try again.');
    },
  };
  state.Module = Module;
  window.Module = Module;

  // Where the page is cross-origin isolated its memory may be shared: the program with threads
  // runs the sound's mixer on a thread of its own. Elsewhere the one without threads runs.
  const threads = self.crossOriginIsolated === true && typeof SharedArrayBuffer !== 'undefined' &&
                  typeof AudioWorkletNode !== 'undefined';
  state.program = threads ? 'socketjam-threads' : 'socketjam';
  const script = document.createElement('script');
  script.src = state.program + '.js';
  script.onerror = () => fail('The game could not be loaded. Check the connection and reload the page.');
  document.body.appendChild(script);
})();
