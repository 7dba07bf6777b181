// Shape lines: "FIG FILL W X1 Y1 X2 Y2 D". The figure is drawn on a 32 x 32 monochrome
// bitmap with an inside-frame white pen of width W and the white or the null brush, and the
// bitmap's bits come back as "FIRST:HEX", the rows from the first to the last one with a
// pixel set, 8 hex digits each ("-" when nothing is set).
#include "tools/gdiprobe/probe.h"
#include "win/gdi/gdi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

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
    char hex[3];
    for (int y = first; y <= last; ++y)
        for (int i = 0; i < kRowBytes; ++i) {
            std::snprintf(hex, sizeof hex, "%02x", bits[y * kRowBytes + i]);
            out += hex;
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

std::string ProbeShape(const std::vector<std::string>& words)
{
    int n[5], d = 0;
    if (words.size() < 8 || !ProbeNumbers(words, 2, 5, n)) return "";
    if (words[0] == "RR" && !ProbeNumbers(words, 7, 1, &d)) return "";
    BYTE bits[kSide * kRowBytes] = {};
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(kSide, kSide, 1, 1, bits);
    HPEN pen = CreatePen(PS_INSIDEFRAME, n[0], RGB(255, 255, 255));
    HGDIOBJ oldBitmap = SelectObject(dc, (HGDIOBJ)bitmap);
    HGDIOBJ oldPen = SelectObject(dc, (HGDIOBJ)pen);
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(words[1] == "F" ? WHITE_BRUSH : NULL_BRUSH));
    DrawFigure(dc, words[0], n, d);
    LONG got = GetBitmapBits(bitmap, sizeof bits, bits);
    SelectObject(dc, (HGDIOBJ)oldBrush);
    SelectObject(dc, (HGDIOBJ)oldPen);
    SelectObject(dc, (HGDIOBJ)oldBitmap);
    DeleteObject((HGDIOBJ)pen);
    DeleteDC(dc);
    DeleteObject((HGDIOBJ)bitmap);
    return got == static_cast<LONG>(sizeof bits) ? FormatRows(bits) : "";
}
