// The LISTBOX class: one selected entry (LBS_NOTIFY reports LBN_SELCHANGE and LBN_DBLCLK),
// sorted entries with LBS_SORT, the keyboard and mouse selection, and, with WS_VSCROLL, a
// vertical scroll bar drawn along its right edge inside the window.
#include "win/user/user.h"
#include "win/user/ui_internal.h"

#include <cstring>
#include <unordered_map>

namespace {

// Keeps a ListState per list window in a map and lets ListBoxWndProc turn window messages into
// changes of its ListModel. User input ends in UserSelect or SetTop, which redraw at once through
// GetDC instead of invalidating; UserSelect also tells the parent. LB_ messages go through
// ListMessage, where Changed brings the first shown row back into range, redraws and hands on the
// result, with no LBN_SELCHANGE. Row height, row count and scroll range are worked out anew from
// the font and client area, so nothing cached can go stale.
constexpr int kLineUp = 0, kLineDown = 1, kPageUp = 2, kPageDown = 3, kThumbTrack = 5;

// A press sets either tracking or scrollPart, and MouseMove reads them until ButtonUp clears both.
struct ListState {
    ListModel model;
    bool focus = false;
    bool tracking = false;  // the mouse selects while held
    int scrollPart = -1;    // the scroll bar part held, or -1
    int thumbGrab = 0;      // where in the thumb it was taken
};

std::unordered_map<HWND, ListState>& States()
{
    static std::unordered_map<HWND, ListState> states;
    return states;
}

// The first lookup of a handle creates its state. The reference outlives insertions for other
// lists, but not the erase in WM_DESTROY.
ListState& StateOf(HWND list) { return States()[list]; }
DWORD Style(HWND list) { return static_cast<DWORD>(GetWindowLong(list, GWL_STYLE)); }
int Count(HWND list) { return static_cast<int>(StateOf(list).model.items.size()); }

// At least 1, because Visible, ItemAt and FitWholeRows divide by it.
int ItemHeight(HWND list)
{
    HDC dc = GetDC(list);
    SelectObject(dc, (HGDIOBJ)ControlFont(list));
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    return std::max(1, static_cast<int>(tm.tmHeight));
}

// Zero also serves as the test for having no scroll bar.
int ScrollWidth(HWND list) { return (Style(list) & WS_VSCROLL) ? GetSystemMetrics(SM_CXVSCROLL) : 0; }

RECT ItemsRect(HWND list)
{
    RECT r;
    GetClientRect(list, &r);
    r.right = std::max(r.left, r.right - ScrollWidth(list));
    return r;
}

// Counts whole rows only: 100 pixels with rows of 16 give 6, though DrawItems also paints the part
// of a seventh. At least 1, so that paging and scrolling still work in a very low window.
int Visible(HWND list)
{
    RECT r = ItemsRect(list);
    return std::max(1, static_cast<int>(r.bottom - r.top) / ItemHeight(list));
}

// The last top that still fills the window: 10 entries with 6 visible give 4, and a list that fits
// gives 0.
int MaxTop(HWND list) { return std::max(0, Count(list) - Visible(list)); }

ScrollGeometry Geometry(HWND list)
{
    RECT r;
    GetClientRect(list, &r);
    RECT bar{r.right - ScrollWidth(list), r.top, r.right, r.bottom};
    return LayoutVScroll(bar, 0, MaxTop(list), StateOf(list).model.top);
}

// ---- Drawing ---------------------------------------------------------------------------

void DrawScrollBar(HWND list, HDC dc)
{
    if (ScrollWidth(list)) DrawVScrollBar(dc, Geometry(list));
}

void DrawItems(HWND list, HDC dc)
{
    ListState& state = StateOf(list);
    RECT area = ItemsRect(list);
    FillColor(dc, area, GetSysColor(COLOR_WINDOW));
    SelectObject(dc, (HGDIOBJ)ControlFont(list));
    SetBkMode(dc, TRANSPARENT);
    int h = ItemHeight(list);
    for (int i = state.model.top, y = area.top; i < Count(list) && y < area.bottom; ++i, y += h) {
        RECT row{area.left, y, area.right, y + h};
        bool selected = i == state.model.selection;
        if (selected) FillColor(dc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
        const std::string& text = state.model.items[i].text;
        TextOut(dc, row.left + 2, y, text.c_str(), static_cast<int>(text.size()));
        // The focus frame marks the selected entry, or the first one while none is selected.
        int caret = state.model.selection >= 0 ? state.model.selection : 0;
        if (state.focus && i == caret) DrawDottedFrame(dc, row);
    }
}

// The bar comes last because TextOut is not clipped to the row, and a long entry can run on under
// the bar.
void Paint(HWND list, HDC dc)
{
    DrawItems(list, dc);
    DrawScrollBar(list, dc);
}

void Redraw(HWND list)
{
    // Only the drawing is skipped; the model has already changed, and WM_PAINT still shows it
    // under LBS_NOREDRAW.
    if (!IsWindowVisible(list) || (Style(list) & LBS_NOREDRAW)) return;
    HDC dc = GetDC(list);
    Paint(list, dc);
    ReleaseDC(list, dc);
}

// Shortens the window so that it shows whole rows, as list boxes do unless told not to.
void FitWholeRows(HWND list)
{
    RECT client, outer;
    GetClientRect(list, &client);
    GetWindowRect(list, &outer);
    int h = ItemHeight(list), extra = client.bottom % h;
    // A window lower than one row keeps its height, since taking off the remainder would leave no
    // client area at all.
    if (extra == 0 || client.bottom < h) return;
    // GetWindowRect answers in screen coordinates, while MoveWindow places a child in its parent's
    // client coordinates.
    POINT corner{outer.left, outer.top};
    if (HWND parent = GetParent(list)) ScreenToClient(parent, &corner);
    // The remainder comes off the outer height, so the borders keep their size: a client height of
    // 100 with rows of 16 loses 4 and shows 6 rows.
    MoveWindow(list, corner.x, corner.y, outer.right - outer.left, outer.bottom - outer.top - extra, FALSE);
}

// ---- Selection and scrolling ------------------------------------------------------------

void Notify(HWND list, WORD code)
{
    // Without LBS_NOTIFY the focus notifications are held back too, not only those for selection.
    if (Style(list) & LBS_NOTIFY) NotifyParent(list, code);
}

// Selects an entry as the user does: shown, and reported when it changed.
void UserSelect(HWND list, int index)
{
    ListModel& m = StateOf(list).model;
    if (index < 0 || index >= Count(list)) return;
    ListEnsureVisible(m, index, Visible(list));
    bool changed = m.selection != index;
    m.selection = index;
    // Needed even when the selection is the same, as the entry may just have been scrolled into
    // view.
    Redraw(list);
    // Sent last, so that a parent asking for LB_GETCURSEL in its handler gets the new entry.
    if (changed) Notify(list, LBN_SELCHANGE);
}

void SetTop(HWND list, int top)
{
    ListModel& m = StateOf(list).model;
    int clamped = std::clamp(top, 0, MaxTop(list));
    if (clamped == m.top) return;
    m.top = clamped;
    Redraw(list);
}

// While the mouse is captured, y may lie outside the window. Below it the division gives a row
// past the last visible one, and UserSelect scrolls there. Above it the division would round
// towards zero and stay on the top row, so top - 1 is taken instead. With top 3 and rows of 16, y
// = 40 gives entry 5 and y = -5 gives entry 2. An empty list yields 0, so callers check the count
// first.
int ItemAt(HWND list, int y)
{
    RECT area = ItemsRect(list);
    int index = StateOf(list).model.top + (y - area.top) / ItemHeight(list);
    if (y < area.top) index = StateOf(list).model.top - 1;
    return std::clamp(index, 0, std::max(0, Count(list) - 1));
}

void Scroll(HWND list, int part)
{
    // A page is one row less than is visible, so one row stays in view as a landmark.
    int top = StateOf(list).model.top, page = std::max(1, Visible(list) - 1);
    // Indexed by kLineUp and kLineDown, so their values must stay 0 and 1.
    static const int kDelta[] = {-1, 1, 0, 0};
    if (part == kLineUp || part == kLineDown) SetTop(list, top + kDelta[part]);
    if (part == kPageUp) SetTop(list, top - page);
    if (part == kPageDown) SetTop(list, top + page);
}

// ---- Mouse and keys ---------------------------------------------------------------------

void ButtonDown(HWND list, LPARAM lParam)
{
    if (GetFocus() != list) SetFocus(list);
    ListState& state = StateOf(list);
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScrollGeometry g = Geometry(list);
    int part = ScrollWidth(list) ? VScrollHit(g, p) : -1;
    // Keeps moves and the release coming when the mouse leaves the window; ButtonUp gives the
    // capture back.
    SetCapture(list);
    if (part >= 0) {
        state.scrollPart = part;
        state.thumbGrab = p.y - g.thumb.top;
        // Arrows and page areas act once, at the press; only the thumb follows the mouse.
        if (part != kThumbTrack) Scroll(list, part);
        return;
    }
    state.tracking = true;
    if (Count(list) > 0) UserSelect(list, ItemAt(list, p.y));
}

void MouseMove(HWND list, LPARAM lParam)
{
    ListState& state = StateOf(list);
    int y = GET_Y_LPARAM(lParam);
    if (state.scrollPart == kThumbTrack) {
        ScrollGeometry g = Geometry(list);
        // Taking off the grab offset keeps the thumb from jumping: taken at 46 with its top at 40,
        // it is placed for 54 when the mouse is at 60.
        SetTop(list, VScrollPosAt(g, 0, MaxTop(list), y - state.thumbGrab));
    } else if (state.tracking && Count(list) > 0) {
        UserSelect(list, ItemAt(list, y));
    }
}

void ButtonUp(HWND list)
{
    ListState& state = StateOf(list);
    // A release without a press here must not end a capture that the list did not take.
    if (!state.tracking && state.scrollPart < 0) return;
    state.tracking = false;
    state.scrollPart = -1;
    ReleaseCapture();
}

void KeyDown(HWND list, WPARAM vk)
{
    int target = ListKeyTarget(StateOf(list).model, static_cast<UINT>(vk), Visible(list));
    if (target >= 0) UserSelect(list, target);
}

void Char(HWND list, WPARAM ch)
{
    if (ch < 0x20) return;
    const ListModel& m = StateOf(list).model;
    char prefix[2] = {static_cast<char>(ch), 0};
    // The search starts after the selection and wraps, so repeating a letter steps through its
    // entries: with Apple, Avocado and Banana, "a" goes from Apple to Avocado and then back to
    // Apple.
    int found = ListFind(m, m.selection, prefix, false);
    if (found >= 0) UserSelect(list, found);
}

// ---- Messages --------------------------------------------------------------------------

LRESULT CopyText(HWND list, WPARAM index, LPARAM buffer)
{
    const ListModel& m = StateOf(list).model;
    int i = static_cast<int>(static_cast<intptr_t>(index));
    if (i < 0 || i >= Count(list) || !buffer) return LB_ERR;
    const std::string& text = m.items[i].text;
    // Copies the terminating zero too, so the buffer needs one byte more than LB_GETTEXTLEN
    // reports; the result leaves it out.
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return static_cast<LRESULT>(text.size());
}

// The change is made while the arguments are evaluated, so the clamp sees the new count. With 10
// entries, 6 visible and top 4, deleting one moves top to 3.
LRESULT Changed(HWND list, LRESULT result)
{
    ListModel& m = StateOf(list).model;
    m.top = std::clamp(m.top, 0, MaxTop(list));
    Redraw(list);
    return result;
}

LRESULT Dir(HWND list, WPARAM attributes, LPARAM pattern)
{
    std::vector<std::string> entries;
    if (!DirectoryEntries(reinterpret_cast<LPCSTR>(pattern), static_cast<UINT>(attributes), &entries)) return LB_ERR;
    return Changed(list, ListAddAll(StateOf(list).model, std::move(entries)));
}

// The low word is read as signed, so 0xFFFF becomes -1: the end for an insertion, no selection for
// LB_SETCURSEL, the beginning for a search.
int Index(WPARAM wParam) { return static_cast<int>(static_cast<SHORT>(LOWORD(wParam))); }

LRESULT ListMessage(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListModel& m = StateOf(list).model;
    LPCSTR text = reinterpret_cast<LPCSTR>(lParam);
    switch (message) {
    case LB_ADDSTRING: return Changed(list, ListAdd(m, text ? text : ""));
    case LB_INSERTSTRING: return Changed(list, ListInsert(m, Index(wParam), text ? text : ""));
    case LB_DELETESTRING: return Changed(list, ListDelete(m, Index(wParam)));
    case LB_RESETCONTENT:
        m.items.clear();
        m.selection = -1;
        m.top = 0;
        return Changed(list, 0);
    case LB_GETCOUNT: return Count(list);
    case LB_GETCURSEL: return m.selection >= 0 ? m.selection : LB_ERR;
    case LB_SETCURSEL: {
        // Clearing with -1 also returns LB_ERR, as an index out of range does; both leave nothing
        // selected.
        LRESULT result = ListSetSelection(m, Index(wParam));
        if (m.selection >= 0) ListEnsureVisible(m, m.selection, Visible(list));
        return Changed(list, result);
    }
    case LB_GETTEXT: return CopyText(list, static_cast<WPARAM>(Index(wParam)), lParam);
    case LB_GETTEXTLEN: {
        int i = Index(wParam);
        return (i < 0 || i >= Count(list)) ? LB_ERR : static_cast<LRESULT>(m.items[i].text.size());
    }
    case LB_FINDSTRING: return ListFind(m, Index(wParam), text ? text : "", false);
    case LB_FINDSTRINGEXACT: return ListFind(m, Index(wParam), text ? text : "", true);
    case LB_SELECTSTRING: {
        int found = ListFind(m, Index(wParam), text ? text : "", false);
        // Without a match the old selection stays.
        if (found < 0) return LB_ERR;
        m.selection = found;
        ListEnsureVisible(m, found, Visible(list));
        return Changed(list, found);
    }
    case LB_GETTOPINDEX: return m.top;
    case LB_SETTOPINDEX: {
        int i = Index(wParam);
        // Index 0 is accepted even for an empty list. SetTop may still stop earlier: asked for 8
        // of 10 entries with 6 visible, it shows from 4.
        if (i < 0 || i >= std::max(1, Count(list))) return LB_ERR;
        SetTop(list, i);
        return LB_OKAY;
    }
    case LB_GETITEMDATA: {
        int i = Index(wParam);
        return (i < 0 || i >= Count(list)) ? LB_ERR : static_cast<LRESULT>(m.items[i].data);
    }
    case LB_SETITEMDATA: {
        int i = Index(wParam);
        if (i < 0 || i >= Count(list)) return LB_ERR;
        m.items[i].data = static_cast<DWORD>(lParam);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT: return ItemHeight(list);
    case LB_GETSEL: {
        int i = Index(wParam);
        return (i < 0 || i >= Count(list)) ? LB_ERR : (i == m.selection ? 1 : 0);
    }
    case LB_DIR: return Dir(list, wParam, lParam);
    // lParam points to the sender's own vector, which must not be null and is emptied by the move.
    case UI_LIST_ADD_ALL: return Changed(list, ListAddAll(m, std::move(*reinterpret_cast<std::vector<std::string>*>(lParam))));
    default: return DefWindowProc(list, message, wParam, lParam);
    }
}

void FocusChanged(HWND list, bool focus)
{
    ListState& state = StateOf(list);
    state.focus = focus;
    // Losing the focus in mid-press ends it; the later button release then finds nothing to do.
    if (!focus && (state.tracking || state.scrollPart >= 0)) ButtonUp(list);
    Redraw(list);
    Notify(list, focus ? LBN_SETFOCUS : LBN_KILLFOCUS);
    if (focus) DialogNoteFocus(list);
}

}  // namespace

LRESULT CALLBACK ListBoxWndProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        // Read once, before any entry can be added, as ListAdd relies on the order of what is
        // already there.
        StateOf(list).model.sorted = (Style(list) & LBS_SORT) != 0;
        if (!(Style(list) & LBS_NOINTEGRALHEIGHT)) FitWholeRows(list);
        return 0;
    case WM_DESTROY:
        States().erase(list);
        ForgetControl(list);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(list, &ps);
        Paint(list, dc);
        EndPaint(list, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_LBUTTONDOWN: ButtonDown(list, lParam); return 0;
    case WM_LBUTTONDBLCLK:
        // On the scroll bar the second click of a quick pair counts as another press, so fast
        // clicking keeps scrolling.
        if (Count(list) > 0 && VScrollHit(Geometry(list), POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) < 0)
            Notify(list, LBN_DBLCLK);
        else
            ButtonDown(list, lParam);
        return 0;
    case WM_MOUSEMOVE: MouseMove(list, lParam); return 0;
    case WM_LBUTTONUP: ButtonUp(list); return 0;
    case WM_KEYDOWN: KeyDown(list, wParam); return 0;
    case WM_CHAR: Char(list, wParam); return 0;
    case WM_SETFOCUS: FocusChanged(list, true); return 0;
    case WM_KILLFOCUS: FocusChanged(list, false); return 0;
    case WM_SETFONT:
        // The font must be set first, since the row height is measured with it.
        SetControlFont(list, (HFONT)wParam);
        if (!(Style(list) & LBS_NOINTEGRALHEIGHT)) FitWholeRows(list);
        if (LOWORD(lParam)) Redraw(list);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(list));
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_ENABLE: Redraw(list); return 0;
    default: return ListMessage(list, message, wParam, lParam);
    }
}
