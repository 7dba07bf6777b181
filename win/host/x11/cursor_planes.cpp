// Turns AND/XOR cursors into X's source and mask planes.
#include "win/host/x11/cursor_planes.h"

namespace {

enum class Shade { Clear, Black, White, Invert };

Shade ShadeAt(const HostCursor& c, int x, int y)
{
    size_t i = (size_t)y * c.width + x;
    bool a = c.andMask[i] != 0, x1 = c.xorMask[i] != 0;
    if (a) return x1 ? Shade::Invert : Shade::Clear;
    return x1 ? Shade::White : Shade::Black;
}

bool NextToInvert(const HostCursor& c, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            int nx = x + dx, ny = y + dy;
            if (nx >= 0 && ny >= 0 && nx < c.width && ny < c.height && ShadeAt(c, nx, ny) == Shade::Invert) return true;
        }
    return false;
}

void SetBit(std::vector<uint8_t>& plane, int stride, int x, int y)
{
    plane[(size_t)y * stride + x / 8] |= (uint8_t)(1u << (x % 8));
}

}  // namespace

bool X11MakeCursorPlanes(const HostCursor& c, X11CursorPlanes* planes)
{
    size_t count = (size_t)c.width * c.height;
    if (c.width <= 0 || c.height <= 0 || c.andMask.size() != count || c.xorMask.size() != count) return false;
    int stride = (c.width + 7) / 8;
    X11CursorPlanes p{c.width, c.height, std::vector<uint8_t>((size_t)stride * c.height),
        std::vector<uint8_t>((size_t)stride * c.height)};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) {
            Shade s = ShadeAt(c, x, y);
            if (s == Shade::Clear && NextToInvert(c, x, y)) s = Shade::White;  // the visible edge
            if (s == Shade::Clear) continue;
            SetBit(p.mask, stride, x, y);
            if (s == Shade::White) SetBit(p.source, stride, x, y);
        }
    *planes = std::move(p);
    return true;
}
