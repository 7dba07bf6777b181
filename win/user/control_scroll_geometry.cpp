// The geometry of a vertical scroll bar: square arrow buttons at both ends and a square
// thumb whose place in the track stands for the position within the range.
#include "win/user/ui_models.h"

#include <algorithm>

namespace {
// Splits a vertical bar into arrows, track and thumb, classifies points against those rectangles,
// and turns a dragged thumb's top back into a position. LayoutVScroll fills the ScrollGeometry
// that VScrollHit and VScrollPosAt then work from, so a geometry must match the bar and range in
// use. Nothing is kept between calls.
constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbTrack = 5;

bool Inside(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }
}  // namespace

ScrollGeometry LayoutVScroll(const RECT& bar, int minPos, int maxPos, int pos)
{
    ScrollGeometry g;
    int width = bar.right - bar.left, height = bar.bottom - bar.top;
    // Half the height is the limit so that the arrows of a short bar meet instead of overlapping.
    int arrow = std::min(width, height / 2);
    g.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    g.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    g.track = RECT{bar.left, g.up.bottom, bar.right, g.down.top};
    int trackHeight = g.track.bottom - g.track.top;
    if (maxPos <= minPos || trackHeight < width) return g;  // nothing to scroll: no thumb
    int span = trackHeight - width;
    int at = std::clamp(pos, minPos, maxPos) - minPos;
    // The product is widened before dividing. A 16 by 100 bar at top 0 has span 52, so position 50
    // of 0..100 puts the thumb at 16 + 26 = 42.
    int top = g.track.top + static_cast<int>(static_cast<long long>(span) * at / (maxPos - minPos));
    g.thumb = RECT{bar.left, top, bar.right, top + width};
    return g;
}

int VScrollHit(const ScrollGeometry& g, POINT p)
{
    if (Inside(g.up, p)) return kLineUp;
    if (Inside(g.down, p)) return kLineDown;
    if (!Inside(g.track, p)) return -1;
    if (g.thumb.bottom > g.thumb.top) {
        if (Inside(g.thumb, p)) return kThumbTrack;
        return p.y < g.thumb.top ? kPageUp : kPageDown;
    }
    return -1;
}

int VScrollPosAt(const ScrollGeometry& g, int minPos, int maxPos, int thumbTop)
{
    int width = g.track.right - g.track.left;
    int span = (g.track.bottom - g.track.top) - width;
    if (span <= 0 || maxPos <= minPos) return minPos;
    int offset = std::clamp(thumbTop - g.track.top, 0, span);
    // Half the span is added to round to the nearest position: top 42 gives (26 * 100 + 26) / 52 =
    // 50.
    return minPos + static_cast<int>((static_cast<long long>(offset) * (maxPos - minPos) + span / 2) / span);
}
