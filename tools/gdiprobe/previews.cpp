// Preview lines: "PEN FIG ARGS". The figure is drawn with R2_NOTXORPEN on a 512 x 512
// colour bitmap holding a pattern, with the context's default pen (black, width 1) or a
// dotted black pen, and the default white brush. The answer describes the pixels that
// changed: "n=COUNT inv=ok|bad twice=ok|bad hash=H runs=RUNS", where inv tells whether each
// became the exact inverse, twice whether drawing again restored the picture, hash is
// FNV-1a 64 over the changed pixels' positions in row-major order, and runs lists them as
// "y:x0-x1,x2;..." ("-" when none).
#include "tools/gdiprobe/probe.h"
#include "win/gdi/gdi.h"

#include <algorithm>
#include <cinttypes>
#include <cstdint>
#include <cstdio>

namespace {

const int kSide = 512, kRowBytes = kSide * 3;

std::vector<BYTE> Pattern()
{
    std::vector<BYTE> bits(kRowBytes * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            BYTE* p = &bits[y * kRowBytes + x * 3];
            p[0] = static_cast<BYTE>(x * 7 + y * 3);
            p[1] = static_cast<BYTE>(x ^ (y * 5));
            p[2] = static_cast<BYTE>((x + y) * 11);
        }
    return bits;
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
    uint64_t hash = 14695981039346656037ull;
    std::string runs;
};

void AddRun(std::string& runs, int y, int x0, int x1, bool firstOfRow)
{
    if (runs.empty() || firstOfRow) runs += (runs.empty() ? "" : ";") + std::to_string(y) + ":";
    else runs += ",";
    runs += std::to_string(x0);
    if (x1 > x0) runs += "-" + std::to_string(x1);
}

bool Differs(const BYTE* a, const BYTE* b) { return a[0] != b[0] || a[1] != b[1] || a[2] != b[2]; }
bool Inverse(const BYTE* a, const BYTE* b)
{
    return b[0] == (BYTE)~a[0] && b[1] == (BYTE)~a[1] && b[2] == (BYTE)~a[2];
}

Changes Compare(const std::vector<BYTE>& before, const std::vector<BYTE>& after)
{
    Changes c;
    for (int y = 0; y < kSide; ++y) {
        int runStart = -1;
        bool rowStarted = false;
        for (int x = 0; x <= kSide; ++x) {
            const BYTE* a = &before[y * kRowBytes + std::min(x, kSide - 1) * 3];
            const BYTE* b = &after[y * kRowBytes + std::min(x, kSide - 1) * 3];
            if (x < kSide && Differs(a, b)) {
                ++c.count;
                c.inverted = c.inverted && Inverse(a, b);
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

}  // namespace

std::string ProbePreview(const std::vector<std::string>& words)
{
    if (words.size() < 2 || (words[0] != "SOLID" && words[0] != "DOT")) return "";
    std::vector<BYTE> before = Pattern(), after(before.size()), again(before.size());
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 24, before.data());
    HGDIOBJ oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
    HPEN dotted = words[0] == "DOT" ? CreatePen(PS_DOT, 1, RGB(0, 0, 0)) : nullptr;
    HGDIOBJ oldPen = dotted ? SelectObject(dc, (HGDIOBJ)dotted) : nullptr;
    SetROP2(dc, R2_NOTXORPEN);
    bool drawn = DrawPreview(dc, words);
    GetBitmapBits(bitmap, static_cast<LONG>(after.size()), after.data());
    if (drawn) DrawPreview(dc, words);
    GetBitmapBits(bitmap, static_cast<LONG>(again.size()), again.data());
    if (oldPen) SelectObject(dc, (HGDIOBJ)oldPen);
    SelectObject(dc, (HGDIOBJ)oldBitmap);
    if (dotted) DeleteObject((HGDIOBJ)dotted);
    DeleteDC(dc);
    DeleteObject((HGDIOBJ)bitmap);
    if (!drawn) return "";
    Changes c = Compare(before, after);
    char head[96];
    std::snprintf(head, sizeof head, "n=%d inv=%s twice=%s hash=%016" PRIx64 " runs=", c.count, c.inverted ? "ok" : "bad",
                  again == before ? "ok" : "bad", c.hash);
    return head + (c.runs.empty() ? std::string("-") : c.runs);
}
