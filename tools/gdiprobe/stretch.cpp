// Stretch lines: "X SW DW", "Y SH DH" and "XY SW SH DW DH OX OY KIND". A source bitmap
// whose every pixel has its own colour is stretched with COLORONCOLOR and SRCCOPY onto a
// colour bitmap at (OX, OY); reading the colours back tells which source column and row
// each destination pixel took. X and Y lines answer with the list of columns or rows; XY
// lines with "X=... Y=... sep=ok|bad bad=N": sep tells whether every pixel is the source
// pixel of its column's and its row's choice, bad counts pixels of no source colour. KIND
// names the kind of surface the reference drew on; ours is always a device bitmap.
#include "tools/gdiprobe/probe.h"
#include "win/gdi/gdi.h"

namespace {

const int kMaxSide = 1024;

struct Source {
    int x, y;  // -1 when the colour is no source pixel's
};

// Source pixel (x, y) has red x and green y (their low bytes) and blue 0x80 with their high
// bits; the destination starts black, which no source pixel is.
void Encode(BYTE* p, int x, int y)
{
    p[0] = static_cast<BYTE>(0x80 | (x >> 8 & 7) << 3 | (y >> 8 & 7));
    p[1] = static_cast<BYTE>(y);
    p[2] = static_cast<BYTE>(x);
}

Source Decode(const BYTE* p, int sw, int sh)
{
    int x = p[2] | (p[0] >> 3 & 7) << 8, y = p[1] | (p[0] & 7) << 8;
    if (!(p[0] & 0x80) || (p[0] & 0x40) || x >= sw || y >= sh) return {-1, -1};
    return {x, y};
}

int RowBytes(int width) { return (width * 3 + 1) / 2 * 2; }

// The destination's pixels after the stretch, as source positions, row-major DW x DH.
std::vector<Source> Stretch(int sw, int sh, int dw, int dh, int ox, int oy)
{
    std::vector<BYTE> src(RowBytes(sw) * sh), dst(RowBytes(ox + dw) * (oy + dh));
    for (int y = 0; y < sh; ++y)
        for (int x = 0; x < sw; ++x) Encode(&src[y * RowBytes(sw) + x * 3], x, y);
    HDC srcDc = CreateCompatibleDC(nullptr), dstDc = CreateCompatibleDC(nullptr);
    HBITMAP srcBitmap = CreateBitmap(sw, sh, 1, 24, src.data());
    HBITMAP dstBitmap = CreateBitmap(ox + dw, oy + dh, 1, 24, dst.data());
    HGDIOBJ oldSrc = SelectObject(srcDc, (HGDIOBJ)srcBitmap), oldDst = SelectObject(dstDc, (HGDIOBJ)dstBitmap);
    SetStretchBltMode(dstDc, COLORONCOLOR);
    StretchBlt(dstDc, ox, oy, dw, dh, srcDc, 0, 0, sw, sh, SRCCOPY);
    GetBitmapBits(dstBitmap, static_cast<LONG>(dst.size()), dst.data());
    SelectObject(srcDc, (HGDIOBJ)oldSrc);
    SelectObject(dstDc, (HGDIOBJ)oldDst);
    DeleteDC(srcDc);
    DeleteDC(dstDc);
    DeleteObject((HGDIOBJ)srcBitmap);
    DeleteObject((HGDIOBJ)dstBitmap);
    std::vector<Source> out(dw * dh);
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x)
            out[y * dw + x] = Decode(&dst[(oy + y) * RowBytes(ox + dw) + (ox + x) * 3], sw, sh);
    return out;
}

std::string Join(const std::vector<int>& values)
{
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) out += (i ? "," : "") + std::to_string(values[i]);
    return out;
}

std::string Maps(int sw, int sh, int dw, int dh, int ox, int oy, bool both)
{
    std::vector<Source> got = Stretch(sw, sh, dw, dh, ox, oy);
    std::vector<int> columns(dw), rows(dh);
    for (int x = 0; x < dw; ++x) columns[x] = got[x].x;
    for (int y = 0; y < dh; ++y) rows[y] = got[y * dw].y;
    if (!both) return Join(dh == 1 && sh == 1 ? columns : rows);
    int bad = 0;
    bool separable = true;
    for (int y = 0; y < dh; ++y)
        for (int x = 0; x < dw; ++x) {
            const Source& s = got[y * dw + x];
            bad += s.x < 0;
            separable = separable && s.x == columns[x] && s.y == rows[y];
        }
    return "X=" + Join(columns) + " Y=" + Join(rows) + " sep=" + (separable ? "ok" : "bad") +
           " bad=" + std::to_string(bad);
}

bool Sane(int side) { return side >= 1 && side <= kMaxSide; }

}  // namespace

std::string ProbeStretch(const std::vector<std::string>& words)
{
    int n[6];
    if (words[0] == "X" || words[0] == "Y") {
        if (!ProbeNumbers(words, 1, 2, n) || !Sane(n[0]) || !Sane(n[1])) return "";
        if (words[0] == "X") return Maps(n[0], 1, n[1], 1, 0, 0, false);
        return Maps(1, n[0], 1, n[1], 0, 0, false);
    }
    if (!ProbeNumbers(words, 1, 6, n) || !Sane(n[0]) || !Sane(n[1]) || !Sane(n[2]) || !Sane(n[3])) return "";
    if (n[4] < 0 || n[5] < 0 || n[4] > kMaxSide || n[5] > kMaxSide) return "";
    return Maps(n[0], n[1], n[2], n[3], n[4], n[5], true);
}
