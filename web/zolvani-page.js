// The page around the game: it checks what the browser offers, takes the one-tab lock, downloads the
// game with a progress bar, waits for the first tap (browsers start sound only after one) and hands the
// canvas to the module. The game itself is the same C++ as on the desktop; nothing here plays it.
'use strict';
(function () {
  const SITE = Object.assign(
    { module: 'zolvani.js', wasm: 'zolvani.wasm', packages: ['zolvani.data'] },
    window.ZOLVANI_SITE || {});
  const LOCK_NAME = 'zolvani-store';
  const params = new URLSearchParams(location.search);
  // The game's own option (?lang=en|ja) names the page's first language too; else the browser's.
  const japanese = params.has('lang') ? /^j[ap]$/.test(params.get('lang') || '')
    : (navigator.language || '').toLowerCase().startsWith('ja');
  const $ = (id) => document.getElementById(id);
  const canvas = $('canvas');

  // What the browser test and the benchmark read; nothing in the page depends on it.
  const state = window.zolvaniState = {
    phase: 'checking', // checking, waiting-lock, loading, ready, running, failed
    failure: null,
    scene: '',
    scenes: [],
    loaded: 0,
    total: 0,
    storage: null,
    printed: [],
    bankNotices: [], // what became of each bank chosen on the title
    shares: [],
    downloads: [],
    storeNotices: [], // what the game said of the store
    stopped: false, // the module ran the frames it was asked for (?frames=N) and stopped there
    audio: () => audioContexts.map((c) => c.state),
    times: {}, // ms since the address was opened: checked, locked, downloaded, ready, tapped
  };
  const mark = (name) => { state.times[name] = Math.round(performance.now()); };
  const stderrTail = [];
  const audioContexts = [];

  // Every message in both languages, the reader's first.
  const TEXTS = {
    wasm: {
      en: ['This browser cannot run the game',
        'Zolvani needs WebAssembly, which this browser does not offer or has switched off. ' +
        'Try an up-to-date Chrome, Edge, Firefox or Safari.'],
      ja: ['このブラウザやとゲームが動かへんねん',
        'ゾルヴァニには WebAssembly がいるんやけど、このブラウザやと使われへんか、オフになっとるで。' +
        '新しい Chrome、Edge、Firefox、Safari で試してみてな。'],
    },
    webgl: {
      en: ['This browser cannot draw the game',
        'Zolvani needs WebGL. Turn on hardware acceleration in the browser\'s settings, or try another browser.'],
      ja: ['このブラウザやとゲームが映らへんねん',
        'ゾルヴァニには WebGL がいるんや。ブラウザの設定でハードウェアアクセラレーションをオンにするか、' +
        '別のブラウザで試してみてな。'],
    },
    download: {
      en: ['The game did not download',
        'A part of the game could not be fetched. Check the connection and try again.'],
      ja: ['ゲームがダウンロードできへんかったで',
        'ゲームの一部が読み込まれへんかってん。つながっとるか確かめて、もういっかいやってみてな。'],
    },
    'second-tab': {
      en: ['Zolvani is already open',
        'The game is open in another tab or window of this browser. Play there, or close it: ' +
        'this tab starts by itself when the other one closes. (Two tabs would overwrite each other\'s progress.)'],
      ja: ['ゾルヴァニはもう開いとるで',
        'このブラウザの別のタブかウィンドウでゲームが開いとるで。そっちで遊ぶか、閉じてな。' +
        '閉じたら、このタブが勝手に始まるで（タブが2つやと記録を上書きしてまうねん）。'],
    },
    crash: {
      en: ['The game stopped', 'Something went wrong inside the game. Your progress up to the last ' +
        'finished stage is kept. Load the page again to go on.'],
      ja: ['ゲームが止まってもうた', 'ゲームの中でなんかあかんことが起きたわ。最後に終えたステージまでの記録は' +
        '残っとるで。ページを読み込み直して続けてな。'],
    },
    exit: {
      en: ['The game could not start', 'The address asks for something the game does not know.'],
      ja: ['ゲームが始められへんかったで', 'アドレスに、ゲームの知らん指定があるで。'],
    },
    storage: {
      en: 'This browser window does not let the game keep data: you can play, but progress will not be kept.',
      ja: 'このウィンドウやとデータが保存できへんねん。遊べるけど、記録は残らへんで。',
    },
    bankMissing: {
      en: 'The class questions "{file}" could not be loaded ({why}); the game\'s own questions are used.',
      ja: 'クラスの問題「{file}」が読み込まれへんかった（{why}）。ゲームの問題でいくで。',
    },
    bankUsed: {
      en: 'Playing with the class questions from "{file}".',
      ja: 'クラスの問題「{file}」で遊ぶで。',
    },
    // Followed by the game's reasons, once (they are the game's own lines, as on the desktop).
    bankRefused: {
      en: 'The class questions "{file}" cannot be played; the game\'s own questions are used:',
      ja: 'クラスの問題「{file}」は使われへんから、ゲームの問題でいくで：',
    },
    more: { en: '… and {n} more (in the browser\'s console)', ja: '…ほか {n} 件（ブラウザのコンソールにあるで）' },
    // What the game said of its store, in the player's words (the game's own line goes to the console).
    storeDamaged: {
      en: 'The saved progress was damaged. The game set it aside and goes on with what it could read.',
      ja: '保存しとった記録が壊れとったで。よけといて、読めた分で続けるわ。',
    },
    storeFresh: {
      en: 'The saved progress was damaged and unreadable. The game set it aside and starts afresh.',
      ja: '保存しとった記録が壊れとって読まれへんかった。よけといて、最初からやで。',
    },
    storeNotKept: {
      en: 'Something is wrong with the saved progress: you can play, but progress will not be kept this time.',
      ja: '保存しとった記録になんかあってな、遊べるけど、今回の記録は残らへんで。',
    },
    store: {
      en: 'Something was wrong with the saved progress:',
      ja: '保存しとった記録になんかあったで：',
    },
    bankUnavailable: {
      en: 'Class questions cannot be chosen in this build.',
      ja: 'このビルドやとクラスの問題は選ばれへんで。',
    },
    close: { en: 'Close', ja: '閉じる' },
    loading: { en: 'Loading…', ja: '読み込み中…' },
    starting: { en: 'Starting…', ja: 'スタート中…' },
  };
  const first = japanese ? 'ja' : 'en';
  const other = japanese ? 'en' : 'ja';
  const fill = (text, values) => text.replace(/\{(\w+)\}/g, (m, k) => (k in values ? values[k] : m));
  // A text in both languages: a line in each, as [language, text].
  const both = (key, values = {}) => [first, other].map((l) => [l, fill(TEXTS[key][l], values)]);
  // Puts such lines into an element, each marked with its language (how the browser breaks it, and
  // how a screen reader says it).
  function showLines(element, lines) {
    element.replaceChildren(...lines.map(([lang, text]) => {
      const line = document.createElement('span');
      line.className = 'line';
      if (lang) line.lang = lang;
      line.textContent = text;
      return line;
    }));
  }
  // A refused bank's notice: the first of the game's reasons, and how many more there are.
  const REASONS_SHOWN = 3;
  const refused = (file, reasons) => [
    ...both('bankRefused', { file }),
    ...reasons.slice(0, REASONS_SHOWN).map((r) => ['', r]),
    ...(reasons.length > REASONS_SHOWN ? both('more', { n: reasons.length - REASONS_SHOWN }) : []),
  ];
  // The page's own labels, the reader's language first.
  document.documentElement.lang = first;
  for (const button of japanese ? [$('start'), $('retry'), $('bank')] : []) {
    const ja = button.querySelector('[lang="ja"]');
    const en = button.querySelector('[lang="en"]');
    button.prepend(ja, ' ');
    if (ja.classList.contains('second')) {
      ja.classList.remove('second');
      en.classList.add('second');
    }
  }
  $('message-title').lang = first;
  $('message-text').lang = first;
  $('message-other').lang = other;

  // ---- messages ---------------------------------------------------------------------------------
  function fail(kind, detail) {
    if (state.phase === 'failed' && kind !== 'second-tab') return; // the first fault is the one to read
    const texts = TEXTS[kind] || TEXTS.crash;
    state.phase = 'failed';
    state.failure = kind;
    hideBanner();
    $('loader').hidden = true;
    $('tools').hidden = true;
    $('message-title').textContent = texts[first][0];
    $('message-text').textContent = texts[first][1];
    $('message-other').textContent = texts[other][0] + (other === 'ja' ? '。' : '. ') + texts[other][1];
    $('message-detail').textContent = detail ? String(detail) : '';
    $('retry').hidden = kind === 'wasm' || kind === 'webgl' || kind === 'exit';
    $('message').hidden = false;
    console.error('zolvani: ' + kind + (detail ? ': ' + detail : ''));
  }
  $('retry').addEventListener('click', () => location.reload());

  // ---- notices ----------------------------------------------------------------------------------
  // A notice goes where it hides nothing of the game: in the strip below the game's letterbox, else
  // in the strip beside it, and only where the window leaves neither (a phone), at the top just under
  // the page's buttons, over the title's name and no button of it. A tap closes it; over the picture
  // it goes when the title does too, since the screens after it have their lane up there.
  let bannerTimer = 0;
  const NOTICE_MARGIN = 8;
  const NOTICE_SIDE_MIN = 180; // px: a side strip narrower than this would stack a word a line
  // The game's picture in the window: 9:16, as large as fits, centred (the desktop's letterbox).
  function gameRect() {
    const W = window.innerWidth;
    const H = window.innerHeight;
    const width = Math.min(W, H * 9 / 16);
    const height = width * 16 / 9;
    return { left: (W - width) / 2, top: (H - height) / 2, width, height, W, H };
  }
  function placeBanner() {
    const b = $('banner');
    if (b.hidden) return;
    const g = gameRect();
    const m = NOTICE_MARGIN;
    // Laid out there, and its height once the text has wrapped to that width.
    const put = (where, style) => {
      b.dataset.where = where;
      b.style.cssText = style;
      return b.offsetHeight;
    };
    const below = g.H - g.top - g.height;
    const wide = Math.min(g.W - 2 * m, 640);
    if (put('below', `left:${(g.W - wide) / 2}px;bottom:${m}px;width:${wide}px`) <= below - 2 * m) return;
    if (g.left >= NOTICE_SIDE_MIN && put('side', `left:${m}px;top:${m}px;width:${g.left - 2 * m}px`) <= g.H - 2 * m) {
      return;
    }
    const tools = $('tools').getBoundingClientRect();
    const top = (tools.height > 0 ? tools.bottom : 0) + 4;
    put('over', `left:${g.left + m}px;top:${top}px;width:${g.width - 2 * m}px`);
  }
  function hideBanner() {
    $('banner').hidden = true;
    clearTimeout(bannerTimer);
  }
  function banner(lines, seconds = 8) {
    const b = $('banner');
    showLines($('banner-text'), lines);
    b.hidden = false;
    placeBanner();
    clearTimeout(bannerTimer);
    if (seconds > 0) bannerTimer = setTimeout(hideBanner, seconds * 1000);
  }
  $('banner').addEventListener('click', () => {
    hideBanner();
    canvas.focus({ preventScroll: true });
  });
  $('banner-close').setAttribute('aria-label', TEXTS.close[first] + ' / ' + TEXTS.close[other]);
  window.addEventListener('resize', placeBanner);

  function setProgress(loaded, total, text) {
    state.loaded = loaded;
    state.total = total;
    const percent = total > 0 ? Math.min(100, Math.round(loaded / total * 100)) : 0;
    $('bar-fill').style.width = percent + '%';
    document.querySelector('.bar').setAttribute('aria-valuenow', String(percent));
    $('status').textContent = text !== undefined ? text : total > 0
      ? TEXTS.loading[first] + ' ' + (loaded / 1048576).toFixed(1) + ' / ' + (total / 1048576).toFixed(1) + ' MB'
      : TEXTS.loading[first];
  }

  // ---- what the browser offers ------------------------------------------------------------------
  function hasWebAssembly() {
    try {
      if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') return false;
      // Some locked-down browsers keep the object but refuse to compile.
      return new WebAssembly.Module(Uint8Array.of(0, 97, 115, 109, 1, 0, 0, 0)) instanceof WebAssembly.Module;
    } catch (e) {
      return false;
    }
  }

  function hasWebGl() {
    try {
      const probe = document.createElement('canvas');
      const gl = probe.getContext('webgl') || probe.getContext('experimental-webgl');
      if (!gl) return false;
      const lose = gl.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext(); // browsers allow only a few contexts: give this one back
      return true;
    } catch (e) {
      return false;
    }
  }

  // ---- one tab at a time ------------------------------------------------------------------------
  // The lock is held for the life of the page. When it is taken, this tab says so and waits for it.
  function takeLock() {
    return new Promise((resolve) => {
      if (navigator.locks && navigator.locks.request) {
        const hold = (lock) => {
          if (!lock) return null;
          resolve();
          return new Promise(() => {});
        };
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, (lock) => {
          if (lock) return hold(lock);
          state.phase = 'waiting-lock';
          fail('second-tab');
          navigator.locks.request(LOCK_NAME, (waited) => {
            $('message').hidden = true;
            $('loader').hidden = false;
            $('tools').hidden = false;
            state.phase = 'checking';
            state.failure = null;
            return hold(waited);
          });
          return null;
        }).catch(() => resolve());
        return;
      }
      // No Web Locks (a page served over plain http): ask the other tabs on a channel instead.
      if (typeof BroadcastChannel !== 'function') { resolve(); return; }
      const channel = new BroadcastChannel(LOCK_NAME);
      const me = Math.random().toString(36).slice(2);
      let refused = false;
      channel.onmessage = (e) => {
        if (e.data && e.data.ask && state.phase !== 'waiting-lock' && state.phase !== 'checking') {
          channel.postMessage({ here: e.data.ask });
        } else if (e.data && e.data.here === me) {
          refused = true;
        }
      };
      channel.postMessage({ ask: me });
      setTimeout(() => {
        if (refused) { state.phase = 'waiting-lock'; fail('second-tab'); } else resolve();
      }, 300);
    });
  }

  // ---- downloads --------------------------------------------------------------------------------
  class DownloadError extends Error {}
  const downloads = new Map(); // url -> {loaded, total}
  function showDownloads() {
    let loaded = 0;
    let total = 0;
    for (const d of downloads.values()) {
      loaded += d.loaded;
      total += Math.max(d.total, d.loaded);
    }
    setProgress(loaded, total);
  }

  async function fetchBytes(url, { streamWasm = false } = {}) {
    let response;
    try {
      response = await fetch(url, { credentials: 'same-origin' });
    } catch (e) {
      throw new DownloadError(url + ': ' + e.message);
    }
    if (!response.ok) throw new DownloadError(url + ': ' + response.status + ' ' + response.statusText);
    const entry = { loaded: 0, total: Number(response.headers.get('Content-Length')) || 0 };
    downloads.set(url, entry);
    let body = response.body;
    let compiled = null;
    if (streamWasm && body && typeof body.tee === 'function' && WebAssembly.compileStreaming) {
      // Compile while it downloads; the other branch counts the bytes for the bar.
      const [counted, compiling] = body.tee();
      body = counted;
      compiled = WebAssembly.compileStreaming(
        new Response(compiling, { headers: { 'Content-Type': 'application/wasm' } }));
    }
    if (!body || typeof body.getReader !== 'function') {
      const bytes = new Uint8Array(await response.arrayBuffer());
      entry.loaded = bytes.length;
      showDownloads();
      return { bytes, compiled };
    }
    const reader = body.getReader();
    const chunks = [];
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        entry.loaded += value.length;
        showDownloads();
      }
    } catch (e) {
      throw new DownloadError(url + ': ' + e.message);
    }
    const bytes = new Uint8Array(entry.loaded);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.length;
    }
    return { bytes, compiled };
  }

  // A class bank named in the address: a file beside the page, on the same site.
  async function fetchBank() {
    const name = params.get('bank');
    if (!name) return null;
    let url;
    try {
      url = new URL(name, location.href);
    } catch (e) {
      url = null;
    }
    if (!url || url.origin !== location.origin) {
      banner(both('bankMissing', { file: name, why: 'not on this site' }), 12);
      return null;
    }
    try {
      const { bytes } = await fetchBytes(url.href);
      const base = (url.pathname.split('/').pop() || 'questions.txt').replace(/[^\w.-]/g, '_');
      return { name, base, bytes };
    } catch (e) {
      banner(both('bankMissing', { file: name, why: e.message.replace(url.href + ': ', '') }), 12);
      return null;
    }
  }

  // ---- the command line, from the address -------------------------------------------------------
  // The game reads the desktop's own options, so its checks and messages are the desktop's.
  function argumentsFromAddress(bank) {
    const args = [];
    const valued = { music: '--music', type: '--quiz-type', accuracy: '--accuracy', seed: '--seed',
      scene: '--scene', frames: '--frames', lang: '--lang' };
    if (params.get('autoplay') === '1') {
      args.push('--autoplay');
      if (!params.has('scene')) args.push('--from-title');
    }
    for (const [key, option] of Object.entries(valued)) {
      if (params.has(key)) args.push(option, params.get(key));
    }
    if (bank) args.push('--bank', '/bank/' + bank.base);
    return args;
  }

  // ---- sound ------------------------------------------------------------------------------------
  // Every audio context the module makes is kept, so that a tap can start (or restart) it.
  for (const name of ['AudioContext', 'webkitAudioContext']) {
    const Base = window[name];
    if (typeof Base !== 'function') continue;
    window[name] = class extends Base {
      constructor(...args) {
        super(...args);
        audioContexts.push(this);
      }
    };
  }
  function resumeSound() {
    for (const context of audioContexts) {
      if (context.state !== 'running' && context.state !== 'closed') context.resume().catch(() => {});
    }
  }
  for (const type of ['pointerdown', 'touchend', 'keydown']) {
    window.addEventListener(type, resumeSound, { capture: true, passive: true });
  }

  // ---- input: the page never scrolls, zooms or steals keys --------------------------------------
  const stop = (e) => { if (e.cancelable) e.preventDefault(); };
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('gesturestart', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  canvas.addEventListener('contextmenu', stop);
  window.addEventListener('wheel', (e) => { if (e.ctrlKey) stop(e); }, { passive: false });
  window.addEventListener('keydown', (e) => {
    // Space and the arrows would scroll or press a focused page button instead of playing.
    if ([' ', 'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown'].includes(e.key) &&
      e.target === document.body) stop(e);
  });
  canvas.addEventListener('pointerdown', () => canvas.focus({ preventScroll: true }));
  // After a page button, the keys go back to the game.
  for (const button of document.querySelectorAll('#tools button')) {
    button.addEventListener('click', () => {
      button.blur();
      canvas.focus({ preventScroll: true });
    });
  }

  // ---- full screen and rotation -----------------------------------------------------------------
  const root = document.documentElement;
  const fullscreenElement = () => document.fullscreenElement || document.webkitFullscreenElement;
  if (document.fullscreenEnabled || document.webkitFullscreenEnabled) {
    const button = $('fullscreen');
    button.hidden = false;
    button.addEventListener('click', () => {
      if (fullscreenElement()) {
        (document.exitFullscreen || document.webkitExitFullscreen).call(document);
        return;
      }
      const request = root.requestFullscreen || root.webkitRequestFullscreen;
      Promise.resolve(request.call(root, { navigationUI: 'hide' })).then(() => {
        // A phone keeps the game upright where it allows; most refuse outside full screen.
        if (screen.orientation && screen.orientation.lock) screen.orientation.lock('portrait').catch(() => {});
      }).catch(() => {});
    });
  }
  // The module follows the window's size on resize; some phones report the new size only a little
  // after turning, so it hears about it again then.
  const resizeAgain = () => setTimeout(() => window.dispatchEvent(new Event('resize')), 250);
  window.addEventListener('orientationchange', resizeAgain);
  document.addEventListener('fullscreenchange', resizeAgain);
  document.addEventListener('webkitfullscreenchange', resizeAgain);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', resizeAgain);
  // A new pixel ratio (the page zoomed, the window moved to another screen) needs a new canvas size too.
  const watchRatio = () => {
    if (!window.matchMedia) return;
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener('change', () => {
      window.dispatchEvent(new Event('resize'));
      watchRatio();
    }, { once: true });
  };
  watchRatio();

  // ---- what the module calls --------------------------------------------------------------------
  function copyText(text) {
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.style.cssText = 'position:fixed;left:-1000px;top:0;opacity:0';
    document.body.appendChild(area);
    area.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (e) {
      copied = false;
    }
    area.remove();
    canvas.focus({ preventScroll: true });
    if (!copied && navigator.clipboard && navigator.clipboard.writeText) {
      // Not reported as copied: the notice only says what is known to have happened.
      navigator.clipboard.writeText(text).catch(() => {});
    }
    return copied;
  }

  window.zolvaniPage = {
    // The first frame of a scene has been drawn.
    sceneShown(name) {
      state.scene = String(name);
      state.scenes.push({ name: state.scene, at: performance.now() });
      if (state.phase === 'ready' || state.phase === 'running') {
        state.phase = 'running';
        $('loader').hidden = true;
      }
      $('bank').hidden = state.scene !== 'Title';
      if (state.scene !== 'Title' && $('banner').dataset.where === 'over') hideBanner();
    },
    fail,
    // The game's main returned or its frames ran out: a code other than 0 is a refusal (its reason is
    // what it printed last).
    exited(code) {
      state.stopped = true;
      if (code) fail('exit', stderrTail.join('\n'));
    },
    framesDone() {
      state.stopped = true;
    },
    // What pre.js found of the browser's storage. A refusal is said on the loader, under the start
    // button, before anything is played (and by the game on its title).
    storage(ok) {
      if (state.storage === false) return;
      state.storage = !!ok;
      if (ok) return;
      showLines($('loader-note'), both('storage'));
      $('loader-note').hidden = false;
      if ($('loader').hidden) banner(both('storage'), 20);
    },
    // A file the game wrote (the record screen's report) handed to the player as a download.
    // True when the browser took it.
    download(path, name) {
      try {
        const bytes = Module.FS.readFile(String(path));
        const file = String(name || path).split('/').pop();
        const type = /\.csv$/i.test(file) ? 'text/csv' : 'application/octet-stream';
        const url = URL.createObjectURL(new Blob([bytes], { type }));
        const link = document.createElement('a');
        link.href = url;
        link.download = file;
        link.style.display = 'none';
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(url), 60000);
        state.downloads.push(file);
        canvas.focus({ preventScroll: true });
        return true;
      } catch (e) {
        console.warn('zolvani: cannot offer ' + path + ' as a download: ' + e.message);
        return false;
      }
    },
    // The share sheet where the browser has one, else the clipboard. Says which, for the notice:
    // "sheet", "copied" or "failed".
    share(text, url, picture) {
      const data = { title: 'Zolvani', text: String(text) };
      if (url) data.url = String(url);
      let how;
      if (typeof navigator.share === 'function' && (!navigator.canShare || navigator.canShare(data))) {
        try {
          const bytes = picture && window.Module && Module.FS ? Module.FS.readFile(String(picture)) : null;
          const file = bytes ? new File([bytes], 'zolvani.png', { type: 'image/png' }) : null;
          if (file && navigator.canShare && navigator.canShare({ files: [file] })) data.files = [file];
        } catch (e) {
          // no picture: the text alone
        }
        navigator.share(data).catch(() => {});
        how = 'sheet';
      } else {
        how = copyText(url ? data.text + '\n' + data.url : data.text) ? 'copied' : 'failed';
      }
      state.shares.push(how);
      return how;
    },
  };

  // ---- the class bank from a file ---------------------------------------------------------------
  let picked = 0;
  $('bank').addEventListener('click', () => $('bank-file').click());
  $('bank-file').addEventListener('change', async (e) => {
    const file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (!file) return;
    canvas.focus({ preventScroll: true });
    if (!window.Module || typeof Module._zolvani_use_bank !== 'function' || typeof Module.ccall !== 'function') {
      banner(both('bankUnavailable'));
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const path = '/bank/picked-' + (++picked) + '.txt';
    try {
      Module.FS_createPath('/', 'bank', true, true);
      Module.FS_createDataFile('/bank', path.slice(6), bytes, true, true, true);
    } catch (err) {
      banner(both('bankMissing', { file: file.name, why: err.message }));
      return;
    }
    const why = Module.ccall('zolvani_use_bank', 'string', ['string'], [path]);
    state.bankNotices.push({ file: file.name, used: !why, why });
    if (why) console.warn('zolvani: ' + why);
    banner(why ? refused(file.name, why.split('\n')) : both('bankUsed', { file: file.name }), why ? 15 : 6);
  });

  // ---- start ------------------------------------------------------------------------------------
  const TAP = 'tap to start';
  let tapped = false;
  let runtimeWaiting = false;
  function startGame() {
    if (tapped) return;
    tapped = true;
    mark('tapped');
    resumeSound();
    $('start').hidden = true;
    $('status').textContent = TEXTS.starting[first];
    canvas.focus({ preventScroll: true });
    state.phase = 'ready';
    // Straight on from the tap, inside it, so the sound the module opens may start.
    if (runtimeWaiting) Module.removeRunDependency(TAP);
    // If the module names no scenes, the loader still goes once it has run a moment.
    setTimeout(() => { if (state.phase === 'ready' || state.phase === 'running') $('loader').hidden = true; }, 1500);
  }
  $('start').addEventListener('click', startGame);

  function offerStart() {
    mark('ready');
    setProgress(1, 1, '');
    $('start').hidden = false;
    $('start').focus({ preventScroll: true });
  }

  async function boot() {
    if (!hasWebAssembly()) return fail('wasm');
    $('status').textContent = TEXTS.loading[first];
    // A second tab downloads nothing.
    await takeLock();
    mark('locked');
    state.phase = 'loading';
    const downloading = Promise.all([
      fetchBytes(SITE.wasm, { streamWasm: true }),
      Promise.all(SITE.packages.map((p) => fetchBytes(p).then(({ bytes }) => [p, bytes]))),
      fetchBank(),
    ]);
    downloading.catch(() => {}); // answered below, once the checks are done
    // Making a WebGL context can take a second where it is drawn on the CPU: done while downloading.
    if (!hasWebGl()) return fail('webgl');
    mark('checked');
    if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

    let wasm;
    let packages;
    let bank;
    let bankReasons = null;
    try {
      [wasm, packages, bank] = await downloading;
    } catch (e) {
      return fail('download', e instanceof DownloadError ? e.message : String(e));
    }
    mark('downloaded');
    const packageBytes = new Map(packages.map(([p, bytes]) => [p.split('/').pop(), bytes]));

    window.Module = {
      canvas,
      arguments: argumentsFromAddress(bank),
      print(line) {
        state.printed.push(line);
        console.log(line);
      },
      printErr(line) {
        stderrTail.push(line);
        if (stderrTail.length > 8) stderrTail.shift();
        console.warn(line);
        // What the game says of the store, as the desktop prints it, is said on the page too.
        const store = /^(zolvani: )?(Preferences .*)/.exec(line);
        if (store) {
          const said = store[2];
          state.storeNotices.push(said);
          if (/nothing will be saved|in memory only/.test(said)) banner(both('storeNotKept'), 20);
          else if (/ were damaged .* nothing in them could be read/.test(said)) banner(both('storeFresh'), 20);
          else if (/ were damaged .* moved them to /.test(said)) banner(both('storeDamaged'), 20);
          else banner([...both('store'), ['', said]], 20);
        }
        // The game's refusal of the address's bank comes as a line and then its reasons.
        if (/^(zolvani: )?the question bank .* cannot be played/.test(line) && bank) bankReasons = [];
        else if (bankReasons && line.includes(bank.base)) {
          bankReasons.push(line.replace(/^zolvani: /, ''));
          banner(refused(bank.name, bankReasons), 15);
        }
      },
      // No setStatus: with one, the toolchain starts main on a timer after the last dependency, and
      // main would run outside the tap that released it (and open its sound outside it too).
      monitorRunDependencies(left) {
        if (left === 1 && runtimeWaiting && !tapped) offerStart();
      },
      instantiateWasm(imports, done) {
        const module = wasm.compiled || WebAssembly.compile(wasm.bytes);
        module.then((m) => WebAssembly.instantiate(m, imports).then((instance) => done(instance, m)))
          .catch((e) => fail('wasm', e.message));
        return {};
      },
      getPreloadedPackage(name, size) {
        const bytes = packageBytes.get(String(name).split('/').pop());
        if (!bytes) return null;
        // A stale copy from a cache would unpack wrongly: let the packager fetch it itself.
        if (size && bytes.byteLength !== size) return null;
        return bytes.buffer.byteLength === bytes.byteLength ? bytes.buffer : bytes.slice().buffer;
      },
      preRun: [() => {
        if (bank) {
          Module.FS_createPath('/', 'bank', true, true);
          Module.FS_createDataFile('/bank', bank.base, bank.bytes, true, true, true);
        }
        // The game's main waits for the tap. The toolchain runs this after the other steps before
        // main (they are run last first), so when the tap is all that is left as it is added (the
        // store refused, nothing else to wait for), the start button is offered from here.
        runtimeWaiting = true;
        Module.addRunDependency(TAP);
        if (tapped) Module.removeRunDependency(TAP);
      }],
      onAbort(what) {
        fail('crash', String(what || ''));
      },
      onExit(code) {
        if (code !== 0) fail('exit', stderrTail.join('\n'));
      },
    };

    const script = document.createElement('script');
    script.src = SITE.module;
    script.async = true;
    script.onerror = () => fail('download', SITE.module);
    document.body.appendChild(script);
  }

  window.addEventListener('error', (e) => {
    if (state.phase === 'loading' || state.phase === 'ready' || state.phase === 'running') {
      fail('crash', e.message || String(e.error || ''));
    }
  });
  window.addEventListener('unhandledrejection', (e) => {
    if (state.phase === 'loading' || state.phase === 'ready' || state.phase === 'running') {
      const reason = e.reason && (e.reason.message || e.reason);
      if (String(reason) !== 'unwind') fail('crash', String(reason));
    }
  });

  boot().catch((e) => fail('crash', e && e.message ? e.message : String(e)));
})();
