// Figures from outline rows: the thin outline itself, or the ring of a wide pen.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>

namespace raster {

namespace {

bool Reached(const RowRuns& r) { return r.left <= r.leftEnd || r.rightStart <= r.right; }
int Leftmost(const RowRuns& r) { return r.left <= r.leftEnd ? r.left : r.rightStart; }
int Rightmost(const RowRuns& r) { return r.rightStart <= r.right ? r.right : r.leftEnd; }

// The pixels strictly between the two runs, or false when the runs meet.
bool Gap(const RowRuns& r, int& x0, int& x1)
{
    if (r.left > r.leftEnd || r.rightStart > r.right) return false;
    x0 = r.leftEnd + 1;
    x1 = r.rightStart - 1;
    return x0 <= x1;
}

}  // namespace

void ThinFigure(const OutlineRows& rows, Figure& out)
{
    for (size_t i = 0; i < rows.row.size(); ++i) {
        const RowRuns& r = rows.row[i];
        int y = rows.top + static_cast<int>(i), g0, g1;
        if (!Reached(r)) continue;
        if (!Gap(r, g0, g1)) {
            out.outline.push_back({y, Leftmost(r), Rightmost(r)});
            continue;
        }
        out.outline.push_back({y, r.left, r.leftEnd});
        out.outline.push_back({y, r.rightStart, r.right});
        out.interior.push_back({y, g0, g1});
    }
}

void RingFigure(const OutlineRows& outer, const OutlineRows& inner, Figure& out)
{
    for (size_t i = 0; i < outer.row.size(); ++i) {
        const RowRuns& r = outer.row[i];
        int y = outer.top + static_cast<int>(i), g0 = 0, g1 = -1;
        if (!Reached(r)) continue;
        int L = Leftmost(r), R = Rightmost(r), j = y - inner.top;
        bool hole = j >= 0 && j < static_cast<int>(inner.row.size()) && Gap(inner.row[j], g0, g1);
        g0 = std::max(g0, L + 1);
        g1 = std::min(g1, R - 1);
        if (!hole || g0 > g1) {
            out.outline.push_back({y, L, R});
            continue;
        }
        out.outline.push_back({y, L, g0 - 1});
        out.outline.push_back({y, g1 + 1, R});
        out.interior.push_back({y, g0, g1});
    }
}

}  // namespace raster
