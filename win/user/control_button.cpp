// The BUTTON class: push buttons (the default one with its thick frame), check boxes, radio
// buttons, group boxes and owner-drawn buttons. A left press takes the mouse; the button
// shows pressed while the pointer is over it and reports BN_CLICKED on a release over it.
#include "win/user/user.h"
#include "win/user/ui_internal.h"
#include "win/kernel/kernel.h"

#include <unordered_map>

namespace {

// Runs every kind of button from one window procedure, with a small state record per window kept
// in a map from WM_CREATE to WM_DESTROY. Mouse, keyboard and focus messages change that record,
// and a visible change is painted at once through Redraw, by the same Paint that serves WM_PAINT.
// A press and release of the mouse, the space key and UI_BUTTON_CLICK all end in Click, which
// updates the automatic kinds and then notifies the parent. The kind is read from the window style
// each time, so a style change takes effect without touching the record.
struct ButtonState {
    UINT check = 0;       // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    bool pushed = false;  // shown pressed
    bool focus = false;
    bool tracking = false;  // the mouse is held after a press on it
    // Set while the space key is down, so its repeats are ignored and a release counts only after
    // a press here.
    bool spaceDown = false;
};

std::unordered_map<HWND, ButtonState>& States()
{
    static std::unordered_map<HWND, ButtonState> states;
    return states;
}

// Makes a default record when there is none. References stay valid while other buttons are added,
// but not after WM_DESTROY erases this one.
ButtonState& StateOf(HWND button) { return States()[button]; }
// The low four bits hold one number, not separate flags: BS_AUTORADIOBUTTON is 9, so kinds are
// compared and never tested bit by bit.
DWORD Kind(HWND button) { return static_cast<DWORD>(GetWindowLong(button, GWL_STYLE)) & 0x0F; }
bool IsPush(DWORD kind) { return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON; }
bool IsCheck(DWORD kind)
{
    return kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX || kind == BS_3STATE || kind == BS_AUTO3STATE;
}
bool IsRadio(DWORD kind) { return kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON; }

// ---- Drawing ---------------------------------------------------------------------------

void DrawLabel(HDC dc, HWND button, RECT r, UINT format, bool focus)
{
    std::string text = WindowTextOf(button);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(button) ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT));
    RECT measured = r;
    // Only measures the text; the result places the label and the focus ring around it.
    DrawText(dc, text.c_str(), -1, &measured, format | DT_CALCRECT);
    int w = measured.right - measured.left, h = measured.bottom - measured.top;
    RECT place = r;
    // In a rectangle from 0 to 100, text 40 wide runs from 30 to 70.
    if (format & DT_CENTER) place.left = r.left + (r.right - r.left - w) / 2;
    place.top = r.top + (r.bottom - r.top - h) / 2;
    place.right = place.left + w;
    place.bottom = place.top + h;
    // The rectangle already fits the text, so centring is taken out of the format.
    DrawText(dc, text.c_str(), -1, &place, (format & ~DT_CENTER) | DT_LEFT);
    if (focus && !text.empty()) {
        RECT ring{place.left - 1, place.top, place.right + 1, place.bottom};
        DrawDottedFrame(dc, ring);
    }
}

void DrawPush(HDC dc, HWND button, const ButtonState& state, bool isDefault)
{
    RECT r;
    GetClientRect(button, &r);
    COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
    // The window colour goes over the whole area first and stays visible at the four corner
    // pixels.
    FillColor(dc, r, GetSysColor(COLOR_WINDOW));
    // The black frame with its corner pixels left out, as 3.1 draws a rounded button.
    FillColor(dc, RECT{r.left + 1, r.top, r.right - 1, r.top + 1}, frame);
    FillColor(dc, RECT{r.left + 1, r.bottom - 1, r.right - 1, r.bottom}, frame);
    FillColor(dc, RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, frame);
    FillColor(dc, RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, frame);
    RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (isDefault) {
        // The default button gets a second frame inside the first, which makes the border two
        // pixels thick; everything inside moves in by one.
        FrameColor(dc, inner, frame);
        inner = RECT{inner.left + 1, inner.top + 1, inner.right - 1, inner.bottom - 1};
    }
    FillColor(dc, inner, GetSysColor(COLOR_BTNFACE));
    DrawBevel(dc, inner, 2, state.pushed);
    RECT text = inner;
    // The label moves with the pressed face, two pixels right and down.
    if (state.pushed) OffsetRect(&text, 2, 2);
    DrawLabel(dc, button, text, DT_CENTER | DT_SINGLELINE, state.focus);
}

void DrawCheckOrRadio(HDC dc, HWND button, const ButtonState& state, bool radio)
{
    RECT r;
    GetClientRect(button, &r);
    FillColor(dc, r, GetSysColor(COLOR_WINDOW));
    // The mark is at most 12 pixels, less in a low control, and is centred: a height of 20 gives a
    // top of 4.
    int size = std::min(12, static_cast<int>(r.bottom - r.top));
    int top = r.top + (r.bottom - r.top - size) / 2;
    RECT box{r.left, top, r.left + size, top + size};
    COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
    KernelSystemWork system;
    HBRUSH fill = CreateSolidBrush(state.pushed ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW));
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HGDIOBJ oldPen = SelectObject(dc, (HGDIOBJ)pen), oldBrush = SelectObject(dc, (HGDIOBJ)fill);
    if (radio)
        Ellipse(dc, box.left, box.top, box.right, box.bottom);
    else
        Rectangle(dc, box.left, box.top, box.right, box.bottom);
    if (state.check && radio) {
        HBRUSH dot = CreateSolidBrush(ink);
        SelectObject(dc, (HGDIOBJ)dot);
        Ellipse(dc, box.left + 3, box.top + 3, box.right - 3, box.bottom - 3);
        // The dot brush must be out of the DC before it is deleted, so the fill brush goes back in
        // first.
        SelectObject(dc, (HGDIOBJ)fill);
        DeleteObject((HGDIOBJ)dot);
    } else if (state.check) {  // 3.1 marks a check box with a cross
        // LineTo leaves out its end point. In a 12-pixel box at 0,0 the strokes run from (1,1) to
        // (10,10) and from (10,1) to (1,10), so the cross stays inside the outline.
        MoveTo(dc, box.left + 1, box.top + 1);
        LineTo(dc, box.right - 1, box.bottom - 1);
        MoveTo(dc, box.right - 2, box.top + 1);
        LineTo(dc, box.left, box.bottom - 1);
    }
    // The DC gets its old pen and brush back before ours are deleted, since an object still
    // selected must not be deleted.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject((HGDIOBJ)pen);
    DeleteObject((HGDIOBJ)fill);
    RECT text{box.right + 4, r.top, r.right, r.bottom};
    DrawLabel(dc, button, text, DT_SINGLELINE, state.focus);
}

void DrawGroup(HDC dc, HWND button)
{
    RECT r;
    GetClientRect(button, &r);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // The top line runs through the middle of the caption: with a text height of 16 it lies 8
    // pixels down. The height comes from the font Paint selected.
    FrameColor(dc, RECT{r.left, r.top + tm.tmHeight / 2, r.right, r.bottom}, GetSysColor(COLOR_WINDOWFRAME));
    std::string text = WindowTextOf(button);
    if (text.empty()) return;
    // The opaque background wipes out the frame line behind the caption.
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    RECT place{r.left + 8, r.top, r.right - 8, r.top + tm.tmHeight};
    DrawText(dc, text.c_str(), -1, &place, DT_SINGLELINE | DT_LEFT);
}

void SendDrawItem(HWND button, HDC dc, UINT action)
{
    const ButtonState& state = StateOf(button);
    // The structure lives on the stack, so the parent may use it only while it handles the
    // message.
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(button));
    item.itemAction = action;
    item.itemState = (state.pushed ? ODS_SELECTED : 0) | (state.focus ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(button) ? 0 : ODS_DISABLED);
    item.hwndItem = button;
    item.hDC = dc;
    GetClientRect(button, &item.rcItem);
    HWND parent = GetParent(button);
    // The parent does all the drawing; without one, nothing is drawn.
    if (parent) SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
}

void Paint(HWND button, HDC dc, UINT action)
{
    // Comes before the kinds are told apart, because the drawing routines and the parent of an
    // owner-drawn button use the font found in the DC.
    SelectObject(dc, (HGDIOBJ)ControlFont(button));
    const ButtonState& state = StateOf(button);
    DWORD kind = Kind(button);
    if (kind == BS_OWNERDRAW)
        SendDrawItem(button, dc, action);
    else if (IsPush(kind))
        DrawPush(dc, button, state, kind == BS_DEFPUSHBUTTON);
    else if (IsCheck(kind))
        DrawCheckOrRadio(dc, button, state, false);
    else if (IsRadio(kind))
        DrawCheckOrRadio(dc, button, state, true);
    else if (kind == BS_GROUPBOX)
        DrawGroup(dc, button);
}

void Redraw(HWND button, UINT action)
{
    // Painting goes straight to the window instead of waiting for WM_PAINT, so a hidden button
    // must be left out.
    if (!IsWindowVisible(button)) return;
    HDC dc = GetDC(button);
    Paint(button, dc, action);
    ReleaseDC(button, dc);
}

// ---- Behaviour -------------------------------------------------------------------------

void SetPushed(HWND button, bool pushed)
{
    ButtonState& state = StateOf(button);
    // Mouse moves call this again and again during a press; only a real change is painted.
    if (state.pushed == pushed) return;
    state.pushed = pushed;
    Redraw(button, ODA_SELECT);
}

// A completed click: automatic kinds change their check first, then the parent hears of it.
void Click(HWND button)
{
    DWORD kind = Kind(button);
    ButtonState& state = StateOf(button);
    // Any set state goes back to 0 here, while the three-state kind below goes 0, 1, 2 and back to
    // 0.
    if (kind == BS_AUTOCHECKBOX) state.check = state.check ? 0 : 1;
    if (kind == BS_AUTO3STATE) state.check = (state.check + 1) % 3;
    if (kind == BS_AUTORADIOBUTTON) state.check = 1, DialogUncheckGroup(button);
    if (kind == BS_AUTOCHECKBOX || kind == BS_AUTO3STATE || kind == BS_AUTORADIOBUTTON) Redraw(button, ODA_DRAWENTIRE);
    // The state is not used after this call, because the parent's handler may destroy the button
    // and with it the record.
    NotifyParent(button, BN_CLICKED);
}

bool PointInside(HWND button, LPARAM lParam)
{
    RECT r;
    GetClientRect(button, &r);
    // The coordinates are signed: with the mouse captured, a point left of or above the button
    // comes in negative.
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    // The right and bottom edges are outside: a button 50 wide takes x from 0 to 49.
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

void ButtonDown(HWND button)
{
    if (Kind(button) == BS_GROUPBOX) return;
    // With the capture held, moves and the release arrive here even when the pointer has left the
    // button.
    SetCapture(button);
    StateOf(button).tracking = true;
    if (GetFocus() != button) SetFocus(button);
    SetPushed(button, true);
}

void ButtonUp(HWND button, LPARAM lParam)
{
    ButtonState& state = StateOf(button);
    // A release without a press on this button, or after the focus was lost, does nothing.
    if (!state.tracking) return;
    state.tracking = false;
    bool inside = PointInside(button, lParam);
    ReleaseCapture();
    // The button is shown raised before Click, so it does not stay pressed while the parent works.
    SetPushed(button, false);
    if (inside) Click(button);
}

void SetCheck(HWND button, WPARAM check)
{
    ButtonState& state = StateOf(button);
    // Values above 2 count as checked: 5 becomes 1. The parent is not notified of a check set this
    // way.
    UINT value = static_cast<UINT>(check) > 2 ? 1 : static_cast<UINT>(check);
    if (state.check == value) return;
    state.check = value;
    Redraw(button, ODA_DRAWENTIRE);
}

LRESULT DialogCode(HWND button)
{
    DWORD kind = Kind(button);
    if (kind == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    // An owner-drawn button reports itself to the dialog as an ordinary push button.
    if (kind == BS_PUSHBUTTON || kind == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    if (IsRadio(kind)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
    if (kind == BS_GROUPBOX) return DLGC_STATIC;
    return DLGC_BUTTON;
}

void SetStyle(HWND button, WPARAM style, LPARAM redraw)
{
    LONG old = GetWindowLong(button, GWL_STYLE);
    // Only the kind is replaced; the other style bits of the window are kept.
    SetWindowLong(button, GWL_STYLE, (old & ~0x0FL) | static_cast<LONG>(style & 0x0F));
    if (LOWORD(redraw)) Redraw(button, ODA_DRAWENTIRE);
}

void FocusChanged(HWND button, bool focus)
{
    ButtonState& state = StateOf(button);
    state.focus = focus;
    // Losing the focus during a press gives the click up: with tracking off, the later release is
    // ignored.
    if (!focus && state.tracking) {
        state.tracking = false;
        ReleaseCapture();
        state.pushed = false;
    }
    // The flags are set directly rather than through SetPushed, so the single Redraw below shows
    // both the raised button and the lost focus.
    if (!focus) state.spaceDown = false, state.pushed = false;
    Redraw(button, ODA_FOCUS);
    if (focus) DialogNoteFocus(button);
}

}  // namespace

LRESULT CALLBACK ButtonWndProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: StateOf(button); return 0;
    case WM_DESTROY:
        States().erase(button);
        ForgetControl(button);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(button, &ps);
        Paint(button, dc, ODA_DRAWENTIRE);
        EndPaint(button, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // the button paints all of itself
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: ButtonDown(button); return 0;
    case WM_MOUSEMOVE:
        // During a press, the button rises when the pointer leaves it and sinks again when it
        // returns.
        if (StateOf(button).tracking) SetPushed(button, PointInside(button, lParam));
        return 0;
    case WM_LBUTTONUP: ButtonUp(button, lParam); return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && !StateOf(button).spaceDown) StateOf(button).spaceDown = true, SetPushed(button, true);
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && StateOf(button).spaceDown) {
            StateOf(button).spaceDown = false;
            SetPushed(button, false);
            Click(button);
        }
        return 0;
    case WM_SETFOCUS: FocusChanged(button, true); return 0;
    case WM_KILLFOCUS: FocusChanged(button, false); return 0;
    case WM_ENABLE: Redraw(button, ODA_DRAWENTIRE); return 0;
    case WM_SETTEXT: {
        // The default procedure handles the text first, so the redraw that follows can show the
        // new one.
        LRESULT result = DefWindowProc(button, message, wParam, lParam);
        Redraw(button, ODA_DRAWENTIRE);
        return result;
    }
    case WM_SETFONT:
        SetControlFont(button, (HFONT)wParam);
        if (LOWORD(lParam)) Redraw(button, ODA_DRAWENTIRE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(button));
    case WM_GETDLGCODE: return DialogCode(button);
    case BM_GETCHECK: return StateOf(button).check;
    case BM_SETCHECK: SetCheck(button, wParam); return 0;
    case BM_GETSTATE: {
        const ButtonState& state = StateOf(button);
        // The check value takes the low two bits and the flags lie above: checked, pressed and
        // focused gives 1 + 4 + 8 = 13.
        return state.check | (state.pushed ? BST_PUSHED : 0) | (state.focus ? BST_FOCUS : 0);
    }
    // Changes only the look; no click is reported.
    case BM_SETSTATE: SetPushed(button, wParam != 0); return 0;
    case BM_SETSTYLE: SetStyle(button, wParam, lParam); return 0;
    case UI_BUTTON_CLICK:
        // Clicks without showing a press; a disabled button or a group box ignores it.
        if (IsWindowEnabled(button) && Kind(button) != BS_GROUPBOX) Click(button);
        return 0;
    default: return DefWindowProc(button, message, wParam, lParam);
    }
}
