// Text grids turned into pictures: the colour alphabet of bitmaps and icons, and the
// monochrome alphabet of cursors.
#include "win/user/ui_models.h"

#include <cstring>

namespace {

// clang-format off
const COLORREF kGridColors[16] = {
    RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
    RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
    RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};
// clang-format on

int HexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

HostPixel PixelOf(COLORREF c) { return (c & 0xff) << 16 | (c & 0xff00) | (c >> 16 & 0xff); }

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
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            char c = grid.rows[y][x];
            size_t at = static_cast<size_t>(y) * grid.width + x;
            if (!GridCharIsValid(c, icon ? GridAlphabet::Icon : GridAlphabet::Bitmap)) return false;
            int index = HexDigit(c);
            bool see = icon && (c == '.' || c == 'x');
            color->pixels[at] = see ? (c == 'x' ? 0xFFFFFF : 0) : PixelOf(kGridColors[index]);
            if (mask) mask->pixels[at] = see ? 0xFFFFFF : 0;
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
