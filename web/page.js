// The page around the editor: its settings, its canvas and keys, the messages kept in the
// browser (IndexedDB, written back after every change) and their way in and out.
'use strict';

(async () => {
  const MESSAGES = '/messages';
  const canvas = document.getElementById('screen');
  const note = document.getElementById('note');
  const stored = document.getElementById('stored');

  // Settings: COM1, COM2 and the scale from the address, else from tablo.json beside the page;
  // the access code only from tablo.json, so that no link can carry it.
  let config = {};
  try {
    const reply = await fetch('tablo.json', {cache: 'no-store'});
    if (reply.ok) config = await reply.json();
  } catch (e) {
    console.error('tablo.json could not be read:', e);
  }
  const address = new URLSearchParams(location.search);
  const args = [];
  // A COM port is a Web Serial port unless it names a WebSocket bridge (ws://, wss://).
  const defaults = {com1: 'COM1', com2: 'COM2'};
  for (const name of ['com1', 'com2', 'scale']) {
    const value = address.get(name) ?? config[name] ?? defaults[name];
    if (value !== undefined && value !== null && value !== '') args.push(`--${name}=${value}`);
  }

  const page = {
    canvas,
    keys: [],  // key events waiting for the program
    wake: null,  // ends the program's wait early
    waitingForKey: false,
    keyAt: 0,  // when the last key was pressed, and the screen last shown (performance.now())
    shownAt: 0,
    audio: null,
    scale: 0,
    pendingSync: null,
    setScale(scale) {
      page.scale = scale;
      fit();
    },
    // Resolves once every change to the stored messages is in IndexedDB.
    async settled() {
      while (page.pendingSync) await page.pendingSync;
    },
  };

  page.lines = makeLines();

  // The largest whole multiple of 640 x 480 in device pixels that fits, or the one asked for.
  function fit() {
    const ratio = window.devicePixelRatio || 1;
    const room = Math.min(window.innerWidth * ratio / 640,
                          (window.innerHeight - 40) * ratio / 480);
    const times = page.scale > 0 ? page.scale : Math.max(1, Math.floor(room));
    canvas.style.width = `${640 * times / ratio}px`;
    canvas.style.height = `${480 * times / ratio}px`;
  }
  window.addEventListener('resize', fit);

  function startAudio() {
    if (!page.audio && window.AudioContext) page.audio = new AudioContext();
    if (page.audio && page.audio.state === 'suspended') page.audio.resume();
  }

  const modifiersAlone = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'CapsLock',
                                  'NumLock', 'ScrollLock', 'OS']);
  document.addEventListener('keydown', (e) => {
    // The page's own controls keep their keys.
    if (e.target instanceof Element && e.target.closest('#files')) return;
    startAudio();
    if (modifiersAlone.has(e.key)) return;
    e.preventDefault();
    page.keyAt = performance.now();
    page.keys.push({
      code: e.code, key: e.key, ctrl: e.ctrlKey, alt: e.altKey, shift: e.shiftKey,
      altgraph: e.getModifierState('AltGraph'),
    });
    if (page.wake) page.wake();
  });
  canvas.addEventListener('mousedown', () => { startAudio(); canvas.focus(); });

  // Every change to the stored messages is written to IndexedDB at once; changes made while a
  // write is on its way are written by one more.
  let syncAgain = false;
  function sync() {
    if (page.pendingSync) {
      syncAgain = true;
      return;
    }
    page.pendingSync = new Promise((resolve) => {
      FS.syncfs(false, (err) => {
        if (err) {
          console.error('the messages could not be stored in the browser:', err);
          note.textContent = 'Сообщения не удалось сохранить в браузере (см. консоль)';
        }
        resolve();
      });
    }).then(() => {
      page.pendingSync = null;
      listStored();
      if (syncAgain) {
        syncAgain = false;
        sync();
      }
    });
  }
  function watchWrites() {
    const inMessages = (path) => typeof path === 'string' && path.startsWith(MESSAGES + '/');
    const after = (name, changes) => {
      const original = FS[name];
      FS[name] = function (...args) {
        const result = original.apply(this, args);
        if (changes(...args)) sync();
        return result;
      };
    };
    // A file closed after writing, a file renamed over another, a file removed.
    after('close', (stream) => inMessages(stream.path) && (stream.flags & 3) !== 0);
    after('rename', (from, to) => inMessages(from) || inMessages(to));
    after('unlink', (path) => inMessages(path));
  }

  function messageNames() {
    return FS.readdir(MESSAGES)
      .filter((name) => name.toLowerCase().endsWith('.$$$') &&
                        FS.isFile(FS.stat(`${MESSAGES}/${name}`).mode))
      .sort((a, b) => a.localeCompare(b, 'ru'));
  }
  function listStored() {
    const chosen = stored.value;
    stored.replaceChildren(...messageNames().map((name) => new Option(name, name)));
    if (chosen) stored.value = chosen;
  }

  // The first visit finds the example messages.
  function seedExamples() {
    if (localStorage.getItem('tablo.seeded')) return;
    for (const name of FS.readdir('/data/examples')) {
      const from = `/data/examples/${name}`;
      if (FS.isFile(FS.stat(from).mode) && !FS.analyzePath(`${MESSAGES}/${name}`).exists)
        FS.writeFile(`${MESSAGES}/${name}`, FS.readFile(from));
    }
    localStorage.setItem('tablo.seeded', '1');
    sync();
  }

  document.getElementById('upload').addEventListener('change', async (e) => {
    const input = e.target;
    const file = input.files[0];
    input.value = '';
    canvas.focus();
    if (!file) return;
    if (!file.name.toLowerCase().endsWith('.$$$') || file.name.includes('/')) {
      note.textContent = `«${file.name}» — не файл сообщения (*.$$$)`;
      return;
    }
    if (file.size > 1 << 20) {
      note.textContent = `«${file.name}» слишком велик для сообщения`;
      return;
    }
    const path = `${MESSAGES}/${file.name}`;
    if (FS.analyzePath(path).exists && !confirm(`Заменить «${file.name}»?`)) return;
    FS.writeFile(path, new Uint8Array(await file.arrayBuffer()));
    sync();
    note.textContent = `«${file.name}» загружен`;
  });

  document.getElementById('download').addEventListener('click', () => {
    canvas.focus();
    const name = stored.value;
    if (!name) return;
    const blob = new Blob([FS.readFile(`${MESSAGES}/${name}`)], {type: 'application/octet-stream'});
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  });
  stored.addEventListener('focus', listStored);

  function ended(text) {
    const box = document.getElementById('ended');
    box.textContent = text;
    box.hidden = false;
    page.exitText = text;
  }

  // The stored messages are one copy in each tab, written back whole: two tabs would undo each
  // other's files. The page runs in one tab of the browser at a time; another waits a little
  // for a reload's old page to go, then says so.
  if (navigator.locks) {
    const alone = await new Promise((resolve) => {
      navigator.locks.request('tablo-messages', {signal: AbortSignal.timeout(3000)}, () => {
        resolve(true);
        return new Promise(() => {});  // held while the page is open
      }).catch(() => resolve(false));
    });
    if (!alone) {
      ended('ТАБЛО уже открыт в другой вкладке этого браузера. Закройте её и обновите страницу.');
      return;
    }
  }

  // The program's end unwinds it with emscripten's ExitStatus, which reaches the page from
  // inside the wait it ended in; the end itself is told by onExit.
  const endOfProgram = (e) => {
    const what = e.reason ?? e.error;
    if (what && what.name === 'ExitStatus') e.preventDefault();
  };
  window.addEventListener('unhandledrejection', endOfProgram);
  window.addEventListener('error', endOfProgram);

  window.Module = {
    arguments: args,
    thisProgram: 'tablo',
    page,
    preRun: [() => {
      if (config.access_code !== undefined) ENV.TABLO_ACCESS_CODE = String(config.access_code);
      FS.mkdir(MESSAGES);
      FS.mount(IDBFS, {}, MESSAGES);
      addRunDependency('messages');
      FS.syncfs(true, (err) => {
        if (err) console.error('the messages stored in the browser could not be read:', err);
        FS.chdir(MESSAGES);
        removeRunDependency('messages');
      });
    }],
    onRuntimeInitialized() {
      seedExamples();
      watchWrites();
      listStored();
      canvas.focus();
    },
    onExit(code) {
      page.exitCode = code;
      ended(`Программа завершена${code ? ` (код ${code})` : ''}. Обновите страницу, чтобы начать снова.`);
    },
    onAbort(what) {
      page.exitCode = -1;
      ended(`Сбой программы: ${what}`);
    },
  };
  const program = document.createElement('script');
  program.src = 'tablo.js';
  document.body.appendChild(program);
})();
