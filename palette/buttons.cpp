// The frame that the 35 buttons of the palette and the toolbox share: one creation step, one
// window procedure and one draw-item handler, each dispatching on the control ID to the
// colour branch (palette/colors.cpp) or the tool branch (palette/tools.cpp).
#include "palette/buttons.h"
#include "palette/tools.h"

#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"

WNDPROC ButtonClassProc;

namespace {

// Owner-drawn, bordered: the button keeps no face of its own (0x5080000B).
constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | WS_BORDER | BS_OWNERDRAW;

bool IsColorButton(int id) { return id >= IDC_COLOR0 && id < IDC_COLOR0 + 16; }
bool IsIndicator(int id) { return id >= IDC_LEFTCOLOR && id <= IDC_SCREENCOLOR; }
bool IsToolButton(int id) { return id >= IDT_LINE && id <= IDT_FCIRCLE; }

}  // namespace

HWND CreatePaletteButton(HINSTANCE instance, int child, int id)
{
    ChildPlace place = ChildRect(LayoutMetrics, child);
    return CreateWindow("button", "", kButtonStyle, place.x, place.y, place.width, place.height, MainWindow,
        (HMENU)(intptr_t)id, instance, nullptr);
}

// Every button is of the one standard class, so the procedure kept from any of them serves
// all; it is kept from the first one, so that no subclassed button is ever without it.
void SubclassButton(HWND button)
{
    WNDPROC previous = SetWindowProc(button, ORVBUTTONPROC);
    if (!ButtonClassProc && previous != ORVBUTTONPROC) ButtonClassProc = previous;
}

void FillSolid(HDC dc, const RECT* rect, HBRUSH brush, COLORREF color)
{
    if (brush) {
        FillRect(dc, rect, brush);
        return;
    }
    COLORREF before = SetBkColor(dc, color);
    ExtTextOut(dc, rect->left, rect->top, ETO_OPAQUE, rect, "", 0, nullptr);
    SetBkColor(dc, before);
}

BOOL CreateButtons(HINSTANCE instance) { return CreateColorWindows(instance) && CreateToolButtons(instance); }

LRESULT CALLBACK ORVBUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP || message == WM_RBUTTONUP) {
        int id = (SHORT)GetWindowWord(window, GWW_ID);
        if (IsColorButton(id))
            ColorButtonRelease(id, message);
        else if (IsIndicator(id))
            IndicatorRelease(id);
        else if (IsToolButton(id))
            ToolButtonRelease(id);
    }
    if (!ButtonClassProc) return DefWindowProc(window, message, wParam, lParam);
    return CallWindowProc(ButtonClassProc, window, message, wParam, lParam);
}

// Only full redraws draw: pressing or focusing a button shows no look of its own.
void DrawButtonItem(const DRAWITEMSTRUCT* item)
{
    if (!item || item->itemAction != ODA_DRAWENTIRE) return;
    int id = (int)item->CtlID;
    if (IsColorButton(id))
        DrawColorButton(item);
    else if (IsIndicator(id))
        DrawIndicator(item);
    else if (IsToolButton(id))
        DrawToolFace(item->hDC, id, (ToolTable[id - IDT_LINE].flags & TF_SELECTED) != 0);
}
