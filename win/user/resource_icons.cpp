// The system's icons, drawn as Windows 3.1 draws them: the stop sign, the question mark,
// the exclamation mark and the information sign that message boxes show, and the plain
// application icon. Each is made once, as a grid built from a shape and a glyph.
#include "win/user/ui_internal.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// SystemIcon looks up a description by number, and MakeIcon turns it into a 32 × 32 text grid:
// ShapeAt colours the shape, then DrawGlyph or a caption bar goes on top. The grid takes the same
// decoder as a program's own icons, and the handle is kept for later requests.
enum class Shape { Circle, Octagon, Window };

// A null row ends the glyph early. Rows must be equally long, because DrawGlyph reads each one to
// the full width.
struct Glyph {
    const char* rows[7];
    int scale;
    char ink;
};

struct SystemIconDesc {
    WORD id;
    Shape shape;
    char fill;
    Glyph glyph;
};

const SystemIconDesc kIcons[] = {
    {32513, Shape::Octagon, '9',
        {{"###.###.###.###", "#....#..#.#.#.#", "###..#..#.#.###", "..#..#..#.#.#..", "###..#..###.#..", nullptr,
             nullptr},
            1, 'f'}},
    {32514, Shape::Circle, 'f', {{".###.", "#...#", "...#.", "..#..", "..#..", ".....", "..#.."}, 3, 'c'}},
    {32515, Shape::Circle, 'b', {{"##", "##", "##", "##", "##", "..", "##"}, 3, '0'}},
    {32516, Shape::Circle, 'c', {{"##", "..", "##", "##", "##", "##", "##"}, 3, 'f'}},
    {32512, Shape::Window, 'f', {{nullptr}, 1, '0'}},
};

// Inside (2), on the outline (1) or outside (0) a shape, at pixel (x, y) of 32 × 32.
int ShapeAt(Shape shape, int x, int y)
{
    // The centre falls between pixels 15 and 16, which keeps the shapes symmetrical.
    double dx = std::fabs(x - 15.5), dy = std::fabs(y - 15.5);
    auto inside = [&](double grow) {
        switch (shape) {
        case Shape::Circle: return dx * dx + dy * dy <= (14.5 + grow) * (14.5 + grow);
        case Shape::Octagon: return dx <= 14.5 + grow && dy <= 14.5 + grow && dx + dy <= 20.5 + grow;
        case Shape::Window: return dx <= 13.5 + grow && dy <= 12.5 + grow;
        }
        return false;
    };
    // Shrinking the shape by 1.3 separates fill from outline. On row 15 of the circle, x = 1 is
    // outside, x = 2 is outline and x = 3 is fill.
    if (inside(-1.3)) return 2;
    return inside(0) ? 1 : 0;
}

void DrawGlyph(std::string* rows, const Glyph& glyph)
{
    int height = 0, width = 0;
    while (height < 7 && glyph.rows[height])
        width = std::max<int>(width, static_cast<int>(std::strlen(glyph.rows[height]))), ++height;
    // Centres the scaled glyph: 5 by 7 cells at scale 3 cover 15 by 21 pixels, so left is 8 and
    // top is 5.
    int left = (32 - width * glyph.scale) / 2, top = (32 - height * glyph.scale) / 2;
    for (int gy = 0; gy < height * glyph.scale; ++gy)
        for (int gx = 0; gx < width * glyph.scale; ++gx)
            if (glyph.rows[gy / glyph.scale][gx / glyph.scale] == '#') rows[top + gy][left + gx] = glyph.ink;
}

HICON MakeIcon(const SystemIconDesc& desc)
{
    std::string rows[32];
    const char* pointers[32];
    for (int y = 0; y < 32; ++y) {
        rows[y].assign(32, '.');
        for (int x = 0; x < 32; ++x) {
            int where = ShapeAt(desc.shape, x, y);
            if (where) rows[y][x] = where == 2 ? desc.fill : '0';
        }
    }
    // The bar covers the inner of the two outline pixels, leaving one around it. A window's glyph
    // is not drawn.
    if (desc.shape == Shape::Window)
        for (int y = 4; y < 9; ++y)
            for (int x = 3; x < 29; ++x) rows[y][x] = '4';  // the caption bar
    else
        DrawGlyph(rows, desc.glyph);
    // Taken once the drawing is done; the pointers borrow from rows, which outlives the decoding
    // below.
    for (int y = 0; y < 32; ++y) pointers[y] = rows[y].c_str();
    RESOURCEGRID grid{32, 32, pointers, 0, 0};
    HostImage color, mask;
    DecodeColorGrid(grid, true, &color, &mask);
    return IconNew(color, mask, true);
}

}  // namespace

HICON SystemIcon(LPCSTR name)
{
    static HICON made[std::size(kIcons)] = {};
    // Text names have no system icon. A null name passes as number 0 and matches nothing in the
    // table.
    if (!IS_INTRESOURCE(name)) return nullptr;
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    for (size_t i = 0; i < std::size(kIcons); ++i) {
        if (kIcons[i].id != id) continue;
        // Made on first request; later calls return the same handle, which is shared and so
        // survives DestroyIcon.
        if (!made[i]) made[i] = MakeIcon(kIcons[i]);
        return made[i];
    }
    return nullptr;
}
