// The page around the game: checks what the browser has, takes the one-tab lock, keeps the
// offline copy current, then starts the WebAssembly build on the canvas.
'use strict';

(function () {
  const LOCK_NAME = 'firewall-defence';
  const SECOND_TAB =
    'Firewall Defence is already open in another tab. Close it there to play here.';

  const status = document.getElementById('status');
  const statusText = document.getElementById('status-text');
  const canvas = document.getElementById('canvas');
  let started = false;

  function show(text, kind) {
    statusText.textContent = text;
    status.className = kind || '';
    status.hidden = false;
  }
  function fail(text) {
    show(text, 'error');
    console.error('fd: ' + text);
  }

  // What the game cannot run without, in the words a player can act on.
  function missingFeature() {
    if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
      return 'This browser cannot run WebAssembly, which Firewall Defence needs. ' +
        'Try a current Chrome, Edge, Firefox or Safari.';
    const probe = document.createElement('canvas');
    const gl = probe.getContext('webgl2');
    if (!gl)
      return 'This browser has no WebGL 2 (or it is switched off), which Firewall Defence ' +
        'needs to draw. Try a current browser, or turn on hardware acceleration.';
    const lose = gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    if (!window.isSecureContext || !navigator.locks)
      return 'Firewall Defence must be opened over https (or from this computer\'s own ' +
        'address) to keep your progress safe.';
    if (!window.crossOriginIsolated)
      return 'The server did not send the cross-origin isolation headers (COOP and COEP) ' +
        'that Firewall Defence needs for its threads.';
    return null;
  }

  // URL parameters that are the game's command-line flags: ?simulate&missions=5 is
  // --simulate --missions 5. Others (a shared link's tracking tags) are left out.
  const FLAGS = new Set(['simulate', 'offline', 'hints', 'cheats', 'tables', 'version',
    'bench-step']);
  const VALUES = new Set(['missions', 'difficulty', 'start-wave', 'strategy', 'max-steps',
    'seeds', 'seed', 'games-service']);
  function commandLine(search) {
    const args = [];
    for (const [name, value] of new URLSearchParams(search)) {
      if (FLAGS.has(name)) {
        args.push('--' + name);
      } else if (VALUES.has(name)) {
        args.push('--' + name, value);
      } else {
        console.warn('fd: URL parameter "' + name + '" is not an option of the game; left out');
      }
    }
    return args;
  }

  // The developer log arrives on stderr as "[level] text".
  function printErr(text) {
    if (text.startsWith('[error] ')) console.error(text);
    else if (text.startsWith('[warn] ')) console.warn(text);
    else console.info(text);
  }
  function print(text) {
    console.log(text);
    if (text === 'fd: first frame') {
      window.fdFirstFrameMs = performance.now();  // from navigation, for the figures
      status.hidden = true;
    }
  }

  function withTimeout(promise, ms) {
    return Promise.race([promise, new Promise((_, reject) => setTimeout(
      () => reject(new Error('timed out')), ms))]);
  }

  // The service worker keeps the build for offline play. On a start served from its cache,
  // a newer build on the server replaces the cached one before the game starts; true means
  // the page reloads into it.
  async function replacedByNewBuild() {
    if (!('serviceWorker' in navigator)) return false;
    // Listened for before anything asks the server: a new build's worker may take over
    // while register() still runs.
    const controller = navigator.serviceWorker.controller;
    let switched = false;
    const takenOver = new Promise((resolve) => {
      navigator.serviceWorker.addEventListener('controllerchange', () => {
        switched = true;
        resolve(true);
      }, { once: true });
    });
    let registration;
    try {
      registration = await navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' });
    } catch (e) {
      console.warn('fd: no offline copy: ' + e.message);
      return false;
    }
    if (!controller) return false;  // the first load fills the cache
    try {
      await withTimeout(registration.update(), 4000);
    } catch (e) {
      return false;  // offline, or the server is slow: play the cached build
    }
    const incoming = registration.installing || registration.waiting ||
      (registration.active !== controller ? registration.active : null);
    if (!incoming && !switched) return false;
    show('Updating Firewall Defence…');
    if (!switched && !await withTimeout(takenOver, 60000).catch(() => false)) return false;
    location.reload();
    return true;
  }

  function loadScript(src) {
    return new Promise((resolve, reject) => {
      const script = document.createElement('script');
      script.src = src;
      script.onload = resolve;
      script.onerror = () => reject(new Error('could not load ' + src));
      document.body.appendChild(script);
    });
  }

  async function start() {
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persist().then(
        (granted) => console.log('fd: persistent storage ' + (granted ? 'granted' : 'not granted')),
        () => console.log('fd: persistent storage not granted'));
    }
    if (await replacedByNewBuild()) return;
    await loadScript('firewall-defence.js');
    const module = {
      canvas,
      arguments: commandLine(location.search),
      print,
      printErr,
      onAbort: (what) => fail('Firewall Defence stopped: ' + what),
    };
    window.fdModule = module;  // the tests reach the game's hooks through it
    started = true;
    const instance = await window.createFirewallDefence(module);
    window.fdModule = instance;
    canvas.focus();
  }

  window.addEventListener('error', (e) => {
    fail((started ? 'Firewall Defence stopped: ' : 'Firewall Defence could not start: ') +
      e.message);
  });
  window.addEventListener('unhandledrejection', (e) => {
    fail('Firewall Defence could not start: ' + (e.reason && e.reason.message || e.reason));
  });
  // The page never scrolls or zooms under the game, whatever the browser makes of the
  // viewport tag (iOS ignores user-scalable).
  for (const type of ['gesturestart', 'dblclick', 'contextmenu'])
    document.addEventListener(type, (e) => e.preventDefault());

  const missing = missingFeature();
  if (missing) {
    fail(missing);
    return;
  }
  // One copy of the game per browser profile, as one per data folder on the desktop: the
  // lock is held for the page's life and the browser frees it when the tab closes.
  navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
    if (!lock) {
      show(SECOND_TAB, 'notice');
      console.log('fd: ' + SECOND_TAB);
      return undefined;
    }
    start().catch((e) => fail('Firewall Defence could not start: ' + e.message));
    return new Promise(() => {});
  });
})();
