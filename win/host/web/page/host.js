// The page's side of the web host (win/host/web): the canvas that shows the screen, the
// pointer and the keyboard turned into host input, CSS cursors, the Clipboard API, the
// drive in IndexedDB, and the page's own controls ("Open from this computer", "Download").
// Runs before the program (Emscripten's pre-js), in the scope of its runtime.

Module.web = (function () {
  'use strict';
  const canvas = document.getElementById('screen');
  const desk = document.getElementById('desk');
  const keys = document.getElementById('keys');
  const notice = document.getElementById('notice');
  const context = canvas.getContext('2d', {alpha: false});
  const queue = [];
  let wake = null;
  let frame = null;  // the ImageData over the program's screen buffer
  let presentedAt = 0, shownAt = 0;
  const fixed = /^(\d+)x(\d+)$/.exec(new URLSearchParams(location.search).get('screen') || '');

  // ---- The screen: whole-number scaling to the device pixel ratio, crisp -----------------

  function scale() { return Math.max(1, Math.floor(window.devicePixelRatio || 1)); }
  function screenSize() {
    if (fixed) return [Math.min(+fixed[1], 4096) || 1, Math.min(+fixed[2], 4096) || 1];
    const ratio = window.devicePixelRatio || 1;
    return [Math.max(1, Math.floor(desk.clientWidth * ratio / scale())),
            Math.max(1, Math.floor(desk.clientHeight * ratio / scale()))];
  }
  function fitCanvas(width, height) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      frame = null;
    }
    const ratio = window.devicePixelRatio || 1;
    canvas.style.width = (width * scale() / ratio) + 'px';
    canvas.style.height = (height * scale() / ratio) + 'px';
  }
  function show(pixels, width, height, left, top, right, bottom) {
    fitCanvas(width, height);
    if (!frame || frame.data.buffer !== HEAPU8.buffer || frame.pointer !== pixels) {
      frame = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4), width, height);
      frame.pointer = pixels;
    }
    context.putImageData(frame, 0, 0, left, top, right - left, bottom - top);
    shownAt = performance.now();
  }
  function presented() {
    if (presentedAt) return;
    presentedAt = performance.now();
    setTimeout(restoreDesktopPicture, 0);
  }
  window.addEventListener('resize', function () {
    const [width, height] = screenSize();
    push([6, width, height]);
  });

  // ---- Input ------------------------------------------------------------------------------

  function modifiers(e) {
    if (e.getModifierState && e.getModifierState('AltGraph')) return 2 | 4 | (e.shiftKey ? 1 : 0);
    return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0);
  }
  function push(record) {
    while (record.length < 10) record.push(0);
    queue.push(record);
    if (wake) { const w = wake; wake = null; w(1); }
  }
  function take(fields, count) {
    const record = queue.shift();
    if (!record) return 0;
    for (let i = 0; i < count; ++i) HEAP32[(fields >> 2) + i] = record[i] | 0;
    return 1;
  }
  function wait(timeoutMs, wakeUp) {
    let timer = null;
    if (timeoutMs >= 0) timer = setTimeout(function () { wake = null; wakeUp(0); }, timeoutMs);
    wake = function (v) { if (timer !== null) clearTimeout(timer); wakeUp(v); };
  }

  // DOM buttons 0, 1, 2 are left, middle, right; the host's are 1, 2, 3, held as bit (n - 1).
  const hostButton = [1, 2, 3];
  function heldButtons(e) { return (e.buttons & 1) | (e.buttons & 4 ? 2 : 0) | (e.buttons & 2 ? 4 : 0); }
  function at(e) {
    const r = canvas.getBoundingClientRect();
    return [Math.floor((e.clientX - r.left) * canvas.width / r.width),
            Math.floor((e.clientY - r.top) * canvas.height / r.height)];
  }
  function now(e) { return Math.floor(e && e.timeStamp ? e.timeStamp : performance.now()) >>> 0; }
  function pointer(kind, e) {
    const [x, y] = at(e);
    push([kind, x, y, kind === 1 ? 0 : hostButton[e.button] || 1, 0, 0, modifiers(e), heldButtons(e), now(e)]);
  }

  // A finger or a pen tip as Windows takes them: held still for half a second it is the right
  // button, pressed then where it touched and let go when it is lifted (so it can also paint
  // in the right colour); moved or lifted sooner it is the left button, pressed where it
  // touched. Until then nothing is pressed.
  const holdMs = 500, holdSlop = 8;  // CSS pixels the contact may wander and still be held
  let touching = null;  // {id, x, y, clientX, clientY, modifiers, button (0 while undecided), timer, last}
  function touchPress(t, button, time) {
    t.button = button;
    clearTimeout(t.timer);
    push([1, t.x, t.y, 0, 0, 0, t.modifiers, 0, time]);  // the pointer comes there, as a mouse would
    push([2, t.x, t.y, button, 0, 0, t.modifiers, button === 3 ? 4 : 1, time]);
  }
  function touchStart(e) {
    if (touching) clearTimeout(touching.timer);  // one the browser never ended
    const [x, y] = at(e);
    touching = {id: e.pointerId, x, y, clientX: e.clientX, clientY: e.clientY, modifiers: modifiers(e), button: 0, last: [x, y]};
    const t = touching;
    t.timer = setTimeout(function () { if (touching === t && !t.button) touchPress(t, 3, now()); }, holdMs);
  }
  function touchMove(e) {
    const t = touching;
    if (!t.button && Math.hypot(e.clientX - t.clientX, e.clientY - t.clientY) <= holdSlop) return;
    if (!t.button) touchPress(t, 1, now(e));
    const [x, y] = t.last = at(e);
    push([1, x, y, 0, 0, 0, modifiers(e), t.button === 3 ? 4 : 1, now(e)]);
  }
  function touchEnd(e, cancelled) {
    const t = touching;
    touching = null;
    if (!t.button && cancelled) { clearTimeout(t.timer); return; }
    if (!t.button) touchPress(t, 1, now(e));
    const [x, y] = cancelled ? t.last : at(e);  // a cancelled contact says no place: its last
    push([3, x, y, t.button, 0, 0, modifiers(e), 0, now(e)]);
  }
  function held(e) { return touching && touching.id === e.pointerId; }

  // A mouse, a pen or a finger: the first finger on the screen is the pointer (a second one,
  // as in a pinch, is not another press).
  canvas.addEventListener('pointerdown', function (e) {
    if (!e.isPrimary) return;
    canvas.setPointerCapture(e.pointerId);
    const contact = e.pointerType === 'touch' || e.pointerType === 'pen';
    // A touch while a field has the focus brings back an on-screen keyboard put away meanwhile.
    if (contact && caretAt) keys.blur();
    keys.focus({preventScroll: true});
    if (contact && e.button === 0) touchStart(e);
    else pointer(2, e);
    e.preventDefault();
  });
  // A second button pressed or let go while another is held comes as a move (a chord).
  const domBit = [1, 4, 2];
  canvas.addEventListener('pointermove', function (e) {
    if (!e.isPrimary) return;
    if (held(e)) touchMove(e);
    else if (e.button >= 0 && domBit[e.button]) pointer(e.buttons & domBit[e.button] ? 2 : 3, e);
    else pointer(1, e);
  });
  canvas.addEventListener('pointerup', function (e) {
    if (!e.isPrimary) return;
    if (held(e)) touchEnd(e, false);
    else pointer(3, e);
  });
  // The browser took the pointer away (a touch became a gesture): the button is let go, and
  // a touch not yet taken as a press presses nothing.
  canvas.addEventListener('pointercancel', function (e) {
    if (!e.isPrimary) return;
    if (held(e)) touchEnd(e, true);
    else pointer(3, e);
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // KeyboardEvent.code (the key's place, whatever the layout) to the Windows virtual key.
  const vkOfCode = {
    Enter: 0x0D, NumpadEnter: 0x0D, Escape: 0x1B, Tab: 0x09, Space: 0x20, Backspace: 0x08,
    Delete: 0x2E, Insert: 0x2D, Home: 0x24, End: 0x23, PageUp: 0x21, PageDown: 0x22,
    ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28,
    ShiftLeft: 0x10, ShiftRight: 0x10, ControlLeft: 0x11, ControlRight: 0x11, AltLeft: 0x12, AltRight: 0x12,
    Minus: 0xBD, Equal: 0xBB, BracketLeft: 0xDB, BracketRight: 0xDD, Backslash: 0xDC, Semicolon: 0xBA,
    Quote: 0xDE, Comma: 0xBC, Period: 0xBE, Slash: 0xBF, Backquote: 0xC0, IntlBackslash: 0xE2,
    NumpadMultiply: 0x6A, NumpadAdd: 0x6B, NumpadSubtract: 0x6D, NumpadDecimal: 0x6E, NumpadDivide: 0x6F,
    CapsLock: 0x14, NumLock: 0x90, ScrollLock: 0x91, Pause: 0x13, ContextMenu: 0x5D, PrintScreen: 0x2C,
  };
  for (let i = 0; i < 26; ++i) vkOfCode['Key' + String.fromCharCode(65 + i)] = 65 + i;
  for (let i = 0; i < 10; ++i) { vkOfCode['Digit' + i] = 0x30 + i; vkOfCode['Numpad' + i] = 0x60 + i; }
  for (let i = 1; i <= 12; ++i) vkOfCode['F' + i] = 0x6F + i;

  // The characters of Windows-1252 above ASCII that are not Latin-1's.
  const cp1252 = '\u20ac\u201a\u0192\u201e\u2026\u2020\u2021\u02c6\u2030\u0160\u2039\u0152\u017d' +
    '\u2018\u2019\u201c\u201d\u2022\u2013\u2014\u02dc\u2122\u0161\u203a\u0153\u017e\u0178';
  function inCp1252(c) { return c < 0x80 || (c >= 0xa0 && c <= 0xff) || cp1252.includes(String.fromCodePoint(c)); }
  function typed(e, vk) {
    const m = modifiers(e);
    const named = {0x08: 8, 0x09: 9, 0x0D: 13, 0x1B: 27};
    if (named[vk] !== undefined) return (m & 2) && !(m & 4) ? 0 : named[vk];
    if ((m & 2) && !(m & 4)) return vk >= 0x41 && vk <= 0x5A ? vk & 0x1f : 0;
    const c = e.key && [...e.key].length === 1 ? e.key.codePointAt(0) : 0;
    // Alt with a letter of a non-Latin layout still chooses the menu item of its key.
    const latin = (vk >= 0x41 && vk <= 0x5A) || (vk >= 0x30 && vk <= 0x39);
    if ((m & 6) === 4 && latin && (!c || !inCp1252(c))) return vk <= 0x39 ? vk : vk + 0x20;
    return c;
  }
  function key(kind, e) {
    const vk = vkOfCode[e.code] || 0;
    if (!vk) return false;  // a dead key or an input method: its text comes as input below
    push([kind, 0, 0, 0, vk, kind === 4 ? typed(e, vk) : 0, modifiers(e), 0, now(e), 1]);
    return true;
  }
  keys.addEventListener('keydown', function (e) {
    if (e.isComposing || e.key === 'Dead' || e.key === 'Process') return;
    if (key(4, e)) e.preventDefault();
  });
  keys.addEventListener('keyup', function (e) { if (key(5, e)) e.preventDefault(); });
  // Text that no single key typed (composed after a dead key, or by an input method), typed
  // once it is committed: what a composition shows meanwhile is the input method's own.
  // The composition shows while it lasts (index.html), the input method's lists beside it.
  function typeText() {
    keys.classList.remove('composing');
    placeComposition();
    for (const c of keys.value) { push([4, 0, 0, 0, 0, c.codePointAt(0), 0, 0, now()]); push([5, 0, 0, 0, 0, 0, 0, 0, now()]); }
    keys.value = '';
  }
  keys.addEventListener('compositionstart', function () { keys.classList.add('composing'); placeComposition(); });
  keys.addEventListener('input', function (e) { if (!e.isComposing) typeText(); });
  keys.addEventListener('compositionend', typeText);
  window.addEventListener('focus', function () { push([7]); push([9]); });

  // The caret of the program's text field with the focus (screen pixels), or null. An
  // on-screen keyboard comes up only while there is one: the field's mode says so, and a
  // change while it has the focus is taken by focusing it again, within the same input.
  let caretAt = null;
  function caret(shown, left, top, right, bottom) {
    caretAt = shown ? {left, top, right, bottom} : null;
    queueMicrotask(keyboardFollowsCaret);
  }
  function keyboardFollowsCaret() {
    const mode = caretAt ? 'text' : 'none';
    if (keys.inputMode !== mode) {
      keys.inputMode = mode;
      if (document.activeElement === keys && !keys.classList.contains('composing')) {
        keys.blur();
        keys.focus({preventScroll: true});
      }
    }
    placeComposition();
  }
  // What an input method composes shows just below the caret, inside the desktop; with no
  // caret, at the desktop's bottom left.
  function placeComposition() {
    const style = keys.style;
    if (!caretAt || !keys.classList.contains('composing')) { style.left = style.top = style.bottom = ''; return; }
    const r = canvas.getBoundingClientRect(), d = desk.getBoundingClientRect();
    const across = r.width / canvas.width, down = r.height / canvas.height;
    const left = r.left - d.left + caretAt.left * across, top = r.top - d.top + caretAt.bottom * down + 2;
    style.left = Math.max(0, Math.min(left, d.width - keys.offsetWidth)) + 'px';
    style.top = Math.max(0, Math.min(top, d.height - keys.offsetHeight)) + 'px';
    style.bottom = 'auto';
  }
  window.addEventListener('blur', function () { push([8]); });

  // ---- Cursors ----------------------------------------------------------------------------

  const cursors = {};
  function cursor(id, rgba, width, height, hotX, hotY) {
    if (!id) { canvas.style.cursor = 'none'; return; }
    if (rgba) {
      const c = document.createElement('canvas');
      c.width = width; c.height = height;
      const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice();
      c.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
      cursors[id] = 'url(' + c.toDataURL('image/png') + ') ' + hotX + ' ' + hotY + ', default';
    }
    canvas.style.cursor = cursors[id] || 'default';
  }

  // ---- The clipboard: pictures as image/png, text as plain text ----------------------------

  let copying = Promise.resolve();  // the last copy, until the browser has taken it
  function say(text) { notice.textContent = text; }
  function copyImage(rgba, width, height) {
    const c = document.createElement('canvas');
    c.width = width; c.height = height;
    const pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4).slice();
    c.getContext('2d').putImageData(new ImageData(pixels, width, height), 0, 0);
    const png = new Promise(function (resolve) { c.toBlob(resolve, 'image/png'); });
    if (!navigator.clipboard || !window.ClipboardItem) { say('This browser gives no clipboard to pages.'); return; }
    copying = navigator.clipboard.write([new ClipboardItem({'image/png': png})]).then(
      function () { say(''); },
      function (err) { say('The browser refused to copy the picture: ' + err.message); });
  }
  function copyText(text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) { say('This browser gives no clipboard to pages.'); return; }
    copying = navigator.clipboard.writeText(text).then(
      function () { say(''); },
      function (err) { say('The browser refused to copy the text: ' + err.message); });
  }
  // The text as a UTF-8 string in the program's memory (which it frees), or 0 for none.
  async function pasteText() {
    try {
      if (!navigator.clipboard || !navigator.clipboard.readText) throw new Error('no clipboard');
      const text = await navigator.clipboard.readText();
      say('');
      if (!text) return 0;
      const size = lengthBytesUTF8(text) + 1, out = _malloc(size);
      if (out) stringToUTF8(text, out, size);
      return out;
    } catch (err) {
      say('The browser refused to read the clipboard: ' + err.message);
      return 0;
    }
  }
  async function pasteImage(maxPixels, widthOut, heightOut) {
    try {
      if (!navigator.clipboard || !navigator.clipboard.read) throw new Error('no clipboard');
      for (const item of await navigator.clipboard.read()) {
        if (!item.types.includes('image/png')) continue;
        const bitmap = await createImageBitmap(await item.getType('image/png'));
        const width = bitmap.width, height = bitmap.height;
        if (!width || !height || width * height > maxPixels) return 0;
        const c = document.createElement('canvas');
        c.width = width; c.height = height;
        const g = c.getContext('2d');
        g.fillStyle = '#ffffff';  // translucent parts as on a white page
        g.fillRect(0, 0, width, height);
        g.drawImage(bitmap, 0, 0);
        const data = g.getImageData(0, 0, width, height).data;
        const out = _malloc(data.length);
        if (!out) return 0;
        HEAPU8.set(data, out);
        HEAP32[widthOut >> 2] = width;
        HEAP32[heightOut >> 2] = height;
        say('');
        return out;
      }
      return 0;
    } catch (err) {
      say('The browser refused to read the clipboard: ' + err.message);
      return 0;
    }
  }

  // ---- The drive: IndexedDB, each change written through as it is made ----------------------
  // Emscripten's IndexedDB file system loads the drive before the program starts; after that
  // every file closed after writing, renamed or removed on it is stored at once, in that file
  // system's own records, so that nothing waits for a later sync that a closing page may
  // never run.

  const driveStore = 'FILE_DATA';
  let closing = false;
  let lastSaved = '';
  function onDrive(path) { return typeof path === 'string' && path.startsWith('/drive/'); }
  function isIcon(path) { return /\.ico$/i.test(path); }
  function saved(path) {
    if (onDrive(path) && isIcon(path)) { lastSaved = path; download.disabled = false; }
  }
  // What changes while the page closes goes to the page's local storage as well: a closing
  // page's IndexedDB writes may be dropped, its local storage is kept. The next start puts it
  // back onto the drive.
  const closingKey = 'morvane-drive:';
  function keepWhileClosing(put, remove) {
    try {
      for (const path of remove || []) localStorage.setItem(closingKey + path, '');
      for (const path of put || []) {
        const bytes = FS.readFile(path);
        let text = '';
        for (let i = 0; i < bytes.length; ++i) text += String.fromCharCode(bytes[i]);
        localStorage.setItem(closingKey + path, 'file:' + btoa(text));
      }
    } catch (err) { /* no room: the IndexedDB write may still be kept */ }
  }
  function restoreKeptWhileClosing() {
    const kept = [];
    for (let i = 0; i < localStorage.length; ++i)
      if (localStorage.key(i).startsWith(closingKey)) kept.push(localStorage.key(i));
    for (const key of kept) {
      const path = key.slice(closingKey.length), value = localStorage.getItem(key);
      try {
        if (!onDrive(path)) continue;
        if (value.startsWith('file:')) FS.writeFile(path, Uint8Array.from(atob(value.slice(5)), (c) => c.charCodeAt(0)));
        else if (FS.analyzePath(path).exists) FS.unlink(path);
      } catch (err) { say('A file kept when the page closed could not be put back: ' + path); }
      localStorage.removeItem(key);
    }
  }
  function store(put, remove) {
    if (closing) keepWhileClosing(put, remove);
    const db = IDBFS.dbs['/drive'];
    if (!db) return;
    try {
      const records = db.transaction([driveStore], 'readwrite');
      records.onerror = function () { say('The browser did not keep the drive: ' + records.error); };
      const files = records.objectStore(driveStore);
      for (const path of remove || []) files.delete(path);
      for (const path of put || []) {
        IDBFS.loadLocalEntry(path, function (err, entry) { if (!err) files.put(entry, path); });
      }
    } catch (err) {
      say('The browser did not keep the drive: ' + err.message);
    }
  }
  function watchDrive() {
    const close = FS.close, rename = FS.rename, unlink = FS.unlink, rmdir = FS.rmdir, mkdir = FS.mkdir;
    FS.close = function (stream) {
      const path = stream && stream.path, written = stream && (stream.flags & 3) !== 0;
      const r = close.apply(this, arguments);
      if (written && onDrive(path)) { saved(path); store([path]); }
      return r;
    };
    FS.rename = function (from, to) {
      const r = rename.apply(this, arguments);
      if (onDrive(to)) { saved(to); store([to], [from]); }
      return r;
    };
    FS.unlink = function (path) { const r = unlink.apply(this, arguments); if (onDrive(path)) store([], [path]); return r; };
    FS.rmdir = function (path) { const r = rmdir.apply(this, arguments); if (onDrive(path)) store([], [path]); return r; };
    FS.mkdir = function (path) { const r = mkdir.apply(this, arguments); if (onDrive(path)) store([path]); return r; };
  }
  // Mounted while the program compiles (preInit), not after it (preRun), in the database the
  // page opened as it started (index.html; the file system opens its own if that failed):
  // the browser reads the drive's records meanwhile.
  Module.preInit = (Module.preInit || []).concat(function () {
    FS.mkdir('/drive');
    FS.mount(IDBFS, {}, '/drive');
    addRunDependency('drive');
    (Module.driveOpening || Promise.resolve(null)).then(function (db) {
      if (db && db.version === IDBFS.DB_VERSION && db.objectStoreNames.contains(IDBFS.DB_STORE_NAME)) IDBFS.dbs['/drive'] = db;
      else if (db) db.close();
      FS.syncfs(true, function (err) {
        if (err) say('The browser keeps no files for this page: ' + err);
        watchDrive();
        restoreKeptWhileClosing();
        removeRunDependency('drive');
      });
    });
  });
  // A page that goes away closes the editor's window as a desktop that shuts down would
  // (its placement is then kept); the program runs that before the page is gone.
  // beforeunload, while the page still runs: its stores then reach the browser's disk.
  // When the editor asks first (its image has changes), the browser asks whether to leave,
  // and a person who stays answers the editor's question.
  function pageCloses(e) {
    if (!closing) { closing = true; push([10]); }
    if (hasEnded || e.type !== 'beforeunload') return;
    closing = false;
    e.preventDefault();
    e.returnValue = '';
  }
  window.addEventListener('beforeunload', pageCloses);
  window.addEventListener('pagehide', pageCloses);

  // ---- Open from this computer, Download --------------------------------------------------------

  const chooser = document.getElementById('chooser');
  const open = document.getElementById('open');
  const download = document.getElementById('download');
  const dropped = [];  // the lists of files copied onto the drive, for the program to open
  function takeDropped() {
    const files = dropped.shift();
    if (!files) return 0;
    const text = files.join('\n'), size = lengthBytesUTF8(text) + 1, out = _malloc(size);
    if (out) stringToUTF8(text, out, size);
    return out;
  }
  function driveName(name) {
    const base = String(name).split(/[\\/]/).pop().replace(/[\u0000-\u001f]/g, '');
    return base && base !== '.' && base !== '..' ? base : 'icon.ico';
  }
  async function copyOntoDrive(files) {
    const icons = [...files].filter(function (f) { return isIcon(f.name); });
    if (!icons.length) { say('Only .ico files can be opened.'); return; }
    const names = [];
    for (const f of icons) {
      const name = driveName(f.name);
      try {
        FS.writeFile('/drive/' + name, new Uint8Array(await f.arrayBuffer()));
      } catch (err) {
        say('The file ' + f.name + ' could not be copied onto the drive: ' + (err.message || err));
        return;
      }
      names.push(name);
    }
    say('On the drive: ' + names.join(', ') + '.');
    dropped.push(names.map(function (n) { return '/drive/' + n; }));
    push([11]);
    keys.focus({preventScroll: true});
  }
  open.addEventListener('click', function () { chooser.click(); });
  chooser.addEventListener('change', function () { copyOntoDrive(chooser.files); chooser.value = ''; });
  desk.addEventListener('dragover', function (e) { e.preventDefault(); });
  desk.addEventListener('drop', function (e) { e.preventDefault(); copyOntoDrive(e.dataTransfer.files); });
  download.addEventListener('click', function () {
    let bytes;
    try { bytes = FS.readFile(lastSaved); } catch (err) { say('The file ' + lastSaved + ' is no longer on the drive.'); return; }
    const a = document.createElement('a');
    a.href = URL.createObjectURL(new Blob([bytes], {type: 'image/x-icon'}));
    a.download = lastSaved.split('/').pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 1000);
    keys.focus({preventScroll: true});
  });

  // ---- The supplement's face, fetched at the first character the bitmap faces lack ---------

  // Put where GDI looks for it (the path Debian's fonts-unifont gives it), then the program
  // draws every window again. Until then, and if it never comes, such characters show the
  // faces' default glyph.
  const supplementPath = '/usr/share/fonts/opentype/unifont/unifont.otf';
  let supplement = 'absent';  // then 'loading', 'loaded' or 'failed'
  function fetchSupplement() {
    if (supplement !== 'absent') return;
    supplement = 'loading';
    fetch('unifont.otf').then(function (r) {
      if (!r.ok) throw new Error('the server answered ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then(function (bytes) {
      FS.mkdirTree(supplementPath.replace(/\/[^/]*$/, ''));
      FS.writeFile(supplementPath, new Uint8Array(bytes));
      supplement = 'loaded';
      push([12]);
    }).catch(function (err) {
      supplement = 'failed';
      say('The page could not load the font for names outside Windows-1252 (unifont.otf): ' + (err.message || err));
    });
  }

  // ---- The desktop's picture, chosen by the user and kept for the next visits ---------------

  const desktopKey = 'morvane-desktop-picture';
  const desktopChooser = document.getElementById('desktop-chooser');
  async function showDesktopPicture(blob) {
    const bitmap = await createImageBitmap(blob);
    const width = Math.min(bitmap.width, 4096), height = Math.min(bitmap.height, 4096);
    const c = document.createElement('canvas');
    c.width = width; c.height = height;
    c.getContext('2d').drawImage(bitmap, 0, 0);
    const data = c.getContext('2d').getImageData(0, 0, width, height).data;
    const pixels = _malloc(data.length);
    if (!pixels) { say('There is no memory for the desktop picture.'); return; }
    HEAPU8.set(data, pixels);
    Module._WebSetDesktop(0x008080, pixels, width, height);
    _free(pixels);
  }
  document.getElementById('desktop').addEventListener('click', function () { desktopChooser.click(); });
  desktopChooser.addEventListener('change', async function () {
    const file = desktopChooser.files[0];
    desktopChooser.value = '';
    keys.focus({preventScroll: true});
    if (!file) return;
    try {
      await showDesktopPicture(file);
      const reader = new FileReader();
      reader.onload = function () {
        try { localStorage.setItem(desktopKey, reader.result); } catch (err) { say('The picture is too large to be kept for the next visit.'); }
      };
      reader.readAsDataURL(file);
    } catch (err) {
      say('That picture cannot be shown: ' + err.message);
    }
  });
  function restoreDesktopPicture() {
    const kept = localStorage.getItem(desktopKey);
    if (kept) fetch(kept).then(function (r) { return r.blob(); }).then(showDesktopPicture).catch(function () {
      localStorage.removeItem(desktopKey);
    });
  }

  // ---- The rest ---------------------------------------------------------------------------

  let audio = null;
  function beep() {
    try {
      audio = audio || new AudioContext();
      const tone = audio.createOscillator(), level = audio.createGain();
      tone.type = 'square'; tone.frequency.value = 880; level.gain.value = 0.05;
      tone.connect(level).connect(audio.destination);
      tone.start(); tone.stop(audio.currentTime + 0.1);
    } catch (err) { /* no sound on this page */ }
  }
  let hasEnded = false;
  function ended(status) {
    hasEnded = true;
    document.getElementById('ended').hidden = false;
    canvas.style.cursor = 'default';
  }

  keys.focus({preventScroll: true});
  return {
    show, presented, take, wait, takeDropped, cursor, caret, copyImage, pasteImage, copyText, pasteText, beep, ended, fetchSupplement,
    screenWidth: function () { return screenSize()[0]; },
    screenHeight: function () { return screenSize()[1]; },
    firstPictureAt: function () { return presentedAt; },
    shownAt: function () { return shownAt; },
    copying: function () { return copying; },
    // Waiting for input with none left: what a test waits for between its steps.
    idle: function () { return wake !== null && queue.length === 0; },
    lastSaved: function () { return lastSaved; },
    caretAt: function () { return caretAt; },
    supplement: function () { return supplement; },
  };
})();
