// The web page's budgets, measured in the same browser as its tests: the compressed size of
// everything the page loads, the time from the page's start to the editor's first picture,
// and a pencil move from the pointer event to the canvas's pixels (the median of many); and
// the compressed size of GNU Unifont's face, which the page fetches only when text needs it.
// Prints the figures; with MORVANE_WEB_BENCH_CSV also writes them where scripts/bench.sh
// holds them to bench/budgets.tsv.
import {test} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {startPage, shared} from './page.mjs';

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

test('the page measures its size, its start and a pencil move', async () => {
  const loads = [];
  let compressed = 0, pencil = 0;
  for (let run = 0; run < 5; ++run) {
    const page = await startPage([640, 480]);
    loads.push(await page.tab.evaluate(() => Module.web.firstPictureAt()));
    if (run === 0) {
      assert.ok(!page.sent.files.includes('unifont.otf'), 'the page loaded GNU Unifont at its start');
      compressed = [...new Set(page.sent.files)].reduce((sum, f) =>
        sum + zlib.gzipSync(fs.readFileSync(path.join(shared.page, f)), {level: 9}).length, 0);
      await page.run([['click', 152, 70]]);
      pencil = await page.tab.evaluate(async () => {
        const canvas = document.getElementById('screen'), r = canvas.getBoundingClientRect();
        const at = (x, y, type, buttons) => new PointerEvent(type, {clientX: r.left + x + 0.5, clientY: r.top + y + 0.5,
          button: 0, buttons, pointerId: 1, isPrimary: true, bubbles: true});
        canvas.dispatchEvent(at(105, 134, 'pointerdown', 1));
        await new Promise((done) => setTimeout(done, 20));
        const times = [];
        for (let i = 0; i < 200; ++i) {
          const before = Module.web.shownAt(), start = performance.now();
          canvas.dispatchEvent(at(105 + 8 * (i % 32), 134 + 8 * ((i >> 5) % 32), 'pointermove', 1));
          await new Promise((done) => setTimeout(done, 0));
          if (Module.web.shownAt() !== before) times.push(Module.web.shownAt() - start);
        }
        canvas.dispatchEvent(at(105, 134, 'pointerup', 0));
        times.sort((a, b) => a - b);
        return times.length ? times[Math.floor(times.length / 2)] : -1;
      });
    }
    await page.close();
  }
  const supplement = zlib.gzipSync(fs.readFileSync(path.join(shared.page, 'unifont.otf')), {level: 9}).length;
  const figures = {compressed_kb: compressed / 1024, first_picture_ms: median(loads), pencil_move_ms: pencil,
    supplement_kb: supplement / 1024};
  console.log(`web page: ${figures.compressed_kb.toFixed(1)} KB compressed, first picture ${figures.first_picture_ms.toFixed(1)} ms ` +
    `(median of ${loads.length} loads), pencil move ${figures.pencil_move_ms.toFixed(2)} ms (median), ` +
    `GNU Unifont on demand ${figures.supplement_kb.toFixed(1)} KB compressed`);
  if (process.env.MORVANE_WEB_BENCH_CSV) {
    fs.writeFileSync(process.env.MORVANE_WEB_BENCH_CSV, 'name,' + Object.keys(figures).join(',') + '\n' +
      'WebPage,' + Object.values(figures).map((v) => v.toFixed(3)).join(',') + '\n');
  }
  assert.ok(compressed > 0 && figures.first_picture_ms > 0 && pencil > 0, 'every figure was measured');
});
