// The web page end to end, in Debian's chromium driven by puppeteer-core: the same input
// is given to the page and, as a session script, to the editor on the headless host, and
// what they show and save must be the same, pixel for pixel and byte for byte. Then what
// only the page has: its drive kept over a reload, Open from this computer, Download, the
// browser's clipboard. Run by tests/e2e/web_page.sh, which says where everything is.
import {test, before, after} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {execFileSync} from 'node:child_process';
import {startPage, shared} from './page.mjs';

const SCREEN = [640, 480];
// Screen positions of the editor's controls at its first placement on that screen.
const TOOL = {line: [117, 70], pencil: [152, 70], rectangle: [292, 70], fill: [152, 105], select: [187, 105], capture: [257, 105]};
const COLOUR = {black: [46, 145], red: [77, 273], blue: [46, 337], white: [77, 369]};
const cell = (i, j) => [105 + 8 * i, 134 + 8 * j];  // the middle of cell (i, j) of the edit grid

// What a person does, one step a line, in the words of the session scripts.
const strokes = [
  ['click', ...TOOL.capture], ['move', 60, 296], ['move', 64, 300], ['key', 'Enter'],  // over the colour buttons
  ['click', ...TOOL.pencil],
  ['drag', cell(2, 2), cell(10, 2), cell(10, 9)],
  ['click', ...COLOUR.red],
  ['click', ...TOOL.rectangle],
  ['drag', cell(4, 14), cell(20, 24)],
  ['click', ...COLOUR.blue],
  ['click', ...TOOL.fill],
  ['click', ...cell(10, 18)],
  ['click', ...TOOL.pencil],
  ['drag', cell(25, 3), cell(25, 12)],
  ['key', 'Alt+Backspace'],  // Undo takes the last stroke back
];
const saveAs = [['key', 'Alt+F'], ['key', 'A'], ['type', 'stroke'], ['key', 'Enter']];
const helpIndex = [['key', 'Alt+H'], ['key', 'I']];

function sessionLines(steps) {
  const lines = [];
  for (const [kind, ...a] of steps) {
    if (kind === 'click') lines.push(`click ${a[0]} ${a[1]}`);
    if (kind === 'move') lines.push(`move ${a[0]} ${a[1]}`);
    if (kind === 'press' || kind === 'release') lines.push(kind);
    if (kind === 'key') lines.push(`key ${a[0]}`);
    if (kind === 'type') lines.push(`type "${a[0]}"`);
    if (kind === 'shot') lines.push(`screenshot "${a[0]}"`);
    if (kind === 'drag') {
      lines.push(`move ${a[0][0]} ${a[0][1]}`, 'press');
      for (const p of a.slice(1)) lines.push(`move ${p[0]} ${p[1]}`);
      lines.push('release');
    }
  }
  return lines;
}

// The headless editor given the same steps: its screenshots and files, in a folder of its own
// (with home, that folder is its home drive too, as the page's drive is both).
function headless(name, steps, home) {
  const dir = fs.mkdtempSync(path.join(shared.tmp, name + '-'));
  const script = ['desktop fill 008080', ...sessionLines(steps)].join('\n') + '\n';
  fs.writeFileSync(path.join(dir, 'steps.session'), script);
  fs.copyFileSync(path.join(shared.binary, 'morvanik.hlp'), path.join(dir, 'morvanik.hlp'));
  fs.copyFileSync(path.join(shared.binary, 'morvane'), path.join(dir, 'morvane'));
  fs.chmodSync(path.join(dir, 'morvane'), 0o755);
  execFileSync(path.join(dir, 'morvane'), ['--screen', SCREEN.join('x'), '--session', 'steps.session'], {cwd: dir, stdio: 'pipe', env: home ? {...process.env, HOME: dir} : process.env});
  return dir;
}

let page;
before(async () => { page = await startPage(SCREEN); });
after(async () => { await page.close(); });

test('the editor starts on the page and shows its window', async () => {
  assert.ok(await page.tab.evaluate(() => Module.web.firstPictureAt() > 0));
  assert.equal(await page.title(), 'Morvane');
  assert.deepEqual(await page.screenPixel(300, 18), [0, 0, 128]);  // the active caption
  assert.deepEqual(await page.screenPixel(2, 470), [0, 128, 128]);  // the desktop
  assert.deepEqual(page.errors, []);
});

test('a drag by the caption shows the tracking frame as on the headless host, and Escape leaves the window where it was', async () => {
  const caption = await page.screenPixel(300, 18), under = await page.screenPixel(101, 300);
  const drag = [['move', 300, 18], ['press'], ['move', 340, 48], ['move', 380, 78]];
  await page.run(drag);
  const dir = headless('drag', [...drag, ['shot', 'drag.png']]);
  assert.equal(await page.compareScreen(fs.readFileSync(path.join(dir, 'drag.png'))), 'same');
  const edge = [];
  for (let x = 100; x < 104; ++x) edge.push((await page.screenPixel(x, 300)).join());
  assert.deepEqual(edge, ['0,0,0', '255,255,255', '0,0,0', '255,255,255'], 'the frame\'s left edge');
  await page.run([['key', 'Escape'], ['release']]);
  assert.deepEqual(await page.screenPixel(101, 300), under, 'the frame is gone');
  assert.deepEqual(await page.screenPixel(300, 18), caption);
});

test('strokes, a figure, a fill, a screen capture and Undo show as on the headless host, and Save As writes the same 766 bytes', async () => {
  await page.run([...strokes, ...saveAs]);
  assert.deepEqual(await page.screenPixel(...cell(1, 10)), [0, 255, 0], 'the capture took the green colour button');
  const dir = headless('strokes', [...strokes, ...saveAs, ['shot', 'screen.png']]);
  const saved = await page.driveFile('stroke.ico');
  assert.ok(saved, 'nothing saved as stroke.ico: ' + await page.title());
  assert.equal(saved.length, 766);
  assert.deepEqual(saved, fs.readFileSync(path.join(dir, 'stroke.ico')));
  const difference = await page.compareScreen(fs.readFileSync(path.join(dir, 'screen.png')));
  assert.equal(difference, 'same');
  assert.equal(await page.title(), 'Morvane - stroke.ico');
});

test('the help viewer shows the bundled help file as on the headless host', async () => {
  await page.run(helpIndex);
  const dir = headless('help', [...strokes, ...saveAs, ...helpIndex, ['shot', 'help.png']]);
  assert.equal(await page.compareScreen(fs.readFileSync(path.join(dir, 'help.png'))), 'same');
  await page.run([['key', 'Alt+F4']]);
});

test('Copy and Paste go through the browser clipboard as PNG pictures', async () => {
  await page.allowClipboard();
  await page.run([['click', ...TOOL.select], ['drag', cell(0, 0), cell(31, 31)], ['key', 'Ctrl+Insert']]);
  await page.tab.evaluate(() => Module.web.copying());
  const copied = await page.clipboardPicture();
  assert.deepEqual([copied.width, copied.height], [32, 32], await page.notice());
  await page.putClipboardPicture(32, 32, '#ff0000');
  await page.run([['key', 'Shift+Insert'], ['click', ...TOOL.pencil]]);
  assert.deepEqual(await page.screenPixel(...cell(16, 16)), [255, 0, 0]);
  await page.run([['key', 'Alt+F'], ['key', 'S']]);
});

test('on a Cyrillic layout Alt and a key open its menu; names outside Windows-1252, typed by keys and input methods or pasted from the browser clipboard, name the saved file', async () => {
  await page.allowClipboard();
  await page.typeOnLayout('а', 'KeyF', true);  // Alt+F on a Cyrillic layout: the File menu
  await page.typeOnLayout('ф', 'KeyA');  // its Save As by the key of its A
  await page.typeOnLayout('жук', 'Semicolon');  // keys of a Cyrillic layout
  // An input method: what it composes shows just below the name field's caret, only what it
  // commits is typed.
  const composed = await page.compose(['z', 'zh'], '中');
  const spot = composed.caret;
  assert.ok(spot, 'the page was not told where the caret is');
  assert.deepEqual(composed.composing, {text: 'zh', left: spot.left, top: spot.bottom + 2, bottom: composed.composing.bottom});
  assert.equal(composed.committed, null);
  const moved = await page.tab.evaluate(() => Module.web.caretAt());
  assert.ok(moved.left > spot.left, 'the caret did not follow the committed text');
  assert.deepEqual([await page.screenPixel(moved.left, moved.top), await page.screenPixel(moved.left + 1, moved.top)],
    [[0, 0, 0], [255, 255, 255]], 'the caret is not drawn where the page was told');
  await page.compose(['´'], 'é', 'Quote');  // a dead key composing with the next
  await page.run([['key', 'Home'], ['key', 'Shift+End'], ['key', 'Ctrl+C']]);
  await page.tab.evaluate(() => Module.web.copying());
  assert.equal(await page.clipboardText(), 'жук中é', await page.notice());
  await page.putClipboardText('-пчела');
  await page.run([['key', 'End'], ['key', 'Ctrl+V'], ['key', 'Enter']]);
  assert.equal(await page.title(), 'Morvane - жук中é-пчела.ico');
  assert.equal((await page.driveFile('жук中é-пчела.ico')).length, 766);
});

// A name in Cyrillic and Chinese, saved and then listed in the Open dialog: its characters
// are GNU Unifont's, which the page fetches at the first of them.
const namedSession = [['key', 'Alt+F'], ['key', 'A'], ['layout', 'привет图标'], ['key', 'Enter'], ['key', 'Alt+F'], ['key', 'O']];

async function runNamed(fresh) {
  for (const [kind, ...a] of namedSession) {
    if (kind === 'layout') await fresh.typeOnLayout(a[0], 'KeyG');
    else await fresh.run([[kind, ...a]]);
  }
}

test('a name outside Windows-1252 shows in the caption and the Open dialog\'s list as on the headless host once the page has fetched GNU Unifont', async () => {
  const fresh = await startPage(SCREEN);
  try {
    await runNamed(fresh);
    await fresh.tab.waitForFunction(() => Module.web.supplement() !== 'loading', {timeout: 10000});
    assert.equal(await fresh.tab.evaluate(() => Module.web.supplement()), 'loaded', await fresh.notice());
    await fresh.run([]);
    assert.equal(await fresh.title(), 'Morvane - привет图标.ico');
    assert.equal(fresh.sent.files.filter((f) => f === 'unifont.otf').length, 1, 'the face was not fetched once');
    const dir = headless('named', [...namedSession.map(([kind, ...a]) => kind === 'layout' ? ['type', ...a] : [kind, ...a]),
      ['shot', 'named.png']], true);
    assert.equal(await fresh.compareScreen(fs.readFileSync(path.join(dir, 'named.png'))), 'same');
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

test('when GNU Unifont cannot be fetched the page says so on its bar, and the name is still saved and shown with the faces\' default glyph', async () => {
  const fresh = await startPage(SCREEN);
  try {
    await fresh.tab.setRequestInterception(true);
    fresh.tab.on('request', (r) => r.url().endsWith('/unifont.otf') ? r.respond({status: 404, body: ''}) : r.continue());
    await runNamed(fresh);
    await fresh.tab.waitForFunction(() => Module.web.supplement() !== 'loading', {timeout: 10000});
    assert.equal(await fresh.tab.evaluate(() => Module.web.supplement()), 'failed');
    assert.match(await fresh.notice(), /^The page could not load the font for names outside Windows-1252 \(unifont\.otf\): the server answered 404/);
    assert.equal(await fresh.title(), 'Morvane - привет图标.ico');
    assert.equal((await fresh.driveFile('привет图标.ico')).length, 766);
    const dir = headless('unnamed', [...namedSession.map(([kind, ...a]) => kind === 'layout' ? ['type', ...a] : [kind, ...a]),
      ['shot', 'named.png']], true);
    assert.notEqual(await fresh.compareScreen(fs.readFileSync(path.join(dir, 'named.png'))), 'same', 'the names drew without the face');
    assert.deepEqual(fresh.errors, []);
  } finally {
    await fresh.close();
  }
});

test('the minimise button leaves an icon with the window\'s title under it on the desktop: a click on either opens the system menu above it, a double click restores the window', async () => {
  const caption = await page.screenPixel(300, 18);
  const minimised = async () => {
    await page.run([['click', 586, 18]]);
    assert.deepEqual(await page.screenPixel(300, 18), [0, 128, 128], 'the window is gone from the desktop');
  };
  const menuShown = async () => (await page.screenPixel(20, 380)).join() === '255,255,255';
  // The colours along the title's rows under the icon (its cell is the desktop's first, 64 wide).
  const title = () => page.tab.evaluate(() => {
    const d = document.getElementById('screen').getContext('2d').getImageData(0, 452, 64, 15).data, seen = new Set();
    for (let i = 0; i < d.length; i += 4) seen.add(`${d[i]},${d[i + 1]},${d[i + 2]}`);
    return [...seen].sort();
  });
  const uncovered = await title();
  await minimised();
  const icon = [];
  for (let x = 16; x < 48; x += 4) icon.push((await page.screenPixel(x, 434)).join());
  assert.ok(icon.some((p) => p !== '0,128,128'), 'no icon at the desktop\'s bottom left');
  const inactive = await title();
  assert.ok(inactive.includes('0,0,0') && !inactive.includes('0,0,128'), `an inactive window's title is its text on the desktop: ${inactive}`);
  await page.run([['click', 32, 434]]);
  assert.ok(await menuShown(), 'no system menu above the icon');
  const active = await title();
  assert.ok(active.includes('0,0,128') && active.includes('255,255,255') && !active.includes('0,0,0'), `the active window's title is highlighted: ${active}`);
  await page.run([['key', 'Escape']]);
  assert.ok(!await menuShown(), 'Escape leaves the menu open');
  assert.deepEqual(await page.screenPixel(300, 18), [0, 128, 128], 'Escape restored the window');
  // The active window's whole title lifts its icon: a click on the title, then Restore.
  await page.run([['click', 32, 470]]);
  assert.ok(await menuShown(), 'no system menu above the title');
  await page.run([['key', 'R']]);
  assert.deepEqual(await page.screenPixel(300, 18), caption);
  await minimised();
  await page.run([['doubleclick', 32, 434]]);
  assert.deepEqual(await page.screenPixel(300, 18), caption);
  assert.ok(!await menuShown());
  assert.deepEqual(await title(), uncovered, 'the title stayed on the desktop');
});

test('a finger and a pen draw pencil strokes as the left button does, and a second finger presses nothing', async () => {
  await page.run([['click', ...COLOUR.black], ['click', ...TOOL.pencil]]);
  const colour = await page.screenPixel(...COLOUR.black), before = await page.screenPixel(...cell(20, 28));
  assert.notDeepEqual(before, colour);
  await page.touch([[cell(2, 28)], [cell(8, 28)], [cell(8, 28), cell(20, 28)], [cell(12, 28), cell(20, 28)], []]);
  for (const i of [2, 8, 12]) assert.deepEqual(await page.screenPixel(...cell(i, 28)), colour, `cell ${i}`);
  assert.deepEqual(await page.screenPixel(...cell(20, 28)), before, 'the second finger painted');
  await page.run([['key', 'Alt+Backspace']]);
  await page.pen([cell(4, 30), cell(9, 30), cell(14, 30)]);
  for (const i of [4, 9, 14]) assert.deepEqual(await page.screenPixel(...cell(i, 30)), colour, `the pen's cell ${i}`);
  await page.run([['key', 'Alt+Backspace']]);
  assert.deepEqual(page.errors, []);
});

test('a finger or a pen held still for half a second is the right button; the on-screen keyboard is offered only while a text field has the focus', async () => {
  const keyboard = () => page.tab.$eval('#keys', (k) => [k.inputMode, document.activeElement === k]);
  assert.deepEqual(await keyboard(), ['none', true]);
  await page.run([['key', 'Alt+F'], ['key', 'A']]);
  assert.deepEqual(await keyboard(), ['text', true], 'Save As\'s name field has the focus');
  const field = await page.tab.evaluate(() => Module.web.caretAt());
  await page.touch([[[field.left, field.top + 2]], []]);  // a tap on the field
  assert.deepEqual(await keyboard(), ['text', true], 'a tap on the field keeps it for the keyboard');
  await page.run([['key', 'Escape']]);
  assert.deepEqual(await keyboard(), ['none', true]);
  const blue = await page.screenPixel(...COLOUR.blue), black = await page.screenPixel(...COLOUR.black);
  await page.run([['click', ...TOOL.pencil]]);
  await page.touch([[COLOUR.blue], 700, []]);  // the right colour
  await page.touch([[cell(3, 26)], 700, [cell(9, 26)], []]);  // held, then drawn on
  for (const i of [3, 9]) assert.deepEqual(await page.screenPixel(...cell(i, 26)), blue, `the held finger's cell ${i}`);
  await page.pen([cell(15, 26), 700]);
  assert.deepEqual(await page.screenPixel(...cell(15, 26)), blue, 'the held pen');
  const before = await page.screenPixel(...cell(18, 26));
  assert.notDeepEqual(before, blue);
  await page.touch([[cell(18, 26)], 'cancel']);  // taken away by the browser before it was a press
  assert.deepEqual(await page.screenPixel(...cell(18, 26)), before, 'a cancelled touch pressed');
  await page.touch([[cell(18, 26)], 700, 'cancel']);  // a right press, then taken away: let go
  assert.deepEqual(await page.screenPixel(...cell(18, 26)), blue);
  await page.touch([[cell(21, 26)], []]);  // a tap
  assert.deepEqual(await page.screenPixel(...cell(21, 26)), black, 'a tap is the left button');
  assert.deepEqual(await keyboard(), ['none', true], 'a tap outside a text field offers the keyboard');
  await page.run([['key', 'Alt+F'], ['key', 'S']]);
  assert.deepEqual(page.errors, []);
});

test('a reload keeps the saved icon and the window where it was moved', async () => {
  await page.run([['drag', [300, 18], [340, 48], [380, 78]]]);
  const moved = await page.screenPixel(81, 140);
  await page.reload();
  assert.equal((await page.driveFile('stroke.ico')).length, 766);
  const ini = (await page.driveFile('morvanik.ini')).toString('latin1');
  assert.match(ini, /XORG=100\r?\nYORG=65\r?\n/, ini);
  assert.deepEqual(await page.screenPixel(81, 140), moved);
});

test('Open from this computer copies the chosen icons onto the drive and opens the first, and Download gives back the saved one', async () => {
  const checker = path.join(shared.corpus, 'checker.ico');
  await page.chooseFiles([checker]);
  assert.deepEqual(await page.driveFile('checker.ico'), fs.readFileSync(checker));
  assert.equal(await page.title(), 'Morvane - checker.ico');
  await page.dropFiles([['dropped.ico', fs.readFileSync(checker)], ['notes.txt', Buffer.from('x')]]);
  assert.deepEqual(await page.driveFile('dropped.ico'), fs.readFileSync(checker));
  assert.equal(await page.title(), 'Morvane - dropped.ico');
  assert.equal(await page.driveFile('notes.txt'), null);
  await page.run(saveAs.slice(0, 2).concat([['type', 'again'], ['key', 'Enter']]));
  const file = await page.download();
  assert.equal(path.basename(file), 'again.ico');
  assert.deepEqual(fs.readFileSync(file), await page.driveFile('again.ico'));
});
