// GDI's figure calls: the current position, lines and polylines with the selected pen,
// rectangles, rounded rectangles and ellipses with the pen for the frame and the brush for
// the inside. The geometry comes from the rasteriser; every pixel goes through the
// context's writers, which apply the raster operation, the origin, the clip and the depth.
#include "win/gdi/device_context.h"
#include "win/gdi/raster/raster.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Win16 coordinates are 16-bit; larger values are held at its range so that a stray
// coordinate cannot make a figure of billions of pixels.
int Coord(int v) { return std::clamp(v, -32768, 32767); }

// Pens wider than this are drawn this wide: no figure on any surface we hold needs more.
const int kWidestPen = 4096;

int PenWidth(const DcPen& pen) { return std::clamp(pen.width, 1, kWidestPen); }

// The part of the logical plane the context's surface shows, for leaving out what a wide
// pen would paint far beyond it.
raster::Box Visible(const DeviceContext* dc)
{
    GdiSurface s = DcSurface(dc);
    return {-dc->origin.x, -dc->origin.y, s.width - dc->origin.x, s.height - dc->origin.y};
}

// ---- Styled pens -------------------------------------------------------------------------
// On and off runs of the styles, in pixels, repeated along a line. Wide styled pens are
// drawn solid, as GDI draws them.
struct DashPattern {
    int runs[6];
    int count;
};

const DashPattern kDash = {{18, 6}, 2};
const DashPattern kDashDot = {{9, 6, 3, 6}, 4};
const DashPattern kDashDotDot = {{9, 3, 3, 3, 3, 3}, 6};

// Whether pixel k of a styled run is a dash (true) or a gap.
bool StyleOn(int style, long k)
{
    if (style == PS_DOT) return raster::DotPainted(k);
    const DashPattern& p = style == PS_DASH ? kDash : style == PS_DASHDOT ? kDashDot : kDashDotDot;
    int period = 0;
    for (int i = 0; i < p.count; ++i) period += p.runs[i];
    long m = k % period;
    for (int i = 0; i < p.count; ++i) {
        if (m < p.runs[i]) return i % 2 == 0;
        m -= p.runs[i];
    }
    return false;
}

bool Styled(const DcPen& pen) { return pen.width <= 1 && pen.style >= PS_DASH && pen.style <= PS_DASHDOTDOT; }

// ---- Lines -------------------------------------------------------------------------------
// One segment with the context's pen; `count` is the styled pen's pixel counter, carried on.
void DrawSegment(DeviceContext* dc, POINT a, POINT b, int& count)
{
    const DcPen& pen = dc->pen;
    if (pen.style == PS_NULL) return;
    raster::Point from{Coord(a.x), Coord(a.y)}, to{Coord(b.x), Coord(b.y)};
    if (PenWidth(pen) >= 2) {
        std::vector<raster::Span> spans;
        raster::AppendWideLine(from, to, PenWidth(pen), spans, Visible(dc));
        for (const raster::Span& s : spans) DcPaintSpan(dc, s.y, s.x0, s.x1, pen.color);
        return;
    }
    std::vector<raster::Point> pixels;
    raster::AppendThinLine(from, to, pixels);
    bool styled = Styled(pen);
    for (const raster::Point& p : pixels) {
        if (!styled || StyleOn(pen.style, count))
            DcPaintPixel(dc, p.x, p.y, pen.color);
        else if (dc->bkMode == OPAQUE)
            DcPaintPixel(dc, p.x, p.y, dc->bkColor);  // the gaps of a styled pen
        ++count;
    }
}

// ---- Closed figures ----------------------------------------------------------------------
// The box the frame lies in: an inside-frame pen keeps it inside the figure's box; other
// wide pens are centred on the thin frame, reaching out as a wide line's pen does.
raster::Box FrameBox(const DcPen& pen, raster::Box box)
{
    int w = PenWidth(pen);
    if (pen.style == PS_INSIDEFRAME || w <= 1) return box;
    return {box.left - w / 2, box.top - w / 2, box.right + (w - 1) / 2, box.bottom + (w - 1) / 2};
}

enum class Shape { Rectangle, RoundRect, Ellipse };

struct ShapeCall {
    Shape shape;
    raster::Box box;
    int ew, eh;  // the corner ellipse of a rounded rectangle
};

raster::Figure Outline(const ShapeCall& call, raster::Box box, int width, raster::Box within)
{
    raster::Figure figure;
    if (call.shape == Shape::Rectangle) raster::RectangleFigure(box, width, figure);
    if (call.shape == Shape::RoundRect) raster::RoundRectFigure(box, call.ew, call.eh, width, figure, within);
    if (call.shape == Shape::Ellipse) raster::EllipseFigure(box, width, figure, within);
    return figure;
}

// Without a pen the brush fills the figure of a box one pixel smaller on the right and
// bottom, frame and inside alike.
void FillWithoutPen(DeviceContext* dc, const ShapeCall& call)
{
    raster::Figure figure = Outline(call, raster::NullPenBox(call.box), 1, raster::kEverywhere);
    std::vector<raster::Span> area = figure.outline, once;
    area.insert(area.end(), figure.interior.begin(), figure.interior.end());
    raster::MergeSpans(area, once);  // the brush paints each pixel once
    for (const raster::Span& s : once) DcBrushSpan(dc, s.y, s.x0, s.x1);
}

// A thin styled pen runs round a rectangle's frame from its top-left corner, right along the
// top, down, back along the bottom and up, its pattern counted on from corner to corner.
void StyledFrame(DeviceContext* dc, raster::Box box)
{
    int l = box.left, t = box.top, r = box.right - 1, b = box.bottom - 1, count = 0;
    if (l > r || t > b) return;
    if (l == r && t == b) return DcPaintPixel(dc, l, t, dc->pen.color);
    const POINT corners[] = {{l, t}, {r, t}, {r, b}, {l, b}, {l, t}};
    for (int i = 1; i < 5; ++i) DrawSegment(dc, corners[i - 1], corners[i], count);
}

// A thin styled pen runs round an ellipse or a rounded rectangle clockwise from the middle of
// its top, its pattern counted pixel by pixel; corners of two pixels or less are square.
void StyledCurve(DeviceContext* dc, const ShapeCall& call)
{
    const raster::Box& box = call.box;
    if (call.shape == Shape::RoundRect &&
        (std::min(call.ew, box.right - box.left) <= 2 || std::min(call.eh, box.bottom - box.top) <= 2))
        return StyledFrame(dc, box);
    std::vector<raster::Point> path;
    if (call.shape == Shape::Ellipse)
        raster::EllipsePath(box, path);
    else
        raster::RoundRectPath(box, call.ew, call.eh, path);
    long count = 0;
    for (const raster::Point& p : path) {
        if (StyleOn(dc->pen.style, count))
            DcPaintPixel(dc, p.x, p.y, dc->pen.color);
        else if (dc->bkMode == OPAQUE)
            DcPaintPixel(dc, p.x, p.y, dc->bkColor);  // the gaps
        ++count;
    }
}

BOOL DrawShape(HDC hdc, ShapeCall call)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return FALSE;
    if (dc->pen.style == PS_NULL) {
        if (!dc->brush.null) FillWithoutPen(dc, call);
        return TRUE;
    }
    raster::Figure figure = Outline(call, FrameBox(dc->pen, call.box), PenWidth(dc->pen), Visible(dc));
    if (!dc->brush.null)
        for (const raster::Span& s : figure.interior) DcBrushSpan(dc, s.y, s.x0, s.x1);
    if (call.shape == Shape::Rectangle && Styled(dc->pen)) return StyledFrame(dc, call.box), TRUE;
    if (Styled(dc->pen)) return StyledCurve(dc, call), TRUE;
    for (const raster::Span& s : figure.outline) DcPaintSpan(dc, s.y, s.x0, s.x1, dc->pen.color);
    return TRUE;
}

raster::Box CallBox(int left, int top, int right, int bottom)
{
    return raster::NormalizeBox(Coord(left), Coord(top), Coord(right), Coord(bottom));
}

}  // namespace

// ---- The GDI calls -----------------------------------------------------------------------

DWORD MoveTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return 0;
    POINT old = dc->position;
    dc->position = {x, y};
    dc->dotCount = 0;  // a new run of the styled pen starts here
    return (DWORD)MAKELONG((WORD)(SHORT)old.x, (WORD)(SHORT)old.y);
}

BOOL LineTo(HDC hdc, int x, int y)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc) return FALSE;
    POINT to{x, y};
    DrawSegment(dc, dc->position, to, dc->dotCount);
    dc->position = to;
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count)
{
    DeviceContext* dc = DcFromHandle(hdc);
    if (!dc || !points || count < 2) return FALSE;
    int styleCount = 0;  // counted from the first point straight through the vertices
    for (int i = 1; i < count; ++i) DrawSegment(dc, points[i - 1], points[i], styleCount);
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    return DrawShape(hdc, {Shape::Rectangle, CallBox(left, top, right, bottom), 0, 0});
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height)
{
    return DrawShape(
        hdc, {Shape::RoundRect, CallBox(left, top, right, bottom), std::abs(Coord(width)), std::abs(Coord(height))});
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom)
{
    return DrawShape(hdc, {Shape::Ellipse, CallBox(left, top, right, bottom), 0, 0});
}
