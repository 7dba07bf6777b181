// The layout of the main window's children: pure arithmetic on the client size.
#include "records/layout.h"

#include "records/ids.h"

LayoutMetricsRecord LayoutMetrics;

namespace {

using Wide = long long;  // no product of any client size can overflow it

// The layout's factors are defined in floating point: 0.25, 6.0 and 32.0 in single
// precision, 0.6, 0.65 and 0.4 as the nearest doubles, products and the quotient in extended
// precision, truncated toward zero. These integer rules give exactly those results for every
// size, negative ones included, on any machine. The stored 0.6 lies just below 0.6 and the
// stored 0.65 and 0.4 just above theirs, so only the width term loses a cell where
// 0.6 * (w - 64) would be a multiple of 32, always toward zero.
Wide Margin(Wide w) { return w - 64 >= 24 ? 6 : (w - 64) / 4; }

Wide CellSize(Wide w, Wide h)
{
    Wide x = w - 64;
    Wide cw = x > 0 ? (3 * x - 1) / 160 : x < 0 ? -((-3 * x - 1) / 160) : 0;
    Wide ch = 13 * h / 640;
    return cw < ch ? cw : ch;
}

Wide ColorButtonWidth(Wide w, Wide editSize)
{
    Wide r = 2 * (w - 64 - editSize) / 5;
    return r < 32 ? r : 32;
}

}  // namespace

// Every sum is formed wide, so that no client size overflows, however large the settings
// file makes it.
void ComputeLayout(LayoutMetricsRecord* m, int w, int h)
{
    Wide bx = m->BorderX, by = m->BorderY;
    Wide margin = Margin(w);
    Wide cell = CellSize(w, h);
    Wide edit = 32 * cell, tool = cell > 4 ? 32 : 16;
    Wide colorWidth = ColorButtonWidth(w, edit);
    Wide editX = 2 * colorWidth + 2 * margin, editY = 2 * (tool + 2 * by + 1) + 2 * margin;
    Wide indicatorHeight = 2 * by + 16;
    // The vertical centring too takes the edit grid's extent with BorderX.
    Wide editOuter = edit + 2 * bx;
    Wide sampleX = editX + editOuter + ((Wide)w - editX - editOuter - (32 + 2 * bx)) / 2;
    Wide sampleY = editY + (editOuter - (32 + 2 * by)) / 2;
    m->ClientWidth = w;
    m->ClientHeight = h;
    m->SampleSize = 32;
    m->ScreenSize = 2 * m->SampleSize;
    m->Margin = (int)margin;
    m->CellSize = (int)cell;
    m->EditSize = (int)edit;
    m->ToolButtonSize = (int)tool;
    m->ColorButtonWidth = (int)colorWidth;
    m->ColorButtonHeight = (int)(edit / 8);
    m->EditX = (int)editX;
    m->EditY = (int)editY;
    m->ColorButtonsX = (int)margin;
    m->ColorButtonsY = (int)editY;
    m->IndicatorWidth = (int)colorWidth;
    m->IndicatorHeight = (int)indicatorHeight;
    m->IndicatorX = (int)margin;
    m->IndicatorY = (int)(2 * (tool + 2 * by) + 1 - indicatorHeight + margin);
    m->ScreenIndicatorX = (int)margin;
    m->ScreenIndicatorY = (int)(tool + 2 * by - indicatorHeight + margin);
    m->ToolButtonsX = (int)editX;
    m->ToolButtonsY = (int)margin;
    m->SampleX = (int)sampleX;
    m->SampleY = (int)sampleY;
    m->ScreenX = (int)(sampleX - 16);
    m->ScreenY = (int)(sampleY - 16);
}

ChildPlace ChildRect(const LayoutMetricsRecord& m, int child)
{
    int bx = m.BorderX, by = m.BorderY;
    if (child >= CHILD_TOOL0) {
        int t = child - CHILD_TOOL0, f = m.ToolButtonSize;
        return {m.ToolButtonsX + (t / 2) * (f + 2 * bx + 1), m.ToolButtonsY + (t % 2) * (f + 2 * by + 1), f + 2 * bx,
            f + 2 * by};
    }
    if (child >= CHILD_COLOR0) {
        int k = child - CHILD_COLOR0;
        return {m.ColorButtonsX + (k % 2) * m.ColorButtonWidth, m.ColorButtonsY + (k / 2) * m.ColorButtonHeight,
            m.ColorButtonWidth, m.ColorButtonHeight};
    }
    switch (child) {
    case CHILD_EDIT: return {m.EditX, m.EditY, m.EditSize + 2 * bx, m.EditSize + 2 * by};
    case CHILD_SAMPLE: return {m.SampleX, m.SampleY, m.SampleSize + 2 * bx, m.SampleSize + 2 * by};
    case CHILD_SCREEN: return {m.ScreenX, m.ScreenY, m.ScreenSize + 2 * bx, m.ScreenSize + 2 * by};
    case CHILD_LEFT_INDICATOR: return {m.IndicatorX, m.IndicatorY, m.IndicatorWidth, m.IndicatorHeight};
    case CHILD_RIGHT_INDICATOR:
        return {m.IndicatorX + m.IndicatorWidth, m.IndicatorY, m.IndicatorWidth, m.IndicatorHeight};
    default: return {m.ScreenIndicatorX, m.ScreenIndicatorY, 2 * m.IndicatorWidth, m.IndicatorHeight};
    }
}

int ChildControlId(int child)
{
    static const int fixed[CHILD_COLOR0] = {
        IDC_EDIT, IDC_PREVIEW, IDC_PREVIEW, IDC_LEFTCOLOR, IDC_RIGHTCOLOR, IDC_SCREENCOLOR};
    if (child >= CHILD_TOOL0) return IDT_LINE + child - CHILD_TOOL0;
    if (child >= CHILD_COLOR0) return IDC_COLOR0 + child - CHILD_COLOR0;
    return fixed[child];
}
