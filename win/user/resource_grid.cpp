// Text grids turned into pictures: the colour alphabet of bitmaps and icons, and the
// monochrome alphabet of cursors.
#include "win/user/ui_models.h"

#include <cstring>

namespace {

// clang-format off
constexpr COLORREF kGridColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
// clang-format on

constexpr int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr HostPixel PixelOf(COLORREF c) { return (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff); }

// What each character of a colour grid stands for, looked up once per pixel: the program's
// faces and icons are decoded at every start, before the first picture.
constexpr uint8_t kNotInGrid = 0xff, kScreen = 16, kInverse = 17;  // kScreen, kInverse: '.' and 'x' of icons

struct GridTable {
    uint8_t meaning[256];
    HostPixel colour[18];
};

constexpr GridTable MakeGridTable()
{
    GridTable t{};
    for (int c = 0; c < 256; ++c) {
        int digit = HexDigit((char)c);
        t.meaning[c] = digit >= 0 ? (uint8_t)digit : kNotInGrid;
    }
    t.meaning[(unsigned char)'.'] = kScreen;
    t.meaning[(unsigned char)'x'] = kInverse;
    for (int i = 0; i < 16; ++i) t.colour[i] = PixelOf(kGridColors[i]);
    t.colour[kScreen] = 0;
    t.colour[kInverse] = 0xFFFFFF;
    return t;
}

constexpr GridTable kGridTable = MakeGridTable();

bool RowsFit(const RESOURCEGRID& grid)
{
    if (grid.width <= 0 || grid.height <= 0 || !grid.rows) return false;
    for (int y = 0; y < grid.height; ++y)
        if (!grid.rows[y] || static_cast<int>(std::strlen(grid.rows[y])) != grid.width) return false;
    return true;
}

void Allocate(HostImage* image, int w, int h)
{
    image->width = w;
    image->height = h;
    image->pixels.assign(static_cast<size_t>(w) * h, 0);
}

}  // namespace

COLORREF GridColor(int index) { return kGridColors[index & 15]; }

bool DecodeColorGrid(const RESOURCEGRID& grid, bool icon, HostImage* color, HostImage* mask)
{
    if (!RowsFit(grid)) return false;
    Allocate(color, grid.width, grid.height);
    if (mask) Allocate(mask, grid.width, grid.height);
    const uint8_t last = icon ? kInverse : 15;  // '.' and 'x' belong to icons alone
    HostPixel* out = color->pixels.data();
    HostPixel* see = mask ? mask->pixels.data() : nullptr;
    for (int y = 0; y < grid.height; ++y) {
        const char* row = grid.rows[y];
        for (int x = 0; x < grid.width; ++x, ++out) {
            uint8_t m = kGridTable.meaning[(unsigned char)row[x]];
            if (m > last) return false;
            *out = kGridTable.colour[m];
            if (see) *see++ = m >= kScreen ? 0xFFFFFF : 0;
        }
    }
    return true;
}

bool DecodeCursorGrid(const RESOURCEGRID& grid, HostCursor* cursor)
{
    if (!RowsFit(grid)) return false;
    cursor->width = grid.width;
    cursor->height = grid.height;
    cursor->hotX = grid.hotX;
    cursor->hotY = grid.hotY;
    cursor->andMask.assign(static_cast<size_t>(grid.width) * grid.height, 1);
    cursor->xorMask.assign(cursor->andMask.size(), 0);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            size_t at = static_cast<size_t>(y) * grid.width + x;
            switch (grid.rows[y][x]) {
            case '.': break;
            case '#': cursor->andMask[at] = 0; break;
            case 'o': cursor->andMask[at] = 0, cursor->xorMask[at] = 1; break;
            case 'x': cursor->xorMask[at] = 1; break;
            default: return false;  // outside the cursor alphabet
            }
        }
    }
    return true;
}
