// Dialogs: creating them from templates in dialog units, the modal loop that disables the
// owner, EndDialog, and DefDlgProc's behaviour (Escape and the close box as IDCANCEL, the
// default push button, the focus kept across activation).
#include "win/kernel/kernel.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>

// Turns a template into a live window whose DialogState is kept by handle, and runs it either
// freely or in a nested message loop. Creation parks the state in a pending slot, and the window
// procedure claims it on the first message, because messages arrive before CreateWindow returns
// the handle. Messages then go to the dialog's own procedure, and on to DefDlgProc when that
// returns FALSE. EndDialog only records the answer; DialogRunModal sees it through a shared
// ModalFrame and destroys the window. WM_DESTROY frees the state, so a pointer to it must be
// looked up again after anything that may destroy the dialog.
const char kDialogClass[] = "#32770";

namespace {

// The map owns the states through unique_ptr, so a DialogState pointer stays valid when another
// dialog is added and the table rehashes.
std::unordered_map<HWND, std::unique_ptr<DialogState>>& States()
{
    static std::unordered_map<HWND, std::unique_ptr<DialogState>> states;
    return states;
}

// One slot serves one creation at a time. The new window's first message empties it, so a
// WM_INITDIALOG handler can create another dialog.
std::unique_ptr<DialogState>& Pending()
{
    static std::unique_ptr<DialogState> pending;
    return pending;
}

std::vector<HWND>& ModalStack()
{
    static std::vector<HWND> stack;
    return stack;
}

// Looks up a known handle, or files the pending state under a new one. With neither it returns
// null, and the message gets plain DefWindowProc treatment.
DialogState* Adopt(HWND dialog)
{
    auto& states = States();
    auto it = states.find(dialog);
    if (it != states.end()) return it->second.get();
    if (!Pending()) return nullptr;
    DialogState* state = Pending().get();
    states[dialog] = std::move(Pending());
    return state;
}

// For other messages a nonzero result just means handled; for these it is the answer itself, such
// as the brush for WM_CTLCOLOR, and must reach the sender.
bool ReturnsValue(UINT message)
{
    return message == WM_INITDIALOG || message == WM_CTLCOLOR || message == WM_COMPAREITEM ||
           message == WM_VKEYTOITEM || message == WM_CHARTOITEM || message == WM_QUERYDRAGICON;
}

HFONT TemplateFont(const DLGTEMPLATE& dialog, bool* owns)
{
    *owns = false;
    if ((dialog.style & DS_SETFONT) && dialog.fontName) {
        KernelSystemWork system;
        // Converts points to pixels at 96 per inch with rounding; the negative sign asks for
        // character height, not cell height. For 8 points: -(768 + 36) / 72 = -11.
        int height = -(dialog.pointSize * 96 + 36) / 72;
        HFONT font = CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, dialog.fontName);
        if (font) {
            *owns = true;
            return font;
        }
    }
    // Also the fallback when CreateFont fails. It is a stock object, so owns stays false and
    // nobody deletes it.
    return (HFONT)GetStockObject(SYSTEM_FONT);
}

DialogUnits UnitsOf(HFONT font)
{
    KernelSystemWork system;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, (HGDIOBJ)font);
    DialogUnits units = DialogUnitsOf(MeasureOf(dc));
    // The font must leave the device context before it can be deleted later by its owner.
    SelectObject(dc, old);
    DeleteDC(dc);
    return units;
}

// A class given as an integer atom has no string to compare, so it never matches; names match
// without regard to case.
bool IsClass(LPCSTR className, const char* wanted)
{
    return className && !IS_INTRESOURCE(className) && lstrcmpi(className, wanted) == 0;
}

}  // namespace

DialogState* DialogStateOf(HWND dialog)
{
    auto it = States().find(dialog);
    return it == States().end() ? nullptr : it->second.get();
}

// Climbs only through WS_CHILD windows: for a popup GetParent gives the owner, and following it
// would pass the window that is wanted.
HWND TopLevelWindow(HWND window)
{
    while (window && (GetWindowLong(window, GWL_STYLE) & WS_CHILD) && GetParent(window)) window = GetParent(window);
    return window;
}

// Drops destroyed dialogs from the top of the stack before answering; null means no modal dialog
// is open.
HWND TopModalWindow()
{
    auto& stack = ModalStack();
    while (!stack.empty() && !IsWindow(stack.back())) stack.pop_back();
    return stack.empty() ? nullptr : stack.back();
}

// Takes over the font when ownsFont is set, on failure too. The client rectangle is in pixels and
// is widened here by the frame. The window starts hidden, whatever the style says, so that
// controls can be added before it is seen.
HWND DialogCreateWindow(HWND owner, DWORD style, const RECT& client, LPCSTR caption, HFONT font, bool ownsFont,
    DLGPROC procedure, HINSTANCE instance)
{
    auto state = std::make_unique<DialogState>();
    state->procedure = procedure;
    state->font = font;
    state->ownsFont = ownsFont;
    state->units = UnitsOf(font);
    Pending() = std::move(state);
    RECT outer = client;
    DWORD windowStyle = (style & ~WS_VISIBLE) | ((style & DS_MODALFRAME) ? WS_DLGFRAME : 0);
    AdjustWindowRect(&outer, windowStyle, FALSE);
    HWND dialog = CreateWindow(kDialogClass, caption ? caption : "", windowStyle, outer.left, outer.top,
        outer.right - outer.left, outer.bottom - outer.top, owner, nullptr, instance, nullptr);
    if (!dialog || !DialogStateOf(dialog)) {
        // A state still pending was never claimed by a window, so no WM_DESTROY will free its
        // font; that has to happen here.
        if (Pending() && Pending()->ownsFont) DeleteObject((HGDIOBJ)Pending()->font);
        Pending().reset();
        if (dialog) DestroyWindow(dialog);
        return nullptr;
    }
    return dialog;
}

// The order of calls matters: the controls list filled here sets the Tab order, the groups and
// which of two equal ids is found first.
HWND DialogAddControl(
    HWND dialog, LPCSTR className, LPCSTR text, int id, DWORD style, const RECT& rect, HINSTANCE instance)
{
    DialogState* state = DialogStateOf(dialog);
    if (!state) return nullptr;
    HWND control = CreateWindow(className, text ? text : "", (style | WS_CHILD) & ~WS_POPUP, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, dialog, (HMENU)(intptr_t) static_cast<WORD>(id), instance,
        nullptr);
    if (!control) return nullptr;
    SendMessage(control, WM_SETFONT, (WPARAM)state->font, 0);
    state->controls.push_back(control);
    // The first default push button wins; later ones leave defaultId alone.
    if ((style & 0x0F) == BS_DEFPUSHBUTTON && IsClass(className, "button") && !state->defaultId) state->defaultId = id;
    return control;
}

// Must run after the controls exist, as the first tab stop is offered to the procedure in wParam.
// A nonzero reply leaves the focus to this code; FALSE means the procedure has placed it itself.
void DialogInit(HWND dialog, LPARAM param)
{
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    // The procedure may have destroyed the control, hence the second look at the handle.
    if (SendMessage(dialog, WM_INITDIALOG, (WPARAM)first, param) && first && IsWindow(first)) {
        SetFocus(first);
        if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
            SendMessage(first, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
    }
}

// ---- From templates --------------------------------------------------------------------

static HWND CreateFromTemplate(
    HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, LPARAM param, bool show)
{
    if (!dialog || dialog->count < 0 || (dialog->count > 0 && !dialog->items)) return nullptr;
    bool owns = false;
    HFONT font = TemplateFont(*dialog, &owns);
    DialogUnits units = UnitsOf(font);
    RECT client = DialogRectToPixels(units, dialog->x, dialog->y, dialog->cx, dialog->cy);
    // Without DS_ABSALIGN the template position counts from the client area of the owner's
    // top-level window; with it, or with no owner, from the screen.
    if (owner && !(dialog->style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        ClientToScreen(TopLevelWindow(owner), &origin);
        OffsetRect(&client, origin.x, origin.y);
    }
    HWND window = DialogCreateWindow(owner, dialog->style, client, dialog->caption, font, owns, procedure, instance);
    if (!window) return nullptr;
    for (int i = 0; i < dialog->count; ++i) {
        const DLGITEMTEMPLATE& item = dialog->items[i];
        RECT r = DialogRectToPixels(units, item.x, item.y, item.cx, item.cy);
        // Icon statics are 32 by 32 pixels whatever size the template gives, so the font does not
        // stretch them.
        if (IsClass(item.className, "static") && (item.style & 0x0F) == SS_ICON)
            r.right = r.left + 32, r.bottom = r.top + 32;
        // One failed control abandons the whole dialog; destroying the window also frees its state
        // and font through WM_DESTROY.
        if (!DialogAddControl(window, item.className, item.text, item.id, item.style, r, instance)) {
            DestroyWindow(window);
            return nullptr;
        }
    }
    DialogInit(window, param);
    if (show || (dialog->style & WS_VISIBLE)) ShowWindow(window, SW_SHOW);
    return window;
}

// A missing resource gives null, which CreateFromTemplate rejects, so the modal calls then return
// -1.
static const DLGTEMPLATE* NamedTemplate(HINSTANCE instance, LPCSTR name)
{
    const RESOURCEENTRY* entry = FindResource(instance, ResourceKind::Dialog, name);
    return entry ? static_cast<const DLGTEMPLATE*>(entry->data) : nullptr;
}

HWND CreateDialogIndirect(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure)
{
    return CreateFromTemplate(instance, dialog, owner, procedure, 0, false);
}

HWND CreateDialogParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param)
{
    return CreateFromTemplate(instance, NamedTemplate(instance, name), owner, procedure, param, false);
}

HWND CreateDialog(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure)
{
    return CreateDialogParam(instance, name, owner, procedure, 0);
}

int DialogBoxIndirectParam(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure, LPARAM param)
{
    MarkNextTopLevelModal(true);
    HWND window = CreateFromTemplate(instance, dialog, owner, procedure, param, false);
    // The mark is cleared whether or not the creation succeeded, so it does not outlast this call.
    MarkNextTopLevelModal(false);
    if (!window) return -1;
    return DialogRunModal(window, owner);
}

int DialogBoxIndirect(HINSTANCE instance, const DLGTEMPLATE* dialog, HWND owner, DLGPROC procedure)
{
    return DialogBoxIndirectParam(instance, dialog, owner, procedure, 0);
}

int DialogBoxParam(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure, LPARAM param)
{
    return DialogBoxIndirectParam(instance, NamedTemplate(instance, name), owner, procedure, param);
}

int DialogBox(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC procedure)
{
    return DialogBoxParam(instance, name, owner, procedure, 0);
}

// ---- The modal loop --------------------------------------------------------------------

static bool DialogFilter(MSG* message, void* data)
{
    // The loop may still deliver a message after the dialog is destroyed, so the handle is tested
    // each time.
    HWND dialog = static_cast<HWND>(data);
    return IsWindow(dialog) && IsDialogMessage(dialog, message);
}

int DialogRunModal(HWND dialog, HWND owner)
{
    HWND top = TopLevelWindow(owner);
    // With nested dialogs the owner may already be disabled by an outer one; it is then left
    // disabled at the end.
    bool reenable = top && IsWindowEnabled(top);
    if (top) EnableWindow(top, FALSE);
    ModalStack().push_back(dialog);
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    DialogState* state = DialogStateOf(dialog);
    ModalFrame frame;
    if (state) {
        state->frame = &frame;
        // EndDialog may have been called during WM_INITDIALOG, before there was a frame. Its
        // answer is copied from the state and the loop is skipped.
        frame.done = state->ended;
        frame.result = state->result;
        if (!frame.done) RunModalLoop(&frame.done, DialogFilter, dialog);
    }
    // The state is gone when the window was destroyed meanwhile; the frame holds the answer.
    if ((state = DialogStateOf(dialog))) state->frame = nullptr;
    int result = frame.result;
    // The owner is enabled before the dialog goes away; otherwise the system would find it
    // disabled and could activate some other window.
    if (reenable && IsWindow(top)) EnableWindow(top, TRUE);
    auto& stack = ModalStack();
    // Removes by value, since the dialog need not be on top and may already have been pruned by
    // TopModalWindow.
    stack.erase(std::remove(stack.begin(), stack.end(), dialog), stack.end());
    if (IsWindow(dialog)) DestroyWindow(dialog);
    if (top && IsWindow(top)) SetActiveWindow(top);
    return result;
}

// Does not destroy the window. With a frame present it stops the modal loop; without one it only
// marks the state, so a modeless dialog stays open. Returns FALSE for a handle with no dialog
// state.
BOOL EndDialog(HWND dialog, int result)
{
    DialogState* state = DialogStateOf(dialog);
    if (!state) return FALSE;
    if (!state->ended) {  // a second call keeps the first result
        state->ended = true;
        state->result = result;
        if (state->frame) state->frame->done = true, state->frame->result = result;
    }
    return TRUE;
}

// ---- DefDlgProc --------------------------------------------------------------------------

static void RestoreFocus(HWND dialog, DialogState* state)
{
    // The saved control may have been destroyed while the dialog was inactive; the first tab stop
    // then stands in.
    HWND target = state->savedFocus && IsWindow(state->savedFocus) ? state->savedFocus
                                                                   : GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target) SetFocus(target);
}

static void SetDefaultId(HWND dialog, DialogState* state, int id)
{
    state->defaultId = id;
    for (HWND control : state->controls) {
        if (!IsWindow(control)) continue;
        LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
        // Owner-drawn buttons are left out because BM_SETSTYLE would replace the style bits that
        // make them owner-drawn.
        if (!(code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) ||
            (GetWindowLong(control, GWL_STYLE) & 0x0F) == BS_OWNERDRAW)
            continue;
        bool isDefault = GetDlgCtrlID(control) == id;
        // Only buttons whose look has to change get the message, which avoids needless repainting.
        if (((code & DLGC_DEFPUSHBUTTON) != 0) != isDefault)
            SendMessage(control, BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = DialogStateOf(dialog);
    if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    switch (message) {
    // Closing is only a request: the procedure receives IDCANCEL and decides whether to end the
    // dialog.
    case WM_CLOSE:
        SendMessage(dialog, WM_COMMAND, IDCANCEL, CommandLParam(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
        return 0;
    case WM_ERASEBKGND: {
        RECT r;
        GetClientRect(dialog, &r);
        FillColor(reinterpret_cast<HDC>(wParam), r, GetSysColor(COLOR_WINDOW));
        return 1;
    }
    case WM_SETFOCUS: RestoreFocus(dialog, state); return 0;
    case WM_ACTIVATE:
        // Zero means deactivation. The focus is remembered only if it lies inside this dialog, so
        // a focus already moved elsewhere does not overwrite the saved one.
        if (LOWORD(wParam) == 0) {
            HWND focus = GetFocus();
            if (focus && IsChild(dialog, focus)) state->savedFocus = focus;
        } else {
            RestoreFocus(dialog, state);
        }
        return 0;
    // The flag in the high word tells a real id from no default at all, which answers 0.
    case DM_GETDEFID: return state->defaultId ? MAKELRESULT(state->defaultId, DC_HASDEFID) : 0;
    case DM_SETDEFID: SetDefaultId(dialog, state, static_cast<int>(wParam)); return TRUE;
    // A nonzero low word of lParam makes wParam a window handle; otherwise wParam only gives the
    // direction, nonzero for backwards.
    case WM_NEXTDLGCTL: {
        HWND target =
            LOWORD(lParam) ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target) SetFocus(target);
        return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    default: return DefWindowProc(dialog, message, wParam, lParam);
    }
}

LRESULT CALLBACK DialogWndProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogState* state = Adopt(dialog);
    if (!state) return DefWindowProc(dialog, message, wParam, lParam);
    // The procedure sees destruction while the state still exists, but cannot suppress the default
    // handling.
    if (message == WM_NCDESTROY || message == WM_DESTROY) {
        if (state->procedure) state->procedure(dialog, message, wParam, lParam);
        if (message == WM_DESTROY) {
            // Releases a modal loop whose dialog was destroyed without EndDialog. This must come
            // before the erase, after which state dangles.
            if (state->frame) state->frame->done = true;
            if (state->ownsFont) DeleteObject((HGDIOBJ)state->font);
            States().erase(dialog);
        }
        return DefWindowProc(dialog, message, wParam, lParam);
    }
    BOOL handled = state->procedure ? state->procedure(dialog, message, wParam, lParam) : FALSE;
    if (handled) return ReturnsValue(message) ? handled : 0;
    return DefDlgProc(dialog, message, wParam, lParam);
}
