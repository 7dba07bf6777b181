// Boxes, rectangles with an inside-frame pen, and the row-by-row fill shared by every
// closed figure.
#include "win/gdi/raster/raster.h"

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

// Every pixel closer than `width` to an edge of the box is outline; the rest is inside.
void RectangleFigure(Box box, int width, Figure& out)
{
    int w = std::max(width, 1);
    if (box.right <= box.left || box.bottom <= box.top) return;
    int l = box.left, r = box.right - 1, t = box.top, b = box.bottom - 1;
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
    std::vector<Span> sorted(outline);
    std::sort(sorted.begin(), sorted.end(), [](const Span& a, const Span& b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    for (size_t i = 0; i < sorted.size();) {
        int y = sorted[i].y, reach = sorted[i].x1;
        for (++i; i < sorted.size() && sorted[i].y == y; ++i) {
            if (sorted[i].x0 > reach + 1) interior.push_back({y, reach + 1, sorted[i].x0 - 1});
            reach = std::max(reach, sorted[i].x1);
        }
    }
}

}  // namespace raster
