// The page around the game, run before it starts: the command line from the page's address, the
// loading bar, the console and the data folder kept in IndexedDB. (Sound: SDL's audio resumes the
// browser's audio at the first touch, click or key, as browsers require.)
// The game's workers load this file too; only the page's own thread sets anything up.
if (typeof document !== 'undefined') {
  // ?autoplay=1&desserts=1&seed=5 plays desserts by itself; the other names are the game's options.
  const params = new URLSearchParams(location.search);
  const args = ['--data-dir', '/data'];
  if (params.get('autoplay') === '1') args.push('--autoplay');
  for (const name of ['desserts', 'seed', 'first-fruit', 'scene', 'network']) {
    if (params.has(name)) args.push('--' + name, params.get(name));
  }
  Module['arguments'] = args;
  Module['canvas'] = document.getElementById('canvas');

  const loading = document.getElementById('loading');
  const status = document.getElementById('status');
  const fill = document.getElementById('fill');
  // Emscripten reports the download as "Downloading data... (done/total)".
  Module['setStatus'] = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text);
    if (m) fill.style.width = Math.min(100, (100 * Number(m[1])) / Number(m[2])) + '%';
  };
  // The bar goes with the game's first frame.
  Module['postMainLoop'] = () => {
    if (loading.parentNode) {
      window.rtFirstFrameAt = performance.now();
      loading.remove();
    }
    Module['postMainLoop'] = undefined;
  };
  Module['onAbort'] = (what) => {
    loading.classList.add('failed');
    status.textContent = 'The game stopped: ' + what;
  };

  // The game's console lines come on stderr as "[level] text".
  Module['print'] = (line) => console.log(line);
  Module['printErr'] = (line) => {
    if (line.startsWith('[error]')) console.error(line);
    else if (line.startsWith('[info]')) console.log(line);
    else console.warn(line);
  };

  // The data folder (settings, photos) lives in IndexedDB: read back before the game starts,
  // copied out whenever the game says it changed (one copy at a time, the next once it ends).
  // Pushed beside the packed assets' own step, which is already there.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(() => {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    addRunDependency('rt-data');
    FS.syncfs(true, (err) => {
      if (err) console.warn('The saved game could not be read from IndexedDB: ' + err);
      removeRunDependency('rt-data');
    });
  });
  let persisting = false, persistAgain = false;
  Module['rtPersist'] = () => {
    if (persisting) {
      persistAgain = true;
      return;
    }
    persisting = true;
    FS.syncfs(false, (err) => {
      persisting = false;
      if (err) console.error('The game could not be saved to IndexedDB: ' + err);
      if (persistAgain) {
        persistAgain = false;
        Module['rtPersist']();
      }
    });
  };

  // What the page and its tests ask the game (src/platform/app/WebPage.h).
  window.rtPage = (question) => JSON.parse(Module.ccall('rt_page', 'string', ['string'], [JSON.stringify(question)]));
}
