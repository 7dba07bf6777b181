// Stretch index maps. Enlarging spreads each source pixel over its share of the destination
// with the rounding GDI uses; shrinking keeps rows nearest the centre of each band and
// columns at the band's end, the way GDI drops them.
#include "win/gdi/raster/raster.h"

#include <cstdint>

namespace raster {

namespace {

int Clamp(int64_t v, int s) { return v < 0 ? 0 : v >= s ? s - 1 : static_cast<int>(v); }

int64_t ShrunkColumn(int64_t i, int64_t s, int64_t d)
{
    if (d == 1) return s - 2;
    return ((i + 1) * s - (d + 1) / 2) / d;
}

}  // namespace

int StretchSourceIndex(int i, int s, int d, StretchAxis axis)
{
    if (s <= 1 || d <= 0) return 0;
    if (s == d) return Clamp(i, s);
    int64_t li = i, ls = s, ld = d;
    if (s < d) return Clamp((li * ls + (ls - 1) / 2) / ld, s);
    if (axis == StretchAxis::Rows) return Clamp((li * ls + ld / 2) / ld, s);
    return Clamp(ShrunkColumn(li, ls, ld), s);
}

}  // namespace raster
