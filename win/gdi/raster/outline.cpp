// Figures from outline rows: the thin outline itself, or the ring of a wide pen.
#include "win/gdi/raster/ellipse_rows.h"

#include <algorithm>
#include <climits>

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

// Runs on neighbouring rows of a thin outline touch at least at a corner, and the tip's
// rows are contiguous, so what the tip covers on each side of a row is one run: the reach
// of the tip over the path's rows near it.
void StampRows(const OutlineRows& path, int width, Box within, std::vector<Span>& out)
{
    std::vector<Span> tip = PenTip(width);
    int reach = width / 2 + 1, n = static_cast<int>(path.row.size());
    int lo = within.left - reach, hi = within.right + reach;
    int first = std::max(path.top - reach, within.top - reach);
    int last = std::min(path.top + n + reach, within.bottom + reach);
    for (int y = first; y <= last; ++y) {
        RowRuns side;
        for (const Span& t : tip) {
            int i = y - t.y - path.top;
            if (i < 0 || i >= n) continue;
            const RowRuns& r = path.row[i];
            if (r.left <= r.leftEnd) {
                side.left = std::min(side.left, std::clamp(r.left, lo, hi) + t.x0);
                side.leftEnd = std::max(side.leftEnd, std::clamp(r.leftEnd, lo, hi) + t.x1);
            }
            if (r.rightStart <= r.right) {
                side.rightStart = std::min(side.rightStart, std::clamp(r.rightStart, lo, hi) + t.x0);
                side.right = std::max(side.right, std::clamp(r.right, lo, hi) + t.x1);
            }
        }
        if (!Reached(side)) continue;
        int g0, g1;
        if (!Gap(side, g0, g1)) {
            out.push_back({y, Leftmost(side), std::max(side.right, side.leftEnd)});
            continue;
        }
        out.push_back({y, side.left, side.leftEnd});
        out.push_back({y, side.rightStart, side.right});
    }
}

void EvenPenFigure(Box box, const Figure& own, const Figure& taller, Figure& out)
{
    int h = box.bottom - box.top;
    std::vector<RowRuns> rows(h > 0 ? h : 0);  // per row: the outer reach, and the hole
    auto reach = [&](const Span& s) {
        if (s.y < box.top || s.y >= box.bottom) return;
        RowRuns& r = rows[s.y - box.top];
        r.left = std::min(r.left, s.x0);
        r.right = std::max(r.right, s.x1);
    };
    for (const Span& s : taller.outline) reach(s);
    for (const Span& s : taller.interior) reach(s);
    for (const Span& s : own.interior) {
        if (s.y < box.top || s.y >= box.bottom) continue;
        RowRuns& r = rows[s.y - box.top];
        r.leftEnd = s.x0 - 1;  // the hole lies between leftEnd and rightStart
        r.rightStart = s.x1 + 1;
    }
    for (int i = 0; i < h; ++i) {
        const RowRuns& r = rows[i];
        int y = box.top + i;
        if (r.left > r.right) continue;
        bool hole = r.leftEnd != INT_MIN && r.leftEnd >= r.left && r.rightStart <= r.right;
        if (!hole) {
            out.outline.push_back({y, r.left, r.right});
            continue;
        }
        out.outline.push_back({y, r.left, r.leftEnd});
        out.outline.push_back({y, r.rightStart, r.right});
        out.interior.push_back({y, r.leftEnd + 1, r.rightStart - 1});
    }
}

}  // namespace raster
