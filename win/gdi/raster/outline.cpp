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

namespace {

int FloorHalf(int v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// The pixels of one half of a row of the outline, as a run: those at or right of column
// `from` (the right half), or at or left of column `to` (the left half). False when there
// are none.
bool HalfRow(const RowRuns& r, bool right, int from, int to, int& x0, int& x1)
{
    x0 = INT_MAX;
    x1 = INT_MIN;
    if (r.left <= r.leftEnd) {
        int s = right ? std::max(r.left, from) : r.left, e = right ? r.leftEnd : std::min(r.leftEnd, to);
        if (s <= e) x0 = s, x1 = e;
    }
    if (r.rightStart <= r.right) {
        int s = right ? std::max(r.rightStart, from) : r.rightStart, e = right ? r.right : std::min(r.right, to);
        if (s <= e) x0 = std::min(x0, s), x1 = std::max(x1, e);
    }
    return x0 <= x1;
}

struct PathPoint {
    Point at;
    bool right;   // on the right half
    bool joined;  // drawn to from the point before
};

// The outline's pixels in order round it: down the right half from the top, then up the left
// half, each row's pixels as the pen meets them. Pixels along a row are in line, so a row
// gives only its first and last. Rows far beyond `within` are left out, and the pen is
// lifted across them.
std::vector<PathPoint> RoundPath(const OutlineRows& outline, Box path, int reach, Box within, bool& closed)
{
    std::vector<PathPoint> points;
    int n = static_cast<int>(outline.row.size()), cx2 = path.left + path.right - 1;
    points.reserve(4 * n + 4);
    // A pixel x is on the right half when 2x >= cx2, on the left when 2x <= cx2.
    int fromRight = FloorHalf(cx2 + 1), toLeft = FloorHalf(cx2);
    // Rows further off than twice the pen's reach cannot paint within the limit. Pixels off
    // to a side are held at the pen's reach beyond it, where what the pen paints still marks
    // the row's runs but shows nothing within the limit.
    int first = within.top - 2 * reach, last = within.bottom + 2 * reach;
    int lo = within.left - reach, hi = within.right + reach;
    bool lifted = false, liftedFirst = false;
    auto visit = [&](int i, bool right, bool leftToRight) {
        int y = outline.top + i, x0, x1;
        if (!HalfRow(outline.row[i], right, fromRight, toLeft, x0, x1)) return;
        if (y < first || y > last) {
            lifted = true;
            return;
        }
        x0 = std::clamp(x0, lo, hi);
        x1 = std::clamp(x1, lo, hi);
        for (int x : {leftToRight ? x0 : x1, leftToRight ? x1 : x0}) {
            if (!points.empty() && !lifted && points.back().at.x == x && points.back().at.y == y) continue;
            if (points.empty()) liftedFirst = lifted;
            points.push_back({{x, y}, right, !points.empty() && !lifted});
            lifted = false;
        }
    };
    // The upper half's rows are those with 2i <= n - 1, the lower half's those with
    // 2i >= n - 1: the middle row of an odd height belongs to both, as both arcs pass it.
    for (int i = 0; 2 * i <= n - 1; ++i) visit(i, true, true);
    for (int i = (n - 1 + 1) / 2; i < n; ++i) visit(i, true, false);
    for (int i = n - 1; 2 * i >= n - 1; --i) visit(i, false, false);
    for (int i = (n - 1) / 2; i >= 0; --i) visit(i, false, true);
    closed = !lifted && !liftedFirst;  // the pen comes back to where it started
    if (closed && points.size() > 1 && points[0].at.x == points.back().at.x && points[0].at.y == points.back().at.y)
        points.pop_back();
    return points;
}

// Most steps round an outline go to a neighbouring pixel: their bodies, drawn once from the
// origin, are moved to each step. Figures come one pen at a time, so the last pen's are kept.
struct PenSteps {
    int width = 0;
    std::vector<Span> tip, step[3][3];
};

const PenSteps& StepsOf(int width)
{
    thread_local PenSteps pen;
    if (pen.width == width) return pen;
    pen.width = width;
    pen.tip = PenTip(width);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            pen.step[dy + 1][dx + 1].clear();
            AppendWideBody({0, 0}, {dx, dy}, WideBodyOffsets(dx, dy, width), kEverywhere, pen.step[dy + 1][dx + 1]);
        }
    return pen;
}

}  // namespace

void AppendOutlinePath(const OutlineRows& outline, Box path, std::vector<Point>& out)
{
    int n = static_cast<int>(outline.row.size()), cx2 = path.left + path.right - 1;
    // The right half takes the pixels with 2x >= cx2, the left half the others, so that each
    // pixel comes once; the middle row of an odd height is the upper half's.
    int fromRight = FloorHalf(cx2 + 1), toLeft = FloorHalf(cx2 + 1) - 1;
    auto visit = [&](int i, bool right, bool leftToRight) {
        int x0, x1, y = outline.top + i;
        if (!HalfRow(outline.row[i], right, fromRight, toLeft, x0, x1)) return;
        if (leftToRight)
            for (int x = x0; x <= x1; ++x) out.push_back({x, y});
        else
            for (int x = x1; x >= x0; --x) out.push_back({x, y});
    };
    for (int i = 0; 2 * i <= n - 1; ++i) visit(i, true, true);
    for (int i = n / 2 + n % 2; i < n; ++i) visit(i, true, false);
    for (int i = n - 1; 2 * i > n - 1; --i) visit(i, false, false);
    for (int i = (n - 1) / 2; i >= 0; --i) visit(i, false, true);
}

void WideFrame(const OutlineRows& outline, Box path, Box box, int width, Box within, Figure& out)
{
    int reach = width / 2 + 1;
    bool closed = false;
    std::vector<PathPoint> points = RoundPath(outline, path, reach, within, closed);
    if (points.empty()) return;
    int top = outline.top - reach, rowsCount = static_cast<int>(outline.row.size()) + 2 * reach + 1;
    std::vector<RowRuns> rows(rowsCount);  // per row: the left half's run and the right half's
    auto mark = [&](const Span& s, bool right) {
        int i = s.y - top;
        if (i < 0 || i >= rowsCount) return;
        RowRuns& r = rows[i];
        if (right) {
            r.rightStart = std::min(r.rightStart, s.x0);
            r.right = std::max(r.right, s.x1);
        } else {
            r.left = std::min(r.left, s.x0);
            r.leftEnd = std::max(r.leftEnd, s.x1);
        }
    };
    const PenSteps& pen = StepsOf(width);
    const std::vector<Span>& tip = pen.tip;
    std::vector<Span> spans;
    size_t count = points.size();
    for (size_t k = 0; k < count; ++k) {
        const PathPoint& p = points[k];
        for (const Span& t : tip) mark({p.at.y + t.y, p.at.x + t.x0, p.at.x + t.x1}, p.right);
        const PathPoint* q = nullptr;  // the point the pen goes on to, if it stays down
        if (k + 1 < count && points[k + 1].joined)
            q = &points[k + 1];
        else if (k + 1 == count && closed && count > 1)
            q = &points[0];
        if (!q) continue;
        int dx = q->at.x - p.at.x, dy = q->at.y - p.at.y;
        if (std::abs(dx) <= 1 && std::abs(dy) <= 1) {
            for (const Span& s : pen.step[dy + 1][dx + 1]) mark({p.at.y + s.y, p.at.x + s.x0, p.at.x + s.x1}, p.right);
            continue;
        }
        spans.clear();
        AppendWideBody(p.at, q->at, WideBodyOffsets(dx, dy, width), within, spans);
        for (const Span& s : spans) mark(s, p.right);
    }
    out.outline.reserve(out.outline.size() + 2 * rowsCount);
    out.interior.reserve(out.interior.size() + rowsCount);
    bool solid = 2 * width >= std::min(box.right - box.left, box.bottom - box.top);
    for (int i = 0; i < rowsCount; ++i) {
        RowRuns r = rows[i];
        int y = top + i, g0, g1;
        if (y < box.top || y >= box.bottom || !Reached(r)) continue;
        // Each half's run is clipped to the box; a half the pen missed takes the other's.
        auto clip = [&](int& a, int& b) {
            a = std::max(a, box.left);
            b = std::min(b, box.right - 1);
        };
        clip(r.left, r.leftEnd);
        clip(r.rightStart, r.right);
        if (!Reached(r)) continue;
        if (solid || !Gap(r, g0, g1)) {
            int x0 = std::min(r.left, r.rightStart), x1 = std::max(r.leftEnd, r.right);
            if (r.left > r.leftEnd) x0 = r.rightStart, x1 = r.right;
            if (r.rightStart > r.right) x0 = r.left, x1 = r.leftEnd;
            out.outline.push_back({y, x0, x1});
            continue;
        }
        out.outline.push_back({y, r.left, r.leftEnd});
        out.outline.push_back({y, r.rightStart, r.right});
        out.interior.push_back({y, g0, g1});
    }
}

}  // namespace raster
