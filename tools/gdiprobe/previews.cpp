// Preview lines: "PEN FIG ARGS". The figure is drawn with R2_NOTXORPEN on a 512 x 512
// 24-bit framebuffer holding a pattern (a context over it, as USER hands out for windows), with the context's default pen (black, width 1) or a
// dotted black pen, and the default white brush. The answer describes the pixels that
// changed: "n=COUNT inv=ok|bad twice=ok|bad hash=H runs=RUNS", where inv tells whether each
// became the exact inverse, twice whether drawing again restored the picture, hash is
// FNV-1a 64 over the changed pixels' positions in row-major order, and runs lists them as
// "y:x0-x1,x2;..." ("-" when none).
#include "tools/gdiprobe/probe.h"
#include "win/gdi/device_context.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

const int kSide = 512;
// The reference's hashes start from this value (FNV-1a's usual basis less its last digit);
// ours start there too so that the two can be compared.
const uint64_t kHashBasis = 1469598103934665603ull;

std::vector<HostPixel> Pattern()
{
    std::vector<HostPixel> pixels(kSide * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[y * kSide + x] = static_cast<HostPixel>(
                ((x * 7 + y * 3) & 0xff) << 16 | ((x ^ (y * 5)) & 0xff) << 8 | (((x + y) * 11) & 0xff));
    return pixels;
}

// Draws the figure named by words[1 ..]; false when the words do not name one. What the
// call itself answers does not matter: the changed pixels tell.
bool DrawPreview(HDC dc, const std::vector<std::string>& words)
{
    const std::string& fig = words[1];
    int n[6];
    if (fig == "RECT5" && ProbeNumbers(words, 2, 4, n)) {
        POINT p[5] = {{n[0], n[1]}, {n[2], n[1]}, {n[2], n[3]}, {n[0], n[3]}, {n[0], n[1]}};
        Polyline(dc, p, 5);
        return true;
    }
    if (fig == "L" && ProbeNumbers(words, 2, 4, n)) {
        MoveTo(dc, n[0], n[1]);
        LineTo(dc, n[2], n[3]);
        return true;
    }
    if (fig == "RR" && ProbeNumbers(words, 2, 6, n)) {
        RoundRect(dc, n[0], n[1], n[2], n[3], n[4], n[5]);
        return true;
    }
    if (fig == "E" && ProbeNumbers(words, 2, 4, n)) {
        Ellipse(dc, n[0], n[1], n[2], n[3]);
        return true;
    }
    int count = 0;
    if (fig != "POLY" || !ProbeNumbers(words, 2, 1, &count) || count < 0 || count > 10000) return false;
    std::vector<POINT> points(count);
    for (int i = 0; i < count; ++i) {
        if (!ProbeNumbers(words, 3 + 2 * i, 2, n)) return false;
        points[i] = {n[0], n[1]};
    }
    Polyline(dc, points.data(), count);  // fewer than two points draw nothing
    return true;
}

struct Changes {
    int count = 0;
    bool inverted = true;
    uint64_t hash = kHashBasis;
    std::string runs;
};

void AddRun(std::string& runs, int y, int x0, int x1, bool firstOfRow)
{
    if (runs.empty() || firstOfRow)
        runs += (runs.empty() ? "" : ";") + std::to_string(y) + ":";
    else
        runs += ",";
    runs += std::to_string(x0);
    if (x1 > x0) runs += "-" + std::to_string(x1);
}

Changes Compare(const std::vector<HostPixel>& before, const std::vector<HostPixel>& after)
{
    Changes c;
    for (int y = 0; y < kSide; ++y) {
        const HostPixel* a = &before[y * kSide];
        const HostPixel* b = &after[y * kSide];
        if (std::equal(a, a + kSide, b)) continue;
        int runStart = -1;
        bool rowStarted = false;
        for (int x = 0; x <= kSide; ++x) {
            if (x < kSide && a[x] != b[x]) {
                ++c.count;
                c.inverted = c.inverted && b[x] == (a[x] ^ 0xFFFFFFu);
                c.hash = (c.hash ^ (65536ull * y + x)) * 1099511628211ull;
                if (runStart < 0) runStart = x;
            } else if (runStart >= 0) {
                AddRun(c.runs, y, runStart, x - 1, !rowStarted);
                rowStarted = true;
                runStart = -1;
            }
        }
    }
    return c;
}

// One surface serves every line: drawing a preview twice restores it, and when it does not,
// the pattern is put back.
struct Canvas {
    std::vector<HostPixel> pattern = Pattern();
    HostFramebuffer framebuffer{kSide, kSide, pattern};
    HDC dc = GdiCreateFramebufferDC(&framebuffer, {0, 0}, nullptr, 0);
    ~Canvas() { DeleteDC(dc); }
};

}  // namespace

std::string ProbePreview(const std::vector<std::string>& words)
{
    if (words.size() < 2 || (words[0] != "SOLID" && words[0] != "DOT")) return "";
    static Canvas canvas;
    HPEN dotted = words[0] == "DOT" ? CreatePen(PS_DOT, 1, RGB(0, 0, 0)) : nullptr;
    HGDIOBJ oldPen = dotted ? SelectObject(canvas.dc, (HGDIOBJ)dotted) : nullptr;
    int oldRop = SetROP2(canvas.dc, R2_NOTXORPEN);
    bool drawn = DrawPreview(canvas.dc, words);
    Changes c = Compare(canvas.pattern, canvas.framebuffer.pixels);
    if (drawn) DrawPreview(canvas.dc, words);
    bool twice = canvas.framebuffer.pixels == canvas.pattern;
    if (!twice) canvas.framebuffer.pixels = canvas.pattern;
    SetROP2(canvas.dc, oldRop);
    if (oldPen) SelectObject(canvas.dc, oldPen);
    if (dotted) DeleteObject((HGDIOBJ)dotted);
    if (!drawn) return "";
    char head[96];
    std::snprintf(head, sizeof head, "n=%d inv=%s twice=%s hash=%016" PRIx64 " runs=", c.count,
        c.inverted ? "ok" : "bad", twice ? "ok" : "bad", c.hash);
    return head + (c.runs.empty() ? std::string("-") : c.runs);
}
