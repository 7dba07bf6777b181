// The EDIT class, single-line: the text model of control_edit_model.cpp on a window. It
// draws the text with its selection inverted and the caret, takes typing, the caret keys
// with Shift, the clipboard keys (Ctrl+Insert, Shift+Insert, Shift+Delete) and WM_COPY,
// WM_CUT, WM_PASTE, WM_CLEAR, and reports EN_CHANGE and EN_MAXTEXT to its parent.
#include "win/kernel/kernel.h"
#include "win/user/user.h"
#include "win/user/ui_internal.h"

#include <cstring>
#include <unordered_map>

namespace {

// EditWndProc hands the messages to helpers that work on the EditState found by window handle. An
// edit by the user changes the model, keeps the earlier model through Remember, and ends in
// Changed, which updates the window's own text, scrolls, redraws and notifies the parent. Moving
// the caret changes no text and so skips the notifications. Drawing after a change happens at once
// through Redraw, not by invalidating the window. A state comes into being on first use and is
// erased at WM_DESTROY, so a reference from StateOf is good only until then.
constexpr int kMargin = 2;

struct EditState {
    EditModel model;
    EditModel undo;  // the field before the user's last change
    bool canUndo = false;
    bool focus = false;
    bool tracking = false;
    std::string typing;  // the first bytes of a character whose WM_CHARs are still coming
};

std::unordered_map<HWND, EditState>& States()
{
    static std::unordered_map<HWND, EditState> states;
    return states;
}

// Creates a default state for a handle not seen before. References into the map stay valid when
// other controls add theirs, so callers may hold them across calls.
EditState& StateOf(HWND edit) { return States()[edit]; }
DWORD Style(HWND edit) { return static_cast<DWORD>(GetWindowLong(edit, GWL_STYLE)); }

// The width left for text: a client area 100 wide gives 96. It is at least 1, so that a tiny
// window yields no zero or negative width.
int TextWidth(HWND edit)
{
    RECT r;
    GetClientRect(edit, &r);
    return std::max(1, static_cast<int>(r.right - r.left) - 2 * kMargin);
}

// Runs f with a measure of the control's font.
template <typename F>
auto WithMeasure(HWND edit, F f)
{
    // The DC is released before the result is returned, so f must hand back a plain value and keep
    // neither the DC nor the measure.
    HDC dc = GetDC(edit);
    SelectObject(dc, (HGDIOBJ)ControlFont(edit));
    auto result = f(dc, MeasureOf(dc));
    ReleaseDC(edit, dc);
    return result;
}

void Paint(HWND edit, HDC dc)
{
    EditState& state = StateOf(edit);
    EditModel& m = state.model;
    RECT r;
    GetClientRect(edit, &r);
    SelectObject(dc, (HGDIOBJ)ControlFont(edit));
    FillColor(dc, r, GetSysColor(COLOR_WINDOW));
    TextMeasure measure = MeasureOf(dc);
    int y = std::max(0, static_cast<int>(r.bottom - r.top - measure.height) / 2);
    std::string shown = m.text.substr(std::min<size_t>(m.scroll, m.text.size()));
    if (Style(edit) & ES_PASSWORD) shown.assign(shown.size(), '*');
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(edit) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    TextOut(dc, kMargin, y, shown.c_str(), static_cast<int>(shown.size()));
    int start = std::max(EditSelStart(m), m.scroll), end = EditSelEnd(m);
    int caretX = kMargin + EditCaretX(m, measure);
    RECT caret{caretX, y, caretX + 1, y + measure.height};
    if (state.focus) NoteTextCaret(edit, &caret);
    if (state.focus && end > start) {
        int x0 = measure.width(std::string_view(shown).substr(0, start - m.scroll));
        int x1 = measure.width(std::string_view(shown).substr(0, end - m.scroll));
        RECT sel{kMargin + x0, y, kMargin + x1, y + measure.height};
        InvertRect(dc, &sel);
    } else if (state.focus) {
        FillColor(dc, caret, GetSysColor(COLOR_WINDOWTEXT));
    }
}

void Redraw(HWND edit)
{
    // A hidden window needs no drawing now, as WM_PAINT draws it from the model once it is shown.
    if (!IsWindowVisible(edit)) return;
    HDC dc = GetDC(edit);
    Paint(edit, dc);
    ReleaseDC(edit, dc);
}

void ScrollToCaret(HWND edit)
{
    // Without this style the scroll stays at the 0 that EditSetText gives it, and Insert refuses
    // text that would not fit.
    if (!(Style(edit) & ES_AUTOHSCROLL)) return;
    EditModel& m = StateOf(edit).model;
    int width = TextWidth(edit);
    // WithMeasure stores what the function returns, which a void call does not allow; hence the 0
    // after the comma.
    WithMeasure(edit, [&](HDC, const TextMeasure& measure) { return EditScrollToCaret(m, width, measure), 0; });
}

// Calls DefWindowProc directly, because a WM_SETTEXT sent to the window would end in SetText,
// which resets the caret and forgets the undo.
void Changed(HWND edit)
{
    // The window keeps its text too, for those who read it without asking the control.
    DefWindowProc(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(StateOf(edit).model.text.c_str()));
    ScrollToCaret(edit);
    Redraw(edit);
    // The parent hears of the change last, so that a handler which reads the text finds the new
    // one.
    NotifyParent(edit, EN_UPDATE);
    NotifyParent(edit, EN_CHANGE);
}

// Keeps the field as it was before a change the user makes, for EM_UNDO and Alt+Backspace.
void Remember(HWND edit, const EditModel& before)
{
    // There is a single step of undo: each call overwrites the one before. The caller must take
    // its copy before it edits the model.
    EditState& state = StateOf(edit);
    state.undo = before;
    state.canUndo = true;
}

// Undo swaps the field with what it was, so that a second undo takes the change back again.
void Undo(HWND edit)
{
    EditState& state = StateOf(edit);
    if (!state.canUndo || (Style(edit) & ES_READONLY)) return;
    // After typing c behind "ab" the model is "abc" and undo is "ab"; the swap exchanges them. As
    // canUndo stays set, the next undo brings "abc" back.
    std::swap(state.model, state.undo);
    Changed(edit);
}

// Inserts text at the selection, as the user types or pastes it.
void Insert(HWND edit, std::string text)
{
    DWORD style = Style(edit);
    if (style & ES_READONLY) return;
    if (style & ES_UPPERCASE) AnsiUpperBuff(text.data(), static_cast<UINT>(text.size()));
    if (style & ES_LOWERCASE) AnsiLowerBuff(text.data(), static_cast<UINT>(text.size()));
    EditModel& m = StateOf(edit).model;
    // The edit is tried on a copy, so that a refusal for lack of width leaves the field as it was.
    EditModel tried = m;
    // False when the limit cut the text short; the part that had room is still inserted, and
    // EN_MAXTEXT is sent below.
    bool whole = EditReplaceSel(tried, text);
    if (!(style & ES_AUTOHSCROLL)) {  // a field that does not scroll takes what it can show
        int width = TextWidth(edit);
        // The complete resulting text is measured. If it is too wide, nothing of the insertion is
        // taken, unlike text that meets the limit.
        bool fits =
            WithMeasure(edit, [&](HDC, const TextMeasure& measure) { return measure.width(tried.text) <= width; });
        if (!fits) {
            NotifyParent(edit, EN_MAXTEXT);
            return;
        }
    }
    // Typing "a" over a selected "a" moves the caret but leaves the text equal, so it makes no
    // undo step and sends no EN_CHANGE.
    bool changed = tried.text != m.text;
    // Must come before the assignment below, which overwrites the old field.
    if (changed) Remember(edit, m);
    m = tried;
    if (!whole) NotifyParent(edit, EN_MAXTEXT);
    if (changed)
        Changed(edit);
    else
        Redraw(edit);
}

void CopyToClipboard(HWND edit)
{
    std::string text = EditSelectedText(StateOf(edit).model);
    if (text.empty() || (Style(edit) & ES_PASSWORD)) return;
    // CF_TEXT data ends with a null character, hence one byte more than the text.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, text.size() + 1);
    if (!block) return;
    char* bytes = static_cast<char*>(GlobalLock(block));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // Once SetClipboardData has taken the block it belongs to the clipboard, so the block is freed
    // here only when the clipboard could not be opened.
    if (OpenClipboard(edit)) {
        EmptyClipboard();
        SetClipboardData(CF_TEXT, (HANDLE)block);
        CloseClipboard();
    } else {
        GlobalFree(block);
    }
}

void PasteFromClipboard(HWND edit)
{
    if (!OpenClipboard(edit)) return;
    std::string text;
    if (HANDLE data = GetClipboardData(CF_TEXT)) {
        if (const char* bytes = static_cast<const char*>(GlobalLock((HGLOBAL)data))) {
            DWORD size = GlobalSize((HGLOBAL)data);
            // The block can be larger than its text, or lack a terminator, so the search for the
            // end stops at the block's size. The text is copied because the block remains the
            // clipboard's.
            text.assign(bytes, strnlen(bytes, size));
            GlobalUnlock((HGLOBAL)data);
        }
    }
    // Closed before Insert runs, since that sends notifications, and a parent's handler may want
    // the clipboard itself.
    CloseClipboard();
    // "one\r\ntwo" pastes "one"; text that begins with a line break pastes nothing.
    size_t line = text.find_first_of("\r\n");  // a single line takes the first line
    if (line != std::string::npos) text.resize(line);
    if (!text.empty()) Insert(edit, text);
}

// Unlike EditDelete this does nothing without a selection, so a cut with nothing selected leaves
// the character at the caret in place.
void Clear(HWND edit)
{
    EditModel& m = StateOf(edit).model;
    if (EditSelStart(m) == EditSelEnd(m) || (Style(edit) & ES_READONLY)) return;
    Remember(edit, m);
    EditReplaceSel(m, "");
    Changed(edit);
}

void Move(HWND edit, EditMove move, bool extend)
{
    EditMoveCaret(StateOf(edit).model, move, extend);
    ScrollToCaret(edit);
    Redraw(edit);
}

void KeyDown(HWND edit, WPARAM vk)
{
    // GetKeyState sets the high bit of a SHORT while the key is down, which makes the value
    // negative.
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    EditModel& m = StateOf(edit).model;
    switch (vk) {
    case VK_LEFT: Move(edit, control ? EditMove::WordLeft : EditMove::Left, shift); break;
    case VK_RIGHT: Move(edit, control ? EditMove::WordRight : EditMove::Right, shift); break;
    case VK_HOME: Move(edit, EditMove::Home, shift); break;
    case VK_END: Move(edit, EditMove::End, shift); break;
    case VK_DELETE:
        if (shift)
            CopyToClipboard(edit), Clear(edit);
        else if (EditModel before = m; !(Style(edit) & ES_READONLY) && EditDelete(m))
            Remember(edit, before), Changed(edit);
        break;
    case VK_INSERT:
        // Ctrl is tested first, so Ctrl+Shift+Insert copies.
        if (control)
            CopyToClipboard(edit);
        else if (shift)
            PasteFromClipboard(edit);
        break;
    default: break;
    }
}

// A character past ASCII comes as one WM_CHAR for each byte of its UTF-8 sequence, lead
// byte first (as a double-byte code page sends its two bytes): the bytes are held until the
// character is whole, and it goes in whole or not at all.
void TypeByte(HWND edit, char byte)
{
    std::string& typing = StateOf(edit).typing;
    uint8_t b = static_cast<uint8_t>(byte);
    bool continuation = (b & 0xC0) == 0x80;
    if (!typing.empty() && !continuation) typing.clear();  // a sequence that never ended
    if (typing.empty() && !(b >= 0xC2 && b <= 0xF4)) return Insert(edit, std::string(1, byte));
    typing.push_back(byte);
    uint8_t lead = static_cast<uint8_t>(typing[0]);
    size_t wanted = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (typing.size() < wanted) return;
    std::string whole;
    whole.swap(typing);
    if (TextCharLength(whole, 0) == whole.size()) Insert(edit, whole);
}

void Char(HWND edit, WPARAM ch)
{
    EditModel& m = StateOf(edit).model;
    switch (ch) {
    case 8:
        if (EditModel before = m; !(Style(edit) & ES_READONLY) && EditBackspace(m))
            Remember(edit, before), Changed(edit);
        return;
    case 3: CopyToClipboard(edit); return;
    case 22: PasteFromClipboard(edit); return;
    case 24: CopyToClipboard(edit), Clear(edit); return;
    default:
        if (ch >= 0x20 && ch <= 0xFF && ch != 0x7F) TypeByte(edit, static_cast<char>(ch));
        return;
    }
}

void MouseAt(HWND edit, LPARAM lParam, bool extend)
{
    EditModel& m = StateOf(edit).model;
    // The margin is taken off because EditCharAt measures from the left edge of the first
    // character shown.
    int at = WithMeasure(
        edit, [&](HDC, const TextMeasure& measure) { return EditCharAt(m, GET_X_LPARAM(lParam) - kMargin, measure); });
    m.caret = at;
    if (!extend) m.anchor = at;
    ScrollToCaret(edit);
    Redraw(edit);
}

void ButtonDown(HWND edit, LPARAM lParam)
{
    if (GetFocus() != edit) SetFocus(edit);
    // With the capture, moves and the release still arrive when the mouse leaves the window during
    // a drag.
    SetCapture(edit);
    StateOf(edit).tracking = true;
    MouseAt(edit, lParam, GetKeyState(VK_SHIFT) < 0);
}

// The first move sets the anchor at the start of the word, the second carries the caret to the
// next word. In "one two" with the caret at 1 this selects "one " with its blank.
void SelectWord(HWND edit)
{
    EditModel& m = StateOf(edit).model;
    EditMoveCaret(m, EditMove::WordLeft, false);
    EditMoveCaret(m, EditMove::WordRight, true);
    Redraw(edit);
}

void SetSel(HWND edit, LPARAM lParam)
{
    // Both halves are signed, so that 0xFFFF reads as -1. An end of -1 makes EditSetSel go to the
    // end of the text, so 0 and -1 select everything.
    int start = static_cast<SHORT>(LOWORD(lParam)), end = static_cast<SHORT>(HIWORD(lParam));
    EditModel& m = StateOf(edit).model;
    if (start == -1) {  // removes the selection, keeping the caret
        m.anchor = m.caret;
    } else {
        EditSetSel(m, start, end);
    }
    ScrollToCaret(edit);
    Redraw(edit);
}

LRESULT GetText(HWND edit, WPARAM size, LPARAM buffer)
{
    const std::string& text = StateOf(edit).model.text;
    char* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) return 0;
    // The size counts the terminator: with a size of 4, "hello" is copied as "hel" and 3 is
    // returned.
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

void SetText(HWND edit, LPARAM lParam)
{
    const char* text = reinterpret_cast<const char*>(lParam);
    EditSetText(StateOf(edit).model, text ? text : "");
    // The kept model belongs to the text just replaced, so it may not be undone to. No EN_CHANGE
    // goes out from here.
    StateOf(edit).canUndo = false;
    Redraw(edit);
}

void FocusChanged(HWND edit, bool focus)
{
    EditState& state = StateOf(edit);
    state.focus = focus;
    if (!focus && state.tracking) state.tracking = false, ReleaseCapture();
    if (!focus) NoteTextCaret(edit, nullptr);
    Redraw(edit);
    NotifyParent(edit, focus ? EN_SETFOCUS : EN_KILLFOCUS);
    if (focus) DialogNoteFocus(edit);
}

}  // namespace

LRESULT CALLBACK EditWndProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: {
        const CREATESTRUCT* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
        EditSetText(StateOf(edit).model, create && create->lpszName ? create->lpszName : "");
        return 0;
    }
    case WM_DESTROY:
        NoteTextCaret(edit, nullptr);
        States().erase(edit);
        ForgetControl(edit);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(edit, &ps);
        Paint(edit, dc);
        EndPaint(edit, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT:
        SetText(edit, lParam);
        DefWindowProc(edit, message, wParam, lParam);
        return TRUE;
    case WM_GETTEXT: return GetText(edit, wParam, lParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(StateOf(edit).model.text.size());
    case WM_CHAR: Char(edit, wParam); return 0;
    case WM_KEYDOWN: KeyDown(edit, wParam); return 0;
    case WM_LBUTTONDOWN: ButtonDown(edit, lParam); return 0;
    case WM_LBUTTONDBLCLK: SelectWord(edit); return 0;
    case WM_MOUSEMOVE:
        if (StateOf(edit).tracking) MouseAt(edit, lParam, true);
        return 0;
    case WM_LBUTTONUP:
        if (StateOf(edit).tracking) StateOf(edit).tracking = false, ReleaseCapture();
        return 0;
    case WM_SETFOCUS: FocusChanged(edit, true); return 0;
    case WM_KILLFOCUS: FocusChanged(edit, false); return 0;
    case WM_ENABLE: Redraw(edit); return 0;
    case WM_SETFONT:
        SetControlFont(edit, (HFONT)wParam);
        if (LOWORD(lParam)) Redraw(edit);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(edit));
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_COPY: CopyToClipboard(edit); return 0;
    case WM_CUT:
        CopyToClipboard(edit);
        Clear(edit);
        return 0;
    case WM_CLEAR: Clear(edit); return 0;
    case WM_PASTE: PasteFromClipboard(edit); return 0;
    case EM_GETSEL: {
        const EditModel& m = StateOf(edit).model;
        return MAKELRESULT(EditSelStart(m), EditSelEnd(m));
    }
    case EM_SETSEL: SetSel(edit, lParam); return 0;
    case EM_REPLACESEL: Insert(edit, lParam ? reinterpret_cast<const char*>(lParam) : ""); return 0;
    case EM_LIMITTEXT:
        StateOf(edit).model.limit = wParam ? static_cast<int>(std::min<WPARAM>(wParam, 0x7FFE)) : 0x7FFE;
        return 0;
    case EM_GETMODIFY: return StateOf(edit).model.modified;
    case EM_SETMODIFY: StateOf(edit).model.modified = wParam != 0; return 0;
    case EM_GETLINECOUNT: return 1;
    case EM_LINELENGTH: return static_cast<LRESULT>(StateOf(edit).model.text.size());
    case EM_CANUNDO: return StateOf(edit).canUndo;
    case EM_UNDO: Undo(edit); return StateOf(edit).canUndo;
    case EM_EMPTYUNDOBUFFER: StateOf(edit).canUndo = false; return 0;
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK && (lParam & (1L << 29))) Undo(edit);  // Alt+Backspace
        return DefWindowProc(edit, message, wParam, lParam);         // the system sees the key too
    case WM_SYSCHAR:
        if (wParam == 8 && (lParam & (1L << 29))) return 0;  // the character of Alt+Backspace
        return DefWindowProc(edit, message, wParam, lParam);
    case EM_SETREADONLY: {
        LONG style = GetWindowLong(edit, GWL_STYLE);
        SetWindowLong(edit, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
        return TRUE;
    }
    default: return DefWindowProc(edit, message, wParam, lParam);
    }
}
