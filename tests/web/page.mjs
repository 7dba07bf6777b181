// The web tests' harness: the built page served from its folder on a loopback port, one
// chromium with a fresh profile, and the page's screen read and driven as a person would.
// tests/e2e/web_page.sh sets the environment: MORVANE_WEB_PAGE (the page's folder),
// MORVANE_BINARY_DIR (the headless editor), MORVANE_CORPUS_DIR (the icon corpus), MORVANE_WEB_TMP.
import puppeteer from 'puppeteer-core';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

export const shared = {
  page: process.env.MORVANE_WEB_PAGE,
  binary: process.env.MORVANE_BINARY_DIR,
  corpus: path.join(process.env.MORVANE_CORPUS_DIR ||
    path.join(process.env.MORVANE_SOURCE_DIR || '', 'tests', 'reference', 'ico-corpus'), 'files'),
  tmp: process.env.MORVANE_WEB_TMP || os.tmpdir(),
  chromium: process.env.MORVANE_CHROMIUM || 'chromium',
};

const types = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.otf': 'font/otf',
};

// Serves the page's folder as any static web server would, and counts what it sent.
export async function serve(folder) {
  const sent = {bytes: 0, files: []};
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : path.normalize(name));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    const body = fs.readFileSync(file);
    sent.bytes += body.length;
    sent.files.push(path.basename(file));
    response.writeHead(200, {'content-type': types[path.extname(file)] || 'application/octet-stream'});
    response.end(body);
  });
  await new Promise((ready) => server.listen(0, '127.0.0.1', ready));
  return {server, sent, origin: `http://127.0.0.1:${server.address().port}`};
}

export async function launch() {
  const profile = fs.mkdtempSync(path.join(shared.tmp, 'chromium-profile-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', `--user-data-dir=${profile}`];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  return puppeteer.launch({executablePath: shared.chromium, headless: true, args, userDataDir: profile});
}

const keyCodes = {Alt: 'Alt', Ctrl: 'Control', Shift: 'Shift'};

export async function startPage(screen) {
  const site = await serve(shared.page);
  const browser = await launch();
  const tab = await browser.newPage();
  const errors = [];
  tab.on('pageerror', (e) => errors.push(e.message));
  // A page that asks before it is left (the editor had changes) is a fault of the test's
  // steps: said, and left, so that the run goes on.
  tab.on('dialog', (d) => { errors.push(`the page asked: ${d.type()} ${d.message()}`); d.accept(); });
  await tab.setViewport({width: screen[0] + 40, height: screen[1] + 80, deviceScaleFactor: 1});
  const address = `${site.origin}/?screen=${screen.join('x')}`;
  const downloads = fs.mkdtempSync(path.join(shared.tmp, 'downloads-'));
  const browserCdp = await browser.target().createCDPSession();
  await browserCdp.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: downloads, eventsEnabled: false});

  const cdp = await tab.createCDPSession();
  const idle = () => tab.waitForFunction(() => Module.web && Module.web.idle(), {polling: 'raf', timeout: 10000});
  async function load(how) {
    await how();
    await tab.waitForFunction(() => Module.web && Module.web.firstPictureAt() > 0, {timeout: 10000});
    await idle();
  }
  async function origin() {
    return tab.$eval('#screen', (c) => { const r = c.getBoundingClientRect(); return [r.left, r.top]; });
  }
  async function key(name) {
    const parts = name.split('+');
    const last = parts.pop();
    for (const m of parts) await tab.keyboard.down(keyCodes[m]);
    await tab.keyboard.press(last.length === 1 ? 'Key' + last.toUpperCase() : last);
    for (const m of parts.reverse()) await tab.keyboard.up(keyCodes[m]);
  }
  const page = {
    sent: site.sent,
    errors,
    tab,
    async run(steps) {
      const [ox, oy] = await origin();
      for (const [kind, ...a] of steps) {
        if (kind === 'click') await tab.mouse.click(ox + a[0] + 0.5, oy + a[1] + 0.5);
        if (kind === 'move') await tab.mouse.move(ox + a[0] + 0.5, oy + a[1] + 0.5);
        if (kind === 'doubleclick') await tab.mouse.click(ox + a[0] + 0.5, oy + a[1] + 0.5, {count: 2});
        if (kind === 'press') await tab.mouse.down();
        if (kind === 'release') await tab.mouse.up();
        if (kind === 'key') await key(a[0]);
        if (kind === 'type') await tab.keyboard.type(a[0]);
        if (kind === 'drag') {
          await tab.mouse.move(ox + a[0][0] + 0.5, oy + a[0][1] + 0.5);
          await tab.mouse.down();
          for (const p of a.slice(1)) { await idle(); await tab.mouse.move(ox + p[0] + 0.5, oy + p[1] + 0.5); }
          await idle();
          await tab.mouse.up();
        }
        await idle();
      }
    },
    // Keys of another layout, as the browser reports them: each character's key at the
    // place of a US key (its code), typing that character.
    // With alt, Alt is held around each key.
    async typeOnLayout(text, code, alt) {
      const modifiers = alt ? 1 : 0;
      for (const key of text) {
        if (alt) await cdp.send('Input.dispatchKeyEvent', {type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', modifiers});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key, code, text: key, unmodifiedText: key, modifiers});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key, code, modifiers});
        if (alt) await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Alt', code: 'AltLeft'});
        await idle();
      }
    },
    // An input method's composition, step by step, then its committed text; with a dead key
    // first when one starts it. Returns what the page showed of the composition before the
    // commit and after it.
    async compose(steps, committed, deadKey) {
      if (deadKey) {
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: 'Dead', code: deadKey});
        await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: 'Dead', code: deadKey});
      }
      for (const text of steps) await cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
      const shown = () => tab.$eval('#keys', (k) => {
        const r = k.getBoundingClientRect(), desk = document.getElementById('desk').getBoundingClientRect();
        return getComputedStyle(k).opacity === '1' && r.width > 20
          ? {text: k.value, left: r.left - desk.left, top: r.top - desk.top, bottom: desk.bottom - r.bottom} : null;
      });
      const composing = await shown();
      const caret = await tab.evaluate(() => Module.web.caretAt());
      await cdp.send('Input.insertText', {text: committed});
      await idle();
      return {composing, caret, committed: await shown()};
    },
    // Fingers on the screen: each step is the list of points touching it then (screen
    // pixels), an empty list when the last finger is lifted, 'cancel' when the browser takes
    // the touch away, or a number of milliseconds to hold still.
    async touch(steps) {
      const [ox, oy] = await origin();
      let before = 0;
      for (const points of steps) {
        if (typeof points === 'number') { await new Promise((r) => setTimeout(r, points)); await idle(); continue; }
        if (points === 'cancel') { await cdp.send('Input.dispatchTouchEvent', {type: 'touchCancel', touchPoints: []}); before = 0; await idle(); continue; }
        const type = !points.length ? 'touchEnd' : points.length > before ? 'touchStart' : 'touchMove';
        const touchPoints = points.map(([x, y], id) => ({x: ox + x + 0.5, y: oy + y + 0.5, id}));
        await cdp.send('Input.dispatchTouchEvent', {type, touchPoints});
        before = points.length;
        await idle();
      }
    },
    // A pen's stroke with its tip, through the given points (a number among them: the
    // milliseconds it is held still there).
    async pen(steps) {
      const [ox, oy] = await origin();
      const points = steps.filter((p) => typeof p !== 'number');
      const at = ([x, y]) => ({x: ox + x + 0.5, y: oy + y + 0.5, pointerType: 'pen', button: 'left'});
      await cdp.send('Input.dispatchMouseEvent', {type: 'mouseMoved', ...at(points[0]), button: 'none'});
      await cdp.send('Input.dispatchMouseEvent', {type: 'mousePressed', ...at(points[0]), buttons: 1, clickCount: 1});
      for (const p of steps.slice(1)) {
        await idle();
        if (typeof p === 'number') await new Promise((r) => setTimeout(r, p));
        else await cdp.send('Input.dispatchMouseEvent', {type: 'mouseMoved', ...at(p), buttons: 1});
      }
      await idle();
      await cdp.send('Input.dispatchMouseEvent', {type: 'mouseReleased', ...at(points.at(-1)), buttons: 0, clickCount: 1});
      await idle();
    },
    title: () => tab.title(),
    notice: () => tab.$eval('#notice', (n) => n.textContent),
    reload: () => load(() => tab.reload()),
    async screenPixel(x, y) {
      return tab.evaluate((x, y) => {
        const d = document.getElementById('screen').getContext('2d').getImageData(x, y, 1, 1).data;
        return [d[0], d[1], d[2]];
      }, x, y);
    },
    // 'same', or where and how the canvas differs from the picture.
    async compareScreen(png) {
      return tab.evaluate(async (data) => {
        const picture = await createImageBitmap(new Blob([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], {type: 'image/png'}));
        const canvas = document.getElementById('screen');
        if (picture.width !== canvas.width || picture.height !== canvas.height)
          return `sizes differ: ${canvas.width}x${canvas.height} against ${picture.width}x${picture.height}`;
        const other = new OffscreenCanvas(picture.width, picture.height).getContext('2d');
        other.drawImage(picture, 0, 0);
        const want = other.getImageData(0, 0, picture.width, picture.height).data;
        const got = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        let count = 0, first = '';
        for (let i = 0; i < got.length; i += 4) {
          if (got[i] === want[i] && got[i + 1] === want[i + 1] && got[i + 2] === want[i + 2]) continue;
          if (!count++) first = `(${(i / 4) % canvas.width}, ${Math.floor(i / 4 / canvas.width)})`;
        }
        return count ? `${count} pixels differ, the first at ${first}` : 'same';
      }, png.toString('base64'));
    },
    async driveFile(name) {
      const bytes = await tab.evaluate((name) => {
        try { return Array.from(FS.readFile('/drive/' + name)); } catch (e) { return null; }
      }, name);
      return bytes && Buffer.from(bytes);
    },
    // The files are given to the page's file input as the browser's chooser gives them;
    // then the button must open that chooser (answered with Cancel).
    async chooseFiles(files) {
      const names = files.map((f) => path.basename(f));
      await (await tab.$('#chooser')).uploadFile(...files);
      await tab.waitForFunction((names) => names.every((n) => FS.analyzePath('/drive/' + n).exists), {}, names)
        .catch(async (err) => { throw new Error(`${err.message}; the page says "${await page.notice()}"; errors: ${errors.join('; ')}`); });
      await idle();
      const [chooser] = await Promise.all([tab.waitForFileChooser(), tab.click('#open')]);
      await chooser.cancel();
    },
    async dropFiles(files) {
      await tab.evaluate(async (files) => {
        const transfer = new DataTransfer();
        for (const [name, data] of files) transfer.items.add(new File([Uint8Array.from(atob(data), (c) => c.charCodeAt(0))], name));
        document.getElementById('notice').textContent = '';
        document.getElementById('desk').dispatchEvent(new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
      }, files.map(([name, data]) => [name, data.toString('base64')]));
      await tab.waitForFunction(() => document.getElementById('notice').textContent !== '');
      await idle();
    },
    async download() {
      await tab.click('#download');
      for (let i = 0; i < 100; ++i) {
        const done = fs.readdirSync(downloads).filter((f) => !f.endsWith('.crdownload'));
        if (done.length) return path.join(downloads, done[0]);
        await new Promise((r) => setTimeout(r, 50));
      }
      throw new Error('nothing was downloaded');
    },
    async allowClipboard() {
      await browser.defaultBrowserContext().overridePermissions(site.origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    },
    clipboardText: () => tab.evaluate(() => navigator.clipboard.readText()),
    async putClipboardText(text) {
      await tab.evaluate(async (text) => {
        await navigator.clipboard.writeText(text);
        window.dispatchEvent(new FocusEvent('focus'));  // back from the program that copied
      }, text);
      await idle();
    },
    async clipboardPicture() {
      return tab.evaluate(async () => {
        for (const item of await navigator.clipboard.read()) {
          if (!item.types.includes('image/png')) continue;
          const bitmap = await createImageBitmap(await item.getType('image/png'));
          return {width: bitmap.width, height: bitmap.height};
        }
        return {width: 0, height: 0};
      });
    },
    async putClipboardPicture(width, height, colour) {
      await tab.evaluate(async (width, height, colour) => {
        const c = new OffscreenCanvas(width, height), g = c.getContext('2d');
        g.fillStyle = colour;
        g.fillRect(0, 0, width, height);
        await navigator.clipboard.write([new ClipboardItem({'image/png': await c.convertToBlob({type: 'image/png'})})]);
        // As the person comes back to the page from the program that copied.
        window.dispatchEvent(new FocusEvent('focus'));
      }, width, height, colour);
      await idle();
    },
    async close() {
      await browser.close();
      site.server.close();
    },
  };
  await load(() => tab.goto(address));
  return page;
}
