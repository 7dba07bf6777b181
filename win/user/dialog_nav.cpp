// The dialog manager's keyboard: Tab and Shift+Tab over WS_TABSTOP controls, the arrow keys
// within a WS_GROUP group, Enter for the focused or default push button (IDOK when there is
// none), Escape for IDCANCEL, and mnemonics of buttons and of the statics that label the
// control after them.
#include "win/kernel/kernel.h"
#include "win/user/user.h"
#include "win/user/ui_internal.h"

namespace {

// Decides which keys a dialog handles itself and which go on to its controls. IsDialogMessage asks
// the focused control through WM_GETDLGCODE what it wants to keep, tries navigation keys or
// mnemonics, and dispatches what is left. The searches walk the dialog's control list: Tab goes
// round all of it, the arrows round one group. Commands go to the dialog as WM_COMMAND, so its own
// procedure has the last word. DialogNoteFocus and DialogUncheckGroup keep the default button's
// look and the radio checks in step.
DWORD Style(HWND window) { return static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)); }
bool Usable(HWND c) { return IsWindow(c) && IsWindowVisible(c) && IsWindowEnabled(c); }
LRESULT CodeOf(HWND control) { return control ? SendMessage(control, WM_GETDLGCODE, 0, 0) : 0; }

// With a dialog state the order is that of creation; otherwise it is the sibling order. Destroyed
// controls stay in the state's list, so they are filtered out here.
std::vector<HWND> Controls(HWND dialog)
{
    if (DialogState* state = DialogStateOf(dialog)) {
        std::vector<HWND> live;
        for (HWND c : state->controls)
            if (IsWindow(c)) live.push_back(c);
        return live;
    }
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

int IndexOf(const std::vector<HWND>& controls, HWND control)
{
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i] == control) return static_cast<int>(i);
    return -1;
}

// The direct child of the dialog that holds a window.
HWND ControlOf(HWND dialog, HWND window)
{
    while (window && GetParent(window) && GetParent(window) != dialog) window = GetParent(window);
    return window && GetParent(window) == dialog ? window : nullptr;
}

// The first and one-past-last index of the group holding index at.
void GroupBounds(const std::vector<HWND>& controls, int at, int* first, int* last)
{
    int n = static_cast<int>(controls.size());
    *first = at;
    while (*first > 0 && !(Style(controls[*first]) & WS_GROUP)) --*first;
    *last = at + 1;
    while (*last < n && !(Style(controls[*last]) & WS_GROUP)) ++*last;
}

void FocusControl(HWND control)
{
    SetFocus(control);
    if (CodeOf(control) & DLGC_HASSETSEL) SendMessage(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// If no control has the id, the command is still sent, so a dialog without an OK or Cancel button
// can react to the key.
void SendCommand(HWND dialog, int id)
{
    HWND control = GetDlgItem(dialog, id);
    if (control && !IsWindowEnabled(control)) return;  // a disabled button does nothing
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), CommandLParam(control, BN_CLICKED));
}

// A focused push button beats the default. Otherwise the default is asked for by message, which
// lets the dialog procedure supply its own.
void Enter(HWND dialog)
{
    HWND focus = ControlOf(dialog, GetFocus());
    LRESULT code = CodeOf(focus);
    if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
        SendCommand(dialog, GetDlgCtrlID(focus));
        return;
    }
    LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0);
    SendCommand(dialog, HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK);
}

void ArrowInGroup(HWND dialog, HWND focus, bool previous)
{
    HWND next = GetNextDlgGroupItem(dialog, focus, previous);
    if (!next || next == focus) return;
    FocusControl(next);
    // Automatic radio buttons are clicked as the focus arrives, so the selection follows the arrow
    // keys.
    if ((Style(next) & 0x0F) == BS_AUTORADIOBUTTON) SendMessage(next, UI_BUTTON_CLICK, 0, 0);
}

// A control whose label carries the mnemonic c: buttons click, statics pass the focus on.
bool Mnemonic(HWND dialog, char c)
{
    std::vector<HWND> controls = Controls(dialog);
    char wanted = Cp1252Upper(c);
    for (size_t i = 0; i < controls.size(); ++i) {
        HWND control = controls[i];
        LRESULT code = CodeOf(control);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)) || !Usable(control)) continue;
        if ((code & DLGC_STATIC) && (Style(control) & SS_NOPREFIX)) continue;
        // The test for zero keeps a null character from matching labels that have no mnemonic.
        if (ParsePrefix(WindowTextOf(control)).mnemonic != wanted || wanted == 0) continue;
        if (code & DLGC_STATIC) {
            // The focus goes to the first usable control after the label that is not itself a
            // static. If there is none, the key still counts as used.
            for (size_t j = i + 1; j < controls.size(); ++j)
                if (Usable(controls[j]) && !(CodeOf(controls[j]) & DLGC_STATIC)) return FocusControl(controls[j]), true;
            return true;
        }
        if ((GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_GROUPBOX) continue;
        // Check boxes and radio buttons take the focus before the click; push buttons are clicked
        // with the focus left where it was.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) FocusControl(control);
        SendMessage(control, UI_BUTTON_CLICK, 0, 0);
        return true;
    }
    return false;
}

// Returns false when the control wants the key or it is no navigation key; the caller then
// dispatches the message.
bool KeyDown(HWND dialog, HWND focus, const MSG* msg, LRESULT code)
{
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
        if (HWND next = GetNextDlgTabItem(dialog, focus, shift)) FocusControl(next);
        return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
        ArrowInGroup(dialog, focus, msg->wParam == VK_LEFT || msg->wParam == VK_UP);
        return true;
    case VK_RETURN:
        if (code & DLGC_WANTALLKEYS) return false;
        Enter(dialog);
        return true;
    case VK_ESCAPE:
        if (code & DLGC_WANTALLKEYS) return false;
        SendMessage(dialog, WM_COMMAND, IDCANCEL, CommandLParam(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return true;
    default: return false;
    }
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = Controls(dialog);
    int n = static_cast<int>(controls.size());
    int at = IndexOf(controls, ControlOf(dialog, control));
    // With no starting control, the index is set so that the first step lands on the first
    // control, or on the last when going backwards.
    if (at < 0) at = previous ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        // Adding n keeps the index positive: with 3 controls, one back from 0 is (-1 % 3 + 3) % 3
        // = 2. The last step returns to the start, so a lone tab stop finds itself.
        int i = ((at + (previous ? -step : step)) % n + n) % n;
        if ((Style(controls[i]) & WS_TABSTOP) && Usable(controls[i])) return controls[i];
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    std::vector<HWND> controls = Controls(dialog);
    int at = IndexOf(controls, ControlOf(dialog, control));
    if (at < 0) return nullptr;
    int first, last;
    GroupBounds(controls, at, &first, &last);
    int n = last - first;
    for (int step = 1; step <= n; ++step) {
        // Wraps inside the group: for indexes 2 to 4, one back from 2 gives 2 + 2 = 4.
        int i = first + ((at - first + (previous ? -step : step)) % n + n) % n;
        if (Usable(controls[i]) && !(CodeOf(controls[i]) & DLGC_STATIC)) return controls[i];
    }
    return control;
}

// A focused push button looks like the default while it has the focus; any other control brings
// the look back to defaultId. That field is not changed here, so Enter elsewhere still uses the
// real default.
void DialogNoteFocus(HWND control)
{
    HWND dialog = GetParent(control);
    DialogState* state = DialogStateOf(dialog);
    if (!state) return;
    LRESULT code = CodeOf(control);
    bool push = (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && (Style(control) & 0x0F) != BS_OWNERDRAW;
    int shown = push ? GetDlgCtrlID(control) : state->defaultId;
    for (HWND c : state->controls) {
        if (!IsWindow(c) || (Style(c) & 0x0F) > BS_DEFPUSHBUTTON ||
            !(CodeOf(c) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)))
            continue;
        bool isDefault = GetDlgCtrlID(c) == shown;
        if (((Style(c) & 0x0F) == BS_DEFPUSHBUTTON) != isDefault)
            SendMessage(c, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

// Clears the other automatic radio buttons of the group but not the given one, whose own check is
// left to the caller.
void DialogUncheckGroup(HWND radio)
{
    HWND parent = GetParent(radio);
    std::vector<HWND> controls = Controls(parent);
    int at = IndexOf(controls, radio);
    if (at < 0) return;
    int first, last;
    GroupBounds(controls, at, &first, &last);
    for (int i = first; i < last; ++i)
        if (controls[i] != radio && (Style(controls[i]) & 0x0F) == BS_AUTORADIOBUTTON)
            SendMessage(controls[i], BM_SETCHECK, 0, 0);
}

// TRUE means the message is finished, dispatched or not, so the caller must not dispatch it again.
// Messages for windows outside the dialog return FALSE untouched.
BOOL IsDialogMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    HWND focus = GetFocus();
    if (focus && focus != dialog && !IsChild(dialog, focus)) focus = nullptr;
    // The message goes along with the question, so a control can answer differently for each key.
    LRESULT code = focus ? SendMessage(focus, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) : 0;
    switch (msg->message) {
    case WM_KEYDOWN:
        if (KeyDown(dialog, focus, msg, code)) return TRUE;
        break;
    case WM_CHAR:
        if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) break;
        if (msg->wParam >= 0x20 && Mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        // Tab, Enter and Escape are swallowed as characters unless the control asked for
        // characters, so they do not arrive as typed text.
        if (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 27) return TRUE;
        break;
    case WM_SYSCHAR:
        if (Mnemonic(dialog, static_cast<char>(msg->wParam))) return TRUE;
        break;
    default: break;
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}
