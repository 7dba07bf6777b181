// WinHelp and the help viewer: a top-level window of its own that shows one topic of a help
// file (help_format.md) at a time, the index topic first, with Contents and Back buttons,
// a scroll bar, and links followed by a click or by Tab and Enter.
#include "win/kernel/kernel.h"
#include "win/user/user.h"
#include "win/user/ui_internal.h"

#include <memory>

namespace {

constexpr char kViewerClass[] = "MorvaneHelpViewer";
// The ids come back in the low word of WM_COMMAND's wParam. The bar's 28 pixels hold the buttons,
// which sit at 3 and are 22 tall, and the dividing line in the bar's last row.
constexpr int kContentsId = 1, kBackId = 2, kBarHeight = 28, kMargin = 8;
constexpr COLORREF kLinkColor = RGB(0, 128, 0);

// Goes through ParseHelpFile like a file from disk, but without ShowFile's check of the error
// text, so it has to stay well formed. In a link such as {topic it names|links} the part after the
// bar is the name that Follow looks up.
const char kHelpOnHelp[] =
    "@topic index Using Help\n"
    "This window shows the help of a program, one topic at a time. The first topic is its index.\n"
    "\n"
    "Words in green, underlined, are links: click one, or press Tab until it is marked and then Enter, to "
    "see the {topic it names|links}.\n"
    "\n"
    "- {Moving around in a topic|moving}\n"
    "- {Going back|back}\n"
    "@topic links Links\n"
    "A link takes you to another topic. Tab marks the next link and Shift+Tab the one before; Enter follows "
    "the marked link. Back returns to the topic you came from.\n"
    "@topic moving Moving around in a topic\n"
    "When a topic is longer than the window, use the scroll bar, the Up and Down arrow keys, Page Up and "
    "Page Down, Home and End.\n"
    "@topic back Going back\n"
    "Back (or Backspace) returns to the topics you saw before, one at a time. Contents shows the index "
    "topic again.\n";

// The one state that painting, keys and mouse share. lines is derived from the current topic at
// layoutWidth, and scroll and focusLink refer to those lines, so a change of topic has to reset
// them together, as ShowTopic does.
struct Viewer {
    HWND window = nullptr;
    std::string title;
    HelpFile file;
    int topic = 0;
    // Topic indices into the current file, the latest at the back; they mean nothing for another
    // file, so Show clears them.
    std::vector<int> history;
    std::vector<HelpLine> lines;
    int scroll = 0;      // the first line shown
    int focusLink = -1;  // the index of the marked link among the topic's links
    int thumbGrab = -1;  // where the scroll box was taken, while it is dragged
    // The width that lines was laid out for. Layout works with at least 40, so -1 matches no width
    // and forces a new layout.
    int layoutWidth = -1;
    HFONT bodyFont = nullptr;
};

Viewer& TheViewer()
{
    static Viewer viewer;
    return viewer;
}

HFONT BodyFont()
{
    Viewer& v = TheViewer();
    KernelSystemWork system;
    // The font is made on first use and kept for later windows. If creation fails the handle stays
    // null, so the next call tries again and this one falls back to the system font.
    if (!v.bodyFont)
        v.bodyFont = CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
            DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
    return v.bodyFont ? v.bodyFont : (HFONT)GetStockObject(SYSTEM_FONT);
}

RECT TextArea(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    // What is cut off here, the button bar above and the scroll bar column at the right, matches
    // the rectangle Geometry gives the bar.
    r.top += kBarHeight;
    r.right -= GetSystemMetrics(SM_CXVSCROLL);
    return r;
}

int LineHeight(HDC dc)
{
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    // Measures whatever font is selected in dc, so callers select the body font first. The minimum
    // of 1 matters because callers divide by the result.
    return std::max(1, static_cast<int>(tm.tmHeight));
}

// Lays the topic out for the window's width, once per width.
void Layout(HWND window, HDC dc)
{
    Viewer& v = TheViewer();
    RECT area = TextArea(window);
    // The margin is taken off both sides: a text area 400 wide leaves 384 for the words.
    int width = std::max(40, static_cast<int>(area.right - area.left) - 2 * kMargin);
    // This return comes before the font is selected, so callers can't count on Layout to select
    // it. The empty check also covers topic -1, which Show leaves in place when a file has no
    // topics.
    if (width == v.layoutWidth || v.file.topics.empty()) return;
    v.layoutWidth = width;
    SelectObject(dc, (HGDIOBJ)BodyFont());
    v.lines = LayoutHelpTopic(v.file.topics[v.topic], width, MeasureOf(dc));
}

int VisibleLines(HWND window)
{
    HDC dc = GetDC(window);
    SelectObject(dc, (HGDIOBJ)BodyFont());
    Layout(window, dc);
    RECT area = TextArea(window);
    // A line that fits in part doesn't count: 340 pixels at a line height of 16 give 21. A tiny
    // window still counts as one line.
    int visible = std::max(1, static_cast<int>(area.bottom - area.top) / LineHeight(dc));
    ReleaseDC(window, dc);
    return visible;
}

// The last line that may stand at the top: 50 lines with 21 visible give 29, and a topic that fits
// gives 0. The cast to int lets the difference go negative before it is clamped.
int MaxScroll(HWND window) { return std::max(0, static_cast<int>(TheViewer().lines.size()) - VisibleLines(window)); }

// Worked out afresh from the client size and scroll at each use, so drawing, hit testing and
// dragging share one calculation and no bar state has to be kept in step.
ScrollGeometry Geometry(HWND window)
{
    RECT r;
    GetClientRect(window, &r);
    RECT bar{r.right - GetSystemMetrics(SM_CXVSCROLL), r.top + kBarHeight, r.right, r.bottom};
    return LayoutVScroll(bar, 0, MaxScroll(window), TheViewer().scroll);
}

// Each link piece with its line and the link's ordinal: pieces of one link share it.
struct LinkPlace {
    int line, piece, ordinal;
};
// Walks the laid out pieces in reading order, so ordinals rise from 0 without gaps and the last
// place tells how many there are. The first piece of a line starts a new ordinal: a link with two
// words on one line and a third on the next yields 0, 0, 1.
std::vector<LinkPlace> Links()
{
    std::vector<LinkPlace> places;
    int ordinal = -1;
    std::string last;
    const auto& lines = TheViewer().lines;
    for (size_t l = 0; l < lines.size(); ++l) {
        for (size_t p = 0; p < lines[l].pieces.size(); ++p) {
            const HelpLinePiece& piece = lines[l].pieces[p];
            if (piece.link.empty()) {
                // Plain text ends a run, so two links to the same topic with words between them
                // get separate ordinals.
                last.clear();
                continue;
            }
            if (piece.link != last || p == 0) ++ordinal;
            last = piece.link;
            places.push_back(LinkPlace{static_cast<int>(l), static_cast<int>(p), ordinal});
        }
    }
    return places;
}

void DrawLine(
    HDC dc, const HelpLine& line, int x, int y, int height, int lineIndex, const std::vector<LinkPlace>& links)
{
    if (line.title) SelectObject(dc, GetStockObject(SYSTEM_FONT));
    for (size_t p = 0; p < line.pieces.size(); ++p) {
        const HelpLinePiece& piece = line.pieces[p];
        bool link = !piece.link.empty();
        SetTextColor(dc, link ? kLinkColor : GetSysColor(COLOR_WINDOWTEXT));
        TextOut(dc, x + piece.x, y, piece.text.c_str(), static_cast<int>(piece.text.size()));
        if (!link) continue;
        // GetTextExtent packs the width in the low word and the height in the high word.
        int w = LOWORD(GetTextExtent(dc, piece.text.c_str(), static_cast<int>(piece.text.size())));
        // The words of one link share one line under them and one mark, the spaces between
        // included.
        bool continues = p + 1 < line.pieces.size() && line.pieces[p + 1].link == piece.link;
        // With a piece at 30 that is 40 wide and the next piece of the link at 74, the line runs
        // to 74 instead of 70 and closes the gap.
        int underlineEnd = continues ? line.pieces[p + 1].x : piece.x + w;
        FillColor(dc, RECT{x + piece.x, y + height - 1, x + underlineEnd, y + height}, kLinkColor);
        for (const LinkPlace& place : links)
            if (place.line == lineIndex && place.piece == static_cast<int>(p) &&
                place.ordinal == TheViewer().focusLink) {
                RECT mark{x + piece.x, y, x + underlineEnd, y + height};  // one block, as its line
                // Inverting comes after the text and underline are drawn, so both show in the
                // mark.
                InvertRect(dc, &mark);
            }
    }
    // The caller selects the body font once for all lines, so a title has to put it back for the
    // lines after it.
    if (line.title) SelectObject(dc, (HGDIOBJ)BodyFont());
}

void Paint(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    Viewer& v = TheViewer();
    RECT client;
    GetClientRect(window, &client);
    FillColor(dc, RECT{client.left, client.top, client.right, kBarHeight}, GetSysColor(COLOR_BTNFACE));
    FillColor(dc, RECT{client.left, kBarHeight - 1, client.right, kBarHeight}, GetSysColor(COLOR_WINDOWFRAME));
    RECT area = TextArea(window);
    // WM_ERASEBKGND is answered without drawing, so old text would stay on the screen if this fill
    // were left out.
    FillColor(dc, area, GetSysColor(COLOR_WINDOW));
    SelectObject(dc, (HGDIOBJ)BodyFont());
    SetBkMode(dc, TRANSPARENT);
    // Has to precede Links and the loop: after a change of topic or size, lines still holds the
    // old layout until this call.
    Layout(window, dc);
    int height = LineHeight(dc);
    std::vector<LinkPlace> links = Links();
    // Drawing goes on until a line starts below the area, so the last one may be cut. The 4 pixel
    // gap at the top is repeated in LinkAt, and the two must agree.
    for (int i = v.scroll, y = area.top + 4; i < static_cast<int>(v.lines.size()) && y < area.bottom; ++i, y += height)
        DrawLine(dc, v.lines[i], area.left + kMargin, y, height, i, links);
    DrawVScrollBar(dc, Geometry(window));
    EndPaint(window, &ps);
}

void Refresh(HWND window) { InvalidateRect(window, nullptr, TRUE); }

void ShowTopic(HWND window, int topic, bool remember)
{
    Viewer& v = TheViewer();
    // An index out of range leaves the view as it is; this is also where a file without topics
    // ends up.
    if (topic < 0 || topic >= static_cast<int>(v.file.topics.size())) return;
    // Records the topic being left, not the new one. Contents pressed on the index topic adds
    // nothing, so Back has no step that seems to do nothing.
    if (remember && topic != v.topic) v.history.push_back(v.topic);
    v.topic = topic;
    v.scroll = 0;
    v.focusLink = -1;
    v.layoutWidth = -1;
    Refresh(window);
}

void Follow(HWND window, const std::string& link)
{
    // link may refer to a piece inside the viewer's own lines, so it is turned into an index
    // before the topic changes.
    int topic = HelpFindTopic(TheViewer().file, link);
    if (topic < 0)
        MessageBeep(0);
    else
        ShowTopic(window, topic, true);
}

void Back(HWND window)
{
    Viewer& v = TheViewer();
    if (v.history.empty()) return;
    int topic = v.history.back();
    v.history.pop_back();
    // Passing false keeps the topic being left out of the history; otherwise repeated Back would
    // swing between two topics.
    ShowTopic(window, topic, false);
}

void ScrollTo(HWND window, int line)
{
    Viewer& v = TheViewer();
    // Callers pass unchecked targets such as scroll - 1 or a page past the end, and rely on this
    // clamp.
    int clamped = std::clamp(line, 0, MaxScroll(window));
    if (clamped != v.scroll) v.scroll = clamped, Refresh(window);
}

// Marks the next (or previous) link and scrolls it into view.
void StepLink(HWND window, bool previous)
{
    Viewer& v = TheViewer();
    std::vector<LinkPlace> links = Links();
    if (links.empty()) return;
    int count = links.back().ordinal + 1;
    // With no mark yet, Tab starts at the first link and Shift+Tab at the last. After that it
    // wraps: of 3 links, Tab on 2 gives 3 % 3 = 0, and Shift+Tab on 0 gives (-1 % 3 + 3) % 3 = 2.
    // Adding count is needed because % keeps the minus sign.
    v.focusLink =
        v.focusLink < 0 ? (previous ? count - 1 : 0) : ((v.focusLink + (previous ? -1 : 1)) % count + count) % count;
    for (const LinkPlace& place : links) {
        if (place.ordinal != v.focusLink) continue;
        int visible = VisibleLines(window);
        if (place.line < v.scroll) v.scroll = place.line;
        if (place.line >= v.scroll + visible) v.scroll = place.line - visible + 1;
        break;
    }
    Refresh(window);
}

void FollowMarked(HWND window)
{
    // Ordinals start at 0, so with focusLink at -1 nothing matches and Enter does nothing. Pieces
    // with one ordinal name the same topic, so the first match is enough.
    for (const LinkPlace& place : Links())
        if (place.ordinal == TheViewer().focusLink)
            return Follow(window, TheViewer().lines[place.line].pieces[place.piece].link);
}

void KeyDown(HWND window, WPARAM vk)
{
    Viewer& v = TheViewer();
    // A page is one line less than the window shows, so one line stays in view as a guide: 21
    // visible lines move by 20.
    int page = std::max(1, VisibleLines(window) - 1);
    switch (vk) {
    case VK_UP: ScrollTo(window, v.scroll - 1); break;
    case VK_DOWN: ScrollTo(window, v.scroll + 1); break;
    case VK_PRIOR: ScrollTo(window, v.scroll - page); break;
    case VK_NEXT: ScrollTo(window, v.scroll + page); break;
    case VK_HOME: ScrollTo(window, 0); break;
    case VK_END: ScrollTo(window, MaxScroll(window)); break;
    case VK_TAB: StepLink(window, GetKeyState(VK_SHIFT) < 0); break;
    case VK_RETURN: FollowMarked(window); break;
    case VK_BACK: Back(window); break;
    default: break;
    }
}

// The topic a link under a point of the client area names, or "" where there is none.
std::string LinkAt(HWND window, POINT p)
{
    HDC dc = GetDC(window);
    SelectObject(dc, (HGDIOBJ)BodyFont());
    int height = LineHeight(dc);
    RECT area = TextArea(window);
    int line = TheViewer().scroll + (p.y - area.top - 4) / height;
    std::string target;
    // The test of p.y is needed because the division rounds toward zero, so a point just above the
    // first line would otherwise count as on it.
    if (p.y >= area.top + 4 && p.x < area.right && line < static_cast<int>(TheViewer().lines.size())) {
        const std::vector<HelpLinePiece>& pieces = TheViewer().lines[line].pieces;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const HelpLinePiece& piece = pieces[i];
            int x = area.left + kMargin + piece.x;
            int w = LOWORD(GetTextExtent(dc, piece.text.c_str(), static_cast<int>(piece.text.size())));
            // A link reaches over the blanks between its words, as its underline does.
            if (i + 1 < pieces.size() && pieces[i + 1].link == piece.link) w = pieces[i + 1].x - piece.x;
            if (!piece.link.empty() && p.x >= x && p.x < x + w) target = piece.link;
        }
    }
    ReleaseDC(window, dc);
    return target;
}

void Click(HWND window, LPARAM lParam)
{
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScrollGeometry g = Geometry(window);
    // Parts 0 and 1 move by a line, 2 and 3 by a page, and 5 is the scroll box; a click that is
    // none of these is tried as a link.
    int part = VScrollHit(g, p);
    int page = std::max(1, VisibleLines(window) - 1);
    static const int kStep[] = {-1, 1};
    if (part == 0 || part == 1) return ScrollTo(window, TheViewer().scroll + kStep[part]);
    if (part == 5) {  // the scroll box: dragged until the button is released
        // Keeps the distance from the box's top so the box doesn't jump: taken at 106 with its top
        // at 100, the grab is 6, and a pointer at 120 then asks for a top of 114. The capture
        // keeps the moves coming when the pointer leaves the window.
        TheViewer().thumbGrab = p.y - g.thumb.top;
        SetCapture(window);
        return;
    }
    if (part == 2 || part == 3) return ScrollTo(window, TheViewer().scroll + (part == 2 ? -page : page));
    std::string target = LinkAt(window, p);
    if (!target.empty()) Follow(window, target);
}

// Over a link the pointer is a hand, as a jump in a help window shows it.
bool SetLinkCursor(HWND window, int hit)
{
    // WM_SETCURSOR carries no position, so the pointer is asked for and converted to client
    // coordinates.
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    if (hit != HTCLIENT || LinkAt(window, p).empty()) return false;
    SetCursor(LoadCursor(nullptr, IDC_HAND));
    return true;
}

LRESULT CALLBACK ViewerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: Paint(window); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE:
        TheViewer().layoutWidth = -1;
        Refresh(window);
        return 0;
    case WM_KEYDOWN: KeyDown(window, wParam); return 0;
    case WM_SETCURSOR:
        // wParam is the window under the pointer. Over a button it is the button's handle, and the
        // message goes on to the default handling.
        if ((HWND)wParam == window && SetLinkCursor(window, (SHORT)LOWORD(lParam))) return TRUE;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
        SetFocus(window);
        Click(window, lParam);
        return 0;
    case WM_MOUSEMOVE:
        // thumbGrab doubles as the dragging flag: 0 or more means the box is held, and moves at
        // other times are ignored.
        if (TheViewer().thumbGrab >= 0)
            ScrollTo(window,
                VScrollPosAt(Geometry(window), 0, MaxScroll(window), GET_Y_LPARAM(lParam) - TheViewer().thumbGrab));
        return 0;
    case WM_LBUTTONUP:
        if (TheViewer().thumbGrab >= 0) TheViewer().thumbGrab = -1, ReleaseCapture();
        return 0;
    case WM_SYSCHAR:
        // Alt+C and Alt+B, the letters underlined on the two buttons, work while the viewer itself
        // has the focus.
        if (Cp1252Upper(static_cast<char>(wParam)) == 'C') return ShowTopic(window, 0, true), 0;
        if (Cp1252Upper(static_cast<char>(wParam)) == 'B') return Back(window), 0;
        return DefWindowProc(window, message, wParam, lParam);
    case WM_COMMAND:
        if (LOWORD(wParam) == kContentsId) ShowTopic(window, 0, true);
        if (LOWORD(wParam) == kBackId) Back(window);
        // A clicked button takes the focus; handing it back lets the arrow keys, Tab and Enter
        // reach KeyDown again.
        SetFocus(window);
        return 0;
    // Just the handle is forgotten; the file and topic stay until the next Show, which is why the
    // Help functions at the end ask for the window first.
    case WM_DESTROY: TheViewer().window = nullptr; return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

// A help file is a few pages of text; one larger than this is no help file, and is not
// read into memory to find that out.
constexpr size_t kMaxHelpBytes = 4u << 20;

// False when the file cannot be read; *tooLarge when it holds more than kMaxHelpBytes.
bool ReadWholeFile(LPCSTR path, std::string* text, bool* tooLarge)
{
    *tooLarge = false;
    OFSTRUCT of{};
    HFILE file = OpenFile(path, &of, OF_READ);
    if (file == HFILE_ERROR) return false;
    char chunk[4096];
    UINT got;
    // _lread returns 0 at the end and -1 on an error. As an unsigned value -1 is greater than 0,
    // so it needs its own test.
    while ((got = _lread(file, chunk, sizeof chunk)) > 0 && got != static_cast<UINT>(-1)) {
        // Checked before the append, so text doesn't grow past the limit.
        if (text->size() + got > kMaxHelpBytes) {
            *tooLarge = true;
            break;
        }
        text->append(chunk, got);
    }
    _lclose(file);
    // After the break for size, got holds a normal count, so the result is true; the caller has to
    // look at tooLarge as well.
    return got != static_cast<UINT>(-1);
}

std::string BaseName(const std::string& path)
{
    // "C:\HELP\APP.HLP" and "C:APP.HLP" both give "APP.HLP"; an empty path stays empty.
    size_t cut = path.find_last_of("\\/:");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

HWND OpenViewer(HWND owner)
{
    Viewer& v = TheViewer();
    if (v.window && IsWindow(v.window)) return v.window;
    WNDCLASS wc{};
    // The class outlives the window, so a second opening finds it here and skips the registration,
    // which would fail for a name already taken.
    if (!GetClassInfo(nullptr, kViewerClass, &wc)) {
        wc = WNDCLASS{};
        wc.lpfnWndProc = ViewerProc;
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = kViewerClass;
        if (!RegisterClass(&wc)) return nullptr;
    }
    // Placed where the window manager puts new windows (on the headless host, the default place).
    v.window = CreateWindow(
        kViewerClass, "Help", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, 480, 400, nullptr, nullptr, nullptr, nullptr);
    if (!v.window) return nullptr;
    // For a child window the menu argument is its control id, which WM_COMMAND reports.
    CreateWindow("button", "&Contents", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 4, 3, 80, 22, v.window,
        (HMENU)(intptr_t)kContentsId, nullptr, nullptr);
    CreateWindow("button", "&Back", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 88, 3, 80, 22, v.window,
        (HMENU)(intptr_t)kBackId, nullptr, nullptr);
    return v.window;
}

BOOL Show(HWND owner, HelpFile file, const std::string& title)
{
    Viewer& v = TheViewer();
    // The window comes first: if it can't be made, the state of the viewer is left untouched.
    HWND window = OpenViewer(owner);
    if (!window) return FALSE;
    v.file = std::move(file);
    v.history.clear();
    // The old index belongs to the old file. If the new one has no topics, ShowTopic returns early
    // and -1 marks that nothing is shown.
    v.topic = -1;
    ShowTopic(window, 0, false);
    SetWindowText(window, ("Help - " + title).c_str());
    ShowWindow(window, SW_SHOW);
    SetActiveWindow(window);
    SetFocus(window);
    UpdateWindow(window);
    return TRUE;
}

BOOL ShowFile(HWND owner, LPCSTR path)
{
    std::string text, name = BaseName(path ? path : "");
    bool tooLarge = false;
    // The file is read and parsed in full before Show is called, so a bad file gives a message and
    // leaves an open viewer on its topic.
    if (!path || !*path || !ReadWholeFile(path, &text, &tooLarge)) {
        std::string message = "Unable to open the help file " + name + ".";
        MessageBox(owner, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (tooLarge) {
        std::string message = "The file " + name + " is not a help file: it is larger than 4 MB.";
        MessageBox(owner, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    HelpFile file = ParseHelpFile(text);
    if (!file.error.empty()) {
        std::string message = "The file " + name + " is not a help file: " + file.error + ".";
        MessageBox(owner, message.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    return Show(owner, std::move(file), name);
}

}  // namespace

BOOL WinHelp(HWND owner, LPCSTR helpFile, UINT command, DWORD data)
{
    return UnlessOutOfMemory<BOOL>(FALSE, [&]() -> BOOL {
        switch (command) {
        case HELP_INDEX:
        case HELP_CONTEXT:
        case HELP_KEY: return ShowFile(owner, helpFile);
        case HELP_HELPONHELP: return Show(owner, ParseHelpFile(kHelpOnHelp), "Using Help");
        case HELP_QUIT:
            // DestroyWindow leads to WM_DESTROY, which clears the stored handle. Quitting with no
            // viewer open also counts as success.
            if (TheViewer().window && IsWindow(TheViewer().window)) DestroyWindow(TheViewer().window);
            return TRUE;
        case HELP_SETINDEX: return TRUE;
        default: return FALSE;
        }
    });
}

// For tests and scripts: the viewer's window and the topic it shows.
HWND HelpViewerWindow() { return TheViewer().window && IsWindow(TheViewer().window) ? TheViewer().window : nullptr; }
// -1 tells a missing viewer from one that stands at its first line, 0.
int HelpViewerScroll() { return HelpViewerWindow() ? TheViewer().scroll : -1; }
std::string HelpViewerTopicTitle()
{
    const Viewer& v = TheViewer();
    if (!HelpViewerWindow() || v.topic < 0 || v.topic >= static_cast<int>(v.file.topics.size())) return "";
    return v.file.topics[v.topic].title;
}
