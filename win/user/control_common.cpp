// What the controls share: the font each one draws with, notifications to the parent, and
// the Windows 3.1 drawing of edges, fills and focus frames.
#include "win/user/user.h"
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"

#include <unordered_map>

namespace {

// Keeps a font for each control in one map by window handle, and gives the controls their
// measuring, notifying and drawing helpers. Painting code selects the result of ControlFont into
// its DC before it calls MeasureOf, because the measure reads whatever font the DC holds. Bevels,
// arrows and the scroll bar are built up from FillColor and FrameColor. An entry stays in the map
// until ForgetControl, which the window procedures call on WM_DESTROY.
std::unordered_map<HWND, HFONT>& Fonts()
{
    static std::unordered_map<HWND, HFONT> fonts;
    return fonts;
}

}  // namespace

// Looks up with find, so that asking adds no entry; a control without a font, or with a null one,
// gets the system font.
HFONT ControlFont(HWND control)
{
    auto it = Fonts().find(control);
    if (it != Fonts().end() && it->second) return it->second;
    return (HFONT)GetStockObject(SYSTEM_FONT);
}

void SetControlFont(HWND control, HFONT font) { Fonts()[control] = font; }
void ForgetControl(HWND control) { Fonts().erase(control); }

// The width function keeps the DC handle, so the result must not be used once the DC is released.
TextMeasure MeasureOf(HDC dc)
{
    TextMeasure measure;
    TEXTMETRIC tm{};
    if (GetTextMetrics(dc, &tm)) {
        measure.height = tm.tmHeight;
        measure.averageWidth = tm.tmAveCharWidth > 0 ? tm.tmAveCharWidth : 8;
    }
    measure.width = [dc](std::string_view text) {
        if (text.empty()) return 0;
        // GetTextExtent packs the width in the low word and the height in the high word.
        return static_cast<int>(LOWORD(GetTextExtent(dc, text.data(), static_cast<int>(text.size()))));
    };
    return measure;
}

LPARAM CommandLParam(HWND control, WORD code)
{
    return MAKELPARAM(static_cast<WORD>(reinterpret_cast<uintptr_t>(control)), code);
}

void NotifyParent(HWND control, WORD code)
{
    HWND parent = GetParent(control);
    if (parent)
        SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)), CommandLParam(control, code));
}

void FillColor(HDC dc, const RECT& rect, COLORREF color)
{
    KernelSystemWork system;
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject((HGDIOBJ)brush);
}

void FrameColor(HDC dc, const RECT& rect, COLORREF color)
{
    KernelSystemWork system;
    HBRUSH brush = CreateSolidBrush(color);
    FrameRect(dc, &rect, brush);
    DeleteObject((HGDIOBJ)brush);
}

void DrawBevel(HDC dc, RECT r, int width, bool pressed)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), dark = GetSysColor(COLOR_BTNSHADOW);
    if (pressed) {
        FillColor(dc, RECT{r.left, r.top, r.right, r.top + 1}, dark);
        FillColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom}, dark);
        return;
    }
    // Each pass draws one ring and moves the rectangle in by a pixel. The light lines stop one
    // pixel short, which leaves the top right and bottom left corners to the dark ones.
    for (int i = 0; i < width; ++i, r.left++, r.top++, r.right--, r.bottom--) {
        FillColor(dc, RECT{r.left, r.top, r.right - 1, r.top + 1}, light);
        FillColor(dc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, light);
        FillColor(dc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, dark);
        FillColor(dc, RECT{r.right - 1, r.top, r.right, r.bottom}, dark);
    }
}

void DrawDottedFrame(HDC dc, const RECT& r)
{
    auto flip = [dc](int x, int y) {
        COLORREF c = GetPixel(dc, x, y);
        if (c != CLR_INVALID) SetPixel(dc, x, y, c ^ 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; x += 2) flip(x, r.top), flip(x, r.bottom - 1);
    // Starts two pixels down because the top row has already flipped the corners, and a second
    // flip would restore them.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) flip(r.left, y), flip(r.right - 1, y);
}

std::string WindowTextOf(HWND window)
{
    int length = GetWindowTextLength(window);
    // One byte more than the length, for the terminator that GetWindowText writes; the resize
    // below drops it again.
    std::string text(static_cast<size_t>(std::max(0, length)) + 1, '\0');
    int got = GetWindowText(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<size_t>(std::max(0, got)));
    return text;
}

static void DrawArrow(HDC dc, const RECT& r, bool up)
{
    FillColor(dc, r, GetSysColor(COLOR_BTNFACE));
    FrameColor(dc, r, GetSysColor(COLOR_WINDOWFRAME));
    DrawBevel(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, 1, false);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    // The rows are 1, 3, 5 and 7 pixels wide. With cy at 10 an up arrow has its tip at y 8 and its
    // base at 11, a down arrow the reverse.
    for (int row = 0; row < 4; ++row) {
        int y = up ? cy - 2 + row : cy + 1 - row;
        FillColor(dc, RECT{cx - row, y, cx + row + 1, y + 1}, GetSysColor(COLOR_BTNTEXT));
    }
}

void DrawVScrollBar(HDC dc, const ScrollGeometry& g)
{
    FillColor(dc, g.track, GetSysColor(COLOR_SCROLLBAR));
    FrameColor(
        dc, RECT{g.track.left, g.track.top - 1, g.track.right, g.track.bottom + 1}, GetSysColor(COLOR_WINDOWFRAME));
    DrawArrow(dc, g.up, true);
    DrawArrow(dc, g.down, false);
    if (g.thumb.bottom > g.thumb.top) {
        FillColor(dc, g.thumb, GetSysColor(COLOR_BTNFACE));
        FrameColor(dc, g.thumb, GetSysColor(COLOR_WINDOWFRAME));
        DrawBevel(dc, RECT{g.thumb.left + 1, g.thumb.top + 1, g.thumb.right - 1, g.thumb.bottom - 1}, 1, false);
    }
}
