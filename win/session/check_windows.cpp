// Checks of the program's windows, read through USER as another program would: titles,
// the active window, menus and the menu bar, and the dialog or message box on top (its
// caption, texts, icon, buttons and controls).
#include "win/session/session_internal.h"

#include <cstring>

namespace {

// Joins the quoted texts with single spaces for a failure message; an empty list reads "none", so
// the message never ends in a blank.
std::string ListOf(const std::vector<std::string>& texts)
{
    if (texts.empty()) return "none";
    std::string out;
    for (const std::string& t : texts) out += (out.empty() ? "" : " ") + Quoted(t);
    return out;
}

std::string ClassOf(HWND hwnd)
{
    char name[64] = "";
    GetClassName(hwnd, name, sizeof name);
    return name;
}

// Walks the direct children in Z order and keeps those whose class matches without regard to case.
// CheckButtons depends on this order; grandchildren are not visited.
std::vector<HWND> ChildrenOf(HWND parent, const char* cls)
{
    std::vector<HWND> out;
    for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (lstrcmpi(ClassOf(c).c_str(), cls) == 0) out.push_back(c);
    return out;
}

// The dialog or message box on top: the active window. Null after a failure.
HWND Top(const SessionLine& line, const std::string& wanted)
{
    HWND a = GetActiveWindow();
    if (!a) SessionFail(line, wanted, "no active window");
    return a;
}

// Control ID of the window on top; null after a failure.
HWND Control(const SessionLine& line, HWND top, const std::string& id)
{
    // The callers test `top` for null first, so that a missing window is reported once, by Top,
    // and not a second time as a missing control.
    long n = 0;
    ReadNumber(id, &n);
    HWND c = GetDlgItem(top, (int)n);
    if (!c) SessionFail(line, "a control " + id + " in " + Quoted(TextOf(top)), "none");
    return c;
}

HMENU MenuOf(const SessionLine& line, const std::string& title)
{
    HWND hwnd = WindowTitled(title);
    HMENU menu = hwnd ? GetMenu(hwnd) : nullptr;
    // One null result covers two failures; `hwnd` tells them apart in the message. Callers just
    // return on null, as the failure is already reported.
    if (!menu)
        SessionFail(line, "a window titled " + Quoted(title) + " with a menu", hwnd ? "no menu" : "no such window");
    return menu;
}

// `flags` decides whether `item` is a command ID or a position. The text keeps its & marks, so
// expected menu texts must contain them too, unlike those of CheckButtons.
std::string MenuText(HMENU menu, UINT item, UINT flags)
{
    char text[512] = "";
    GetMenuString(menu, item, text, sizeof text, flags);
    return TextToUtf8(text);
}

std::string WithoutMnemonic(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips the & and copies what follows it unexamined: "&Yes" gives "Yes" and "A && B" gives
        // "A & B". An & at the very end has nothing to mark and stays.
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// ---- The checks -------------------------------------------------------------------------------

void CheckTitle(const SessionLine& line)
{
    if (WindowTitled(line.words[2])) return;
    std::vector<std::string> titles;
    // Runs after the search has failed, to list the visible titles for the message. The lambda
    // captures nothing, as a callback must, so the vector travels through the LPARAM; returning
    // TRUE keeps the enumeration going.
    EnumWindows(
        [](HWND h, LPARAM out) {
            if (IsWindowVisible(h)) ((std::vector<std::string>*)out)->push_back(TextOf(h));
            return TRUE;
        },
        (LPARAM)&titles);
    SessionFail(line, "a window titled " + Quoted(line.words[2]), titles.empty() ? "no window" : ListOf(titles));
}

void CheckActive(const SessionLine& line)
{
    HWND a = GetActiveWindow();
    std::string seen = a ? TextOf(a) : "";
    if (seen != line.words[2]) SessionFail(line, "the active window " + Quoted(line.words[2]), Quoted(seen));
}

void CheckMenu(const SessionLine& line)
{
    long id;
    ReadNumber(line.words[3], &id);
    HMENU menu = MenuOf(line, line.words[2]);
    if (!menu) return;
    UINT state = GetMenuState(menu, (UINT)id, MF_BYCOMMAND);
    // Must come before the masks: -1 has every bit set and would pass for both grayed and checked.
    if (state == (UINT)-1) return SessionFail(line, "menu item " + line.words[3], "no such item");
    // An item satisfies a name when its state under `mask` equals `value`. State MF_GRAYED |
    // MF_CHECKED passes both "grayed" and "checked"; an item with MF_DISABLED alone is neither
    // "grayed" nor "enabled". Bits outside the mask are ignored.
    static const struct {
        const char* name;
        UINT mask, value;
    } states[] = {{"grayed", MF_GRAYED, MF_GRAYED}, {"enabled", MF_GRAYED | MF_DISABLED, 0},
        {"checked", MF_CHECKED, MF_CHECKED}, {"unchecked", MF_CHECKED, 0}};
    for (const auto& s : states)
        if (line.words[4] == s.name) {
            if ((state & s.mask) != s.value)
                SessionFail(line, "item " + line.words[3] + " " + s.name, "state flags " + std::to_string(state));
            return;
        }
    SessionFail(line, "grayed, enabled, checked or unchecked", Quoted(line.words[4]));
}

void CheckMenuText(const SessionLine& line)
{
    long id;
    ReadNumber(line.words[3], &id);
    HMENU menu = MenuOf(line, line.words[2]);
    if (!menu) return;
    // Asked first so that a missing item is reported as such, and not as an item with the wrong
    // text.
    if (GetMenuState(menu, (UINT)id, MF_BYCOMMAND) == (UINT)-1)
        return SessionFail(line, "menu item " + line.words[3], "no such item");
    std::string seen = MenuText(menu, (UINT)id, MF_BYCOMMAND);
    if (seen != line.words[4])
        SessionFail(line, "item " + line.words[3] + " reading " + Quoted(line.words[4]), Quoted(seen));
}

void CheckMenuBar(const SessionLine& line)
{
    HMENU menu = MenuOf(line, line.words[2]);
    if (!menu) return;
    std::vector<std::string> seen, want(line.words.begin() + 3, line.words.end());
    // Goes by position because bar entries that open popups have no command ID to ask for. The
    // whole bar must match, in order and in number.
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) seen.push_back(MenuText(menu, (UINT)i, MF_BYPOSITION));
    if (seen != want) SessionFail(line, "the menu bar " + ListOf(want), ListOf(seen));
}

void CheckDialog(const SessionLine& line)
{
    HWND a = GetActiveWindow();
    std::string seen = a ? TextOf(a) : "";
    // The window is tested apart from its caption, so that no caption can match when nothing is
    // active.
    if (!a || seen != line.words[2])
        SessionFail(line, "a dialog or message box captioned " + Quoted(line.words[2]), a ? Quoted(seen) : "none");
}

// `check text "Text"`: one static text is exactly this; `check text prefix "Text"`: begins so.
void CheckText(const SessionLine& line)
{
    // The word count alone picks the form: four words mean the prefix form, and the text wanted is
    // the last word in both.
    bool prefix = line.words.size() == 4;
    const std::string& want = line.words.back();
    HWND a = Top(line, "a dialog or message box showing " + Quoted(want));
    if (!a) return;
    std::vector<std::string> texts;
    for (HWND c : ChildrenOf(a, "static")) {
        std::string t = TextOf(c);
        // One matching static is enough. With a prefix, a text shorter than `want` compares
        // unequal: "File" does not begin with "File not found".
        if (prefix ? t.compare(0, want.size(), want) == 0 : t == want) return;
        texts.push_back(t);
    }
    SessionFail(line, std::string(prefix ? "a text beginning " : "a text ") + Quoted(want) + " in " + Quoted(TextOf(a)),
        ListOf(texts));
}

void CheckIcon(const SessionLine& line)
{
    static const struct {
        const char* name;
        LPCSTR icon;
    } icons[] = {{"exclamation", IDI_EXCLAMATION}, {"information", IDI_ASTERISK}, {"stop", IDI_HAND},
        {"question", IDI_QUESTION}};
    HWND a = Top(line, "a message box with the icon " + line.words[2]);
    if (!a) return;
    HICON shown = nullptr;
    // Statics that hold text answer zero and are passed over; if several hold icons, the last one
    // counts.
    for (HWND c : ChildrenOf(a, "static"))
        if (HICON icon = (HICON)SendMessage(c, STM_GETICON, 0, 0)) shown = icon;
    std::string seen = shown ? "another icon" : "none";
    // Handles can be compared because LoadIcon returns the same shared handle for a system icon
    // each time. Without an icon `seen` stays "none", so a line may ask for "none" too.
    for (const auto& i : icons)
        if (shown && shown == LoadIcon(nullptr, i.icon)) seen = i.name;
    if (seen != line.words[2]) SessionFail(line, "the icon " + line.words[2] + " in " + Quoted(TextOf(a)), seen);
}

void CheckButtons(const SessionLine& line)
{
    std::vector<std::string> want(line.words.begin() + 2, line.words.end()), seen;
    HWND a = Top(line, "a message box with the buttons " + ListOf(want));
    if (!a) return;
    // The class "button" also covers check boxes, radio buttons and group boxes, so in a dialog
    // these belong in the expected list as well.
    for (HWND c : ChildrenOf(a, "button")) seen.push_back(WithoutMnemonic(TextOf(c)));
    if (seen != want) SessionFail(line, "the buttons " + ListOf(want) + " in " + Quoted(TextOf(a)), ListOf(seen));
}

void CheckItem(const SessionLine& line)
{
    HWND a = Top(line, "a dialog with a control " + line.words[2]);
    HWND c = a ? Control(line, a, line.words[2]) : nullptr;
    if (!c) return;
    std::string seen = TextOf(c);
    if (seen != line.words[3])
        SessionFail(line, "control " + line.words[2] + " showing " + Quoted(line.words[3]), Quoted(seen));
}

void CheckButton(const SessionLine& line)
{
    HWND a = Top(line, "a dialog with a button " + line.words[2]);
    // Control is called for its failure report: IsDlgButtonChecked gives 0 for a missing control,
    // which would otherwise pass as unchecked.
    if (!a || !Control(line, a, line.words[2])) return;
    long id;
    ReadNumber(line.words[2], &id);
    // Any state but 0 counts as checked, including the indeterminate state of a three-state box.
    bool checked = IsDlgButtonChecked(a, (int)id) != 0;
    if (checked != (line.words[3] == "checked"))
        SessionFail(line, "button " + line.words[2] + " " + line.words[3], checked ? "checked" : "unchecked");
}

void CheckFocus(const SessionLine& line)
{
    HWND a = Top(line, "a dialog with the focus on control " + line.words[2]);
    HWND c = a ? Control(line, a, line.words[2]) : nullptr;
    if (!c) return;
    HWND focus = GetFocus();
    // The focus must be on the control itself; a window inside it, such as the edit field of a
    // combo box, does not count.
    if (focus == c) return;
    std::string seen =
        !focus ? "no focus"
               : "the focus on control " + std::to_string(GetDlgCtrlID(focus)) + " " + Quoted(TextOf(focus));
    SessionFail(line, "the focus on control " + line.words[2], seen);
}

void CheckList(const SessionLine& line)
{
    std::vector<std::string> want(line.words.begin() + 3, line.words.end()), seen;
    HWND a = Top(line, "a dialog with a list " + line.words[2]);
    HWND c = a ? Control(line, a, line.words[2]) : nullptr;
    if (!c) return;
    // List box messages have their meaning for this class alone, so another control is turned away
    // before any is sent.
    if (lstrcmpi(ClassOf(c).c_str(), "listbox") != 0)
        return SessionFail(
            line, "control " + line.words[2] + " to be a list box", "a control of class " + Quoted(ClassOf(c)));
    LRESULT count = SendMessage(c, LB_GETCOUNT, 0, 0);
    // An error count of -1 gives no rounds, and the upper limit keeps a wild count from running
    // on.
    for (LRESULT i = 0; i < count && i < 100000; ++i) {
        LRESULT length = SendMessage(c, LB_GETTEXTLEN, (WPARAM)i, 0);
        // One byte more than the length, for the terminating zero: a length of 5 takes 6 bytes. An
        // error length of -1 becomes 0, no text is fetched, and the row counts as empty.
        std::vector<char> text((size_t)std::max<LRESULT>(length, 0) + 1, 0);
        if (length >= 0) SendMessage(c, LB_GETTEXT, (WPARAM)i, (LPARAM)text.data());
        seen.push_back(TextToUtf8(text.data()));
    }
    if (seen != want) SessionFail(line, "list " + line.words[2] + " holding " + ListOf(want), ListOf(seen));
}

struct WindowCheck {
    const char* what;
    void (*check)(const SessionLine&);
};

// clang-format off
const WindowCheck kWindowChecks[] = {
    {"title", CheckTitle},     {"active", CheckActive},   {"menu", CheckMenu},       {"menutext", CheckMenuText},
    {"menubar", CheckMenuBar}, {"dialog", CheckDialog},   {"text", CheckText},       {"icon", CheckIcon},
    {"buttons", CheckButtons}, {"item", CheckItem},       {"button", CheckButton},   {"focus", CheckFocus},
    {"list", CheckList},
};
// clang-format on

}  // namespace

bool IsWindowCheck(const std::string& what)
{
    for (const WindowCheck& c : kWindowChecks)
        if (what == c.what) return true;
    return false;
}

// Runs the first row whose name matches and leaves any failure report to that check. An unknown
// name passes silently, so IsWindowCheck has to be asked beforehand.
void CheckWindowLine(const SessionLine& line, const std::string& what)
{
    for (const WindowCheck& c : kWindowChecks)
        if (what == c.what) return c.check(line);
}
