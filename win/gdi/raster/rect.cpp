// Boxes, rectangles with an inside-frame pen, and the row-by-row fill shared by every
// closed figure.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>

namespace raster {

Box NormalizeBox(int x1, int y1, int x2, int y2)
{
    return {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
}

Box NullPenBox(Box box)
{
    if (box.right <= box.left || box.bottom <= box.top) return box;
    return {box.left, box.top, box.right - 1, box.bottom - 1};
}

// A box one pixel thick: the pen runs along it and back, passing its inner pixels twice
// (raster operations that invert restore them) and its ends once; a 1 x 1 box twice.
void FlatFigure(Box box, Figure& out)
{
    int l = box.left, r = box.right - 1, t = box.top, b = box.bottom - 1;
    if (t == b) {
        out.outline.push_back({t, l, r});
        if (l == r)
            out.outline.push_back({t, l, r});
        else if (r - l >= 2)
            out.outline.push_back({t, l + 1, r - 1});
        return;
    }
    for (int y = t; y <= b; ++y) {
        out.outline.push_back({y, l, l});
        if (y != t && y != b) out.outline.push_back({y, l, l});
    }
}

// Every pixel closer than `width` to an edge of the box is outline; the rest is inside.
void RectangleFigure(Box box, int width, Figure& out)
{
    int w = std::max(width, 1);
    if (box.right <= box.left || box.bottom <= box.top) return;
    int l = box.left, r = box.right - 1, t = box.top, b = box.bottom - 1;
    if (l == r || t == b) return FlatFigure(box, out);
    bool solidRows = r - l + 1 <= 2 * w;
    for (int y = t; y <= b; ++y) {
        if (y - t < w || b - y < w || solidRows) {
            out.outline.push_back({y, l, r});
            continue;
        }
        out.outline.push_back({y, l, l + w - 1});
        out.outline.push_back({y, r - w + 1, r});
        out.interior.push_back({y, l + w, r - w});
    }
}

void FillBetweenOutline(const std::vector<Span>& outline, std::vector<Span>& interior)
{
    auto rowOrder = [](const Span& a, const Span& b) { return a.y != b.y ? a.y < b.y : a.x0 < b.x0; };
    std::vector<Span> copy;
    const std::vector<Span>* rows = &outline;
    if (!std::is_sorted(outline.begin(), outline.end(), rowOrder)) {
        copy = outline;
        std::sort(copy.begin(), copy.end(), rowOrder);
        rows = &copy;
    }
    const std::vector<Span>& sorted = *rows;
    for (size_t i = 0; i < sorted.size();) {
        int y = sorted[i].y, reach = sorted[i].x1;
        for (++i; i < sorted.size() && sorted[i].y == y; ++i) {
            if (sorted[i].x0 > reach + 1) interior.push_back({y, reach + 1, sorted[i].x0 - 1});
            reach = std::max(reach, sorted[i].x1);
        }
    }
}

}  // namespace raster
