// The palette: the 16 colour buttons and the three indicators, the colours of the left and
// right mouse buttons and the screen colour with their brushes, the three operations that
// choose them, and the screen mode that the indicators switch.
#include "palette/palette.h"

#include "image/image.h"
#include "palette/buttons.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"

HWND LeftIndicator, RightIndicator, ScreenIndicator;
HWND ColorButtons[16];

namespace {

void ReplaceBrush(HBRUSH* brush, COLORREF color)
{
    if (*brush) DeleteObject((HGDIOBJ)*brush);
    *brush = CreateSolidBrush(color);
}

// The three indicators, each with the colour it shows.
struct IndicatorRow {
    HWND* window;
    int child, id;
    SHORT EditorStateRecord::*color;
    COLORREF EditorStateRecord::*rgb;
    HBRUSH EditorStateRecord::*brush;
    const char* failure;
};

// clang-format off
const IndicatorRow kIndicators[3] = {
    {&LeftIndicator, CHILD_LEFT_INDICATOR, IDC_LEFTCOLOR, &EditorStateRecord::LeftColor, &EditorStateRecord::LeftRGB,
        &EditorStateRecord::LeftBrush, "Unable to create left color window"},
    {&RightIndicator, CHILD_RIGHT_INDICATOR, IDC_RIGHTCOLOR, &EditorStateRecord::RightColor,
        &EditorStateRecord::RightRGB, &EditorStateRecord::RightBrush, "Unable to create right color window"},
    {&ScreenIndicator, CHILD_SCREEN_INDICATOR, IDC_SCREENCOLOR, &EditorStateRecord::ScreenColor,
        &EditorStateRecord::ScreenRGB, &EditorStateRecord::ScreenBrush, "Unable to create screen color window"},
};
// clang-format on

const IndicatorRow& IndicatorOf(int id) { return kIndicators[id - IDC_LEFTCOLOR]; }

// An indicator's colour: its index, its palette entry and its brush, and the indicator
// shows it.
void SetIndicatorColor(int indicatorId, int buttonId)
{
    const IndicatorRow& row = IndicatorOf(indicatorId);
    EditorState.*row.color = (SHORT)(buttonId - IDC_COLOR0);
    EditorState.*row.rgb = ColorTable[EditorState.*row.color];
    ReplaceBrush(&(EditorState.*row.brush), EditorState.*row.rgb);
    Invalidate(*row.window);
}

}  // namespace

void SetLeftColor(int buttonId) { SetIndicatorColor(IDC_LEFTCOLOR, buttonId); }
void SetRightColor(int buttonId) { SetIndicatorColor(IDC_RIGHTCOLOR, buttonId); }

// The screen colour shows through every transparent pixel.
void SetScreenColor(int buttonId)
{
    SetIndicatorColor(IDC_SCREENCOLOR, buttonId);
    RecolorTransparent();
    Invalidate(ScreenWindow);
    Invalidate(SampleWindow);
    Invalidate(EditWindow);
}

BOOL ToolColor(int button, int* colorIndex, HBRUSH* brush)
{
    int id;
    if (EditorState.ScreenMode == 1)
        id = IDC_SCREENCOLOR;
    else if (button == 1)
        id = IDC_LEFTCOLOR;
    else if (button == 2)
        id = IDC_RIGHTCOLOR;
    else
        return FALSE;
    const IndicatorRow& row = IndicatorOf(id);
    *colorIndex = EditorState.*row.color;
    *brush = EditorState.*row.brush;
    return TRUE;
}

void CreateColorBrushes()
{
    for (const IndicatorRow& row : kIndicators) ReplaceBrush(&(EditorState.*row.brush), EditorState.*row.rgb);
}

void DeleteColorBrushes()
{
    for (const IndicatorRow& row : kIndicators) {
        HBRUSH& brush = EditorState.*row.brush;
        if (brush) DeleteObject((HGDIOBJ)brush);
        brush = nullptr;
    }
}

void ReapplyColors()
{
    SetLeftColor(IDC_COLOR0 + EditorState.LeftColor);
    SetRightColor(IDC_COLOR0 + EditorState.RightColor);
    SetScreenColor(IDC_COLOR0 + EditorState.ScreenColor);
}

// ---- The windows ------------------------------------------------------------------------

namespace {

void InvalidateIndicators()
{
    Invalidate(ScreenIndicator);
    Invalidate(LeftIndicator);
    Invalidate(RightIndicator);
}

// The thick frame around the pair in use: the screen indicator in screen mode, else the
// left and right indicators. Without a wide pen, three nested one-pixel frames draw it.
void DrawModeFrame(HDC dc)
{
    const LayoutMetricsRecord& m = LayoutMetrics;
    int x = EditorState.ScreenMode == 1 ? m.ScreenIndicatorX : m.IndicatorX;
    int y = EditorState.ScreenMode == 1 ? m.ScreenIndicatorY : m.IndicatorY;
    int width = 2 * m.IndicatorWidth, height = m.IndicatorHeight;
    HPEN pen = CreatePen(PS_INSIDEFRAME, 3, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(dc, pen ? (HGDIOBJ)pen : GetStockObject(BLACK_PEN));
    if (pen)
        Rectangle(dc, x, y, x + width, y + height);
    else
        for (int inset = 0; inset < 3; ++inset)
            Rectangle(dc, x + inset, y + inset, x + width - inset, y + height - inset);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    if (pen) DeleteObject(pen);
}

// "Screen", centred on the screen indicator: white on the dark colours, black on the light.
void DrawScreenLabel(HDC dc)
{
    const LayoutMetricsRecord& m = LayoutMetrics;
    if (LabelFont) SelectObject(dc, LabelFont);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, EditorState.ScreenColor < 8 ? ColorTable[15] : ColorTable[0]);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    int x = m.ScreenIndicatorX + (2 * m.IndicatorWidth - 6 * tm.tmAveCharWidth) / 2;
    int y = m.ScreenIndicatorY + (m.IndicatorHeight - tm.tmHeight + tm.tmExternalLeading) / 2;
    TextOut(dc, x, y, "Screen", 6);
}

}  // namespace

BOOL CreateColorWindows(HINSTANCE instance)
{
    for (const IndicatorRow& row : kIndicators) {
        *row.window = CreatePaletteButton(instance, row.child, row.id);
        if (!*row.window) {
            ReportError(row.failure);
            return FALSE;
        }
        ReplaceBrush(&(EditorState.*row.brush), EditorState.*row.rgb);
        SubclassButton(*row.window);
    }
    for (int i = 0; i < 16; ++i) {  // row by row, two to a row
        ColorButtons[i] = CreatePaletteButton(instance, CHILD_COLOR0 + i, IDC_COLOR0 + i);
        if (!ColorButtons[i]) {
            ReportError("Unable to create color window %d", i + 1);
            return FALSE;
        }
        SubclassButton(ColorButtons[i]);
    }
    return TRUE;
}

void ColorButtonRelease(int id, UINT message)
{
    if (EditorState.ScreenMode != 0)
        SetScreenColor(id);
    else if (message == WM_LBUTTONUP)
        SetLeftColor(id);
    else
        SetRightColor(id);
}

// Both mouse buttons act alike: the screen indicator turns the screen mode on, the left and
// right indicators turn it off; a click on the pair already in use changes nothing.
void IndicatorRelease(int id)
{
    SHORT mode = id == IDC_SCREENCOLOR ? 1 : 0;
    if (EditorState.ScreenMode == mode) return;
    EditorState.ScreenMode = mode;
    InvalidateIndicators();
}

// The colour buttons always show the current palette; the brush lives for this draw only.
void DrawColorButton(const DRAWITEMSTRUCT* item)
{
    COLORREF color = ColorTable[item->CtlID - IDC_COLOR0];
    HBRUSH brush = CreateSolidBrush(color);
    FillSolid(item->hDC, &item->rcItem, brush, color);
    if (brush) DeleteObject(brush);
}

// The frame and the label lie over the indicator windows, drawn on the main window, which
// does not clip its children; every indicator's redraw draws both again.
void DrawIndicator(const DRAWITEMSTRUCT* item)
{
    const IndicatorRow& row = IndicatorOf((int)item->CtlID);
    FillSolid(item->hDC, &item->rcItem, EditorState.*row.brush, EditorState.*row.rgb);
    HDC dc = GetDC(MainWindow);
    if (!dc) return;
    DrawModeFrame(dc);
    DrawScreenLabel(dc);
    ReleaseDC(MainWindow, dc);
}
