// Shape lines: "FIG FILL W X1 Y1 X2 Y2 D". The figure is drawn on a 32 x 32 monochrome
// bitmap with an inside-frame white pen of width W and the white or the null brush, and the
// bitmap's bits come back as "FIRST:HEX", the rows from the first to the last one with a
// pixel set, 8 hex digits each ("-" when nothing is set).
#include "tools/gdiprobe/probe.h"
#include "win/gdi/gdi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace {

const int kSide = 32, kRowBytes = 4;

void DrawFigure(HDC dc, const std::string& fig, const int* n, int d)
{
    if (fig == "L") {
        MoveTo(dc, n[1], n[2]);
        LineTo(dc, n[3], n[4]);
    } else if (fig == "R") {
        Rectangle(dc, n[1], n[2], n[3], n[4]);
    } else if (fig == "RR") {
        RoundRect(dc, n[1], n[2], n[3], n[4], d, d);
    } else {
        Ellipse(dc, n[1], n[2], n[3], n[4]);
    }
}

std::string FormatRows(const BYTE* bits)
{
    int first = -1, last = -1;
    for (int y = 0; y < kSide; ++y)
        for (int i = 0; i < kRowBytes; ++i)
            if (bits[y * kRowBytes + i]) {
                if (first < 0) first = y;
                last = y;
            }
    if (first < 0) return "-";
    std::string out = std::to_string(first) + ":";
    const char* digits = "0123456789abcdef";
    for (int y = first; y <= last; ++y)
        for (int i = 0; i < kRowBytes; ++i) {
            BYTE b = bits[y * kRowBytes + i];
            out += digits[b >> 4];
            out += digits[b & 15];
        }
    return out;
}

}  // namespace

bool ProbeNumbers(const std::vector<std::string>& words, size_t first, size_t count, int* out)
{
    if (words.size() < first + count) return false;
    for (size_t i = 0; i < count; ++i) {
        const char* text = words[first + i].c_str();
        char* end = nullptr;
        errno = 0;
        long v = std::strtol(text, &end, 10);
        if (end == text || *end || errno || v < -1000000 || v > 1000000) return false;
        out[i] = static_cast<int>(v);
    }
    return true;
}

namespace {

// One bitmap and context serve every line; each line starts from a cleared bitmap, as on a
// fresh one. Pens are made once per width.
struct Board {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 1, nullptr);
    HGDIOBJ oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
    HGDIOBJ oldPen = nullptr;
    std::map<int, HPEN> pens;
    ~Board()
    {
        if (oldPen) SelectObject(dc, oldPen);
        SelectObject(dc, oldBitmap);
        for (auto& [width, pen] : pens) DeleteObject((HGDIOBJ)pen);
        DeleteDC(dc);
        DeleteObject((HGDIOBJ)bitmap);
    }
    HPEN Pen(int width)
    {
        HPEN& pen = pens[width];
        if (!pen) pen = CreatePen(PS_INSIDEFRAME, width, RGB(255, 255, 255));
        return pen;
    }
};

}  // namespace

std::string ProbeShape(const std::vector<std::string>& words)
{
    int n[5], d = 0;
    if (words.size() < 8 || !ProbeNumbers(words, 2, 5, n)) return "";
    if (words[0] == "RR" && !ProbeNumbers(words, 7, 1, &d)) return "";
    static Board board;
    RECT all{0, 0, kSide, kSide};
    FillRect(board.dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    HGDIOBJ previous = SelectObject(board.dc, (HGDIOBJ)board.Pen(n[0]));
    if (!board.oldPen) board.oldPen = previous;
    HGDIOBJ oldBrush = SelectObject(board.dc, GetStockObject(words[1] == "F" ? WHITE_BRUSH : NULL_BRUSH));
    DrawFigure(board.dc, words[0], n, d);
    SelectObject(board.dc, oldBrush);
    BYTE bits[kSide * kRowBytes];
    LONG got = GetBitmapBits(board.bitmap, sizeof bits, bits);
    return got == static_cast<LONG>(sizeof bits) ? FormatRows(bits) : "";
}
