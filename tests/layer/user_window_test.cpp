// Windows, the queue and painting, driven through the headless host: creation messages,
// a message to a destroyed window, re-entrant SendMessage, the order of the queue and the
// WM_PAINT rule, painting and erasing, the frame's layout.
#include "harness/run_until_idle.h"
#include "win/gdi/gdi.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

std::vector<UINT> seen;  // messages the recording procedure received, in order

LRESULT CALLBACK RecordProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    seen.push_back(message);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Paints its client area in a colour kept in its first window word (an index into kColors).
const COLORREF kColors[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};

LRESULT CALLBACK SolidProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    HBRUSH b = CreateSolidBrush(kColors[GetWindowWord(hwnd, 0) % 3]);
    FillRect(hdc, &r, b);
    DeleteObject((HGDIOBJ)b);
    EndPaint(hwnd, &ps);
    return 0;
}

class UserWindow : public testing::Test {
protected:
    void SetUp() override
    {
        UserReset();
        HeadlessOptions o;
        o.screenWidth = 640;
        o.screenHeight = 480;
        HeadlessStart(o);
        seen.clear();
        Register("Record", RecordProc, (HBRUSH)(uintptr_t)(COLOR_WINDOW + 1), 0);
        Register("Solid", SolidProc, (HBRUSH)GetStockObject(WHITE_BRUSH), 2);
    }
    void TearDown() override { UserReset(); }

    static void Register(const char* name, WNDPROC proc, HBRUSH brush, int extra)
    {
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.hbrBackground = brush;
        wc.lpszClassName = name;
        wc.cbWndExtra = extra;
        ASSERT_TRUE(RegisterClass(&wc));
    }
    static bool Saw(UINT m) { return std::find(seen.begin(), seen.end(), m) != seen.end(); }
};

TEST_F(UserWindow, CreationSendsItsMessagesInOrder)
{
    HWND w = CreateWindow("Record", "Title", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    std::vector<UINT> expected = {WM_GETMINMAXINFO, WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE};
    std::vector<UINT> first(seen.begin(), seen.begin() + std::min(seen.size(), expected.size()));
    EXPECT_EQ(first, expected);
    char text[16];
    EXPECT_EQ(GetWindowText(w, text, sizeof text), 5);
    EXPECT_STREQ(text, "Title");
}

TEST_F(UserWindow, UnknownClassAndChildWithoutParentFail)
{
    EXPECT_EQ(CreateWindow("NoSuchClass", "", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateWindow("Record", "", WS_CHILD, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
    WNDCLASS again{};
    again.lpfnWndProc = RecordProc;
    again.lpszClassName = "record";  // names match without regard to case
    EXPECT_FALSE(RegisterClass(&again));
}

TEST_F(UserWindow, MessagesToADestroyedWindowAnswerZero)
{
    HWND w = CreateWindow("Record", "x", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, w, (HMENU)5, nullptr, nullptr);
    ASSERT_TRUE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 0);
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(w));
    char text[8] = "keep";
    EXPECT_EQ(GetWindowText(child, text, sizeof text), 0);
    // A new window in the freed slot is not reached through the old handle.
    HWND reused =
        CreateWindow("Record", "new", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(reused, w);
    EXPECT_EQ(SendMessage(w, WM_GETTEXTLENGTH, 0, 0), 0);
}

// A procedure that sends itself a message while handling one, and destroys itself in the
// innermost call: every level returns, and no call reaches the freed window.
int depth = 0;
LRESULT CALLBACK ReentrantProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER) return DefWindowProc(hwnd, message, wParam, lParam);
    ++depth;
    if (wParam < 3) {
        LRESULT inner = SendMessage(hwnd, WM_USER, wParam + 1, 0);
        return inner + 1;
    }
    DestroyWindow(hwnd);
    return 100;
}

TEST_F(UserWindow, ReentrantSendMessageUnwindsThroughADestroyedWindow)
{
    Register("Reentrant", ReentrantProc, nullptr, 0);
    HWND w = CreateWindow("Reentrant", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    depth = 0;
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 103);
    EXPECT_EQ(depth, 4);
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(UserWindow, PostedMessagesComeInOrderAndPaintOnlyWhenNothingElseIsQueued)
{
    HWND w = CreateWindow(
        "Record", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    InvalidateRect(w, nullptr, FALSE);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    MSG m;
    std::vector<UINT> order;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
    // Painting validated the window: no second WM_PAINT.
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(UserWindow, PeekMessageHonoursRangesAndLeavesOtherMessages)
{
    HWND w = CreateWindow("Record", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    PostMessage(w, WM_USER, 1, 0);
    PostMessage(w, WM_MOUSEMOVE, 2, 0);
    PostMessage(w, WM_USER, 3, 0);
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 1u);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
}

TEST_F(UserWindow, QuitEndsGetMessageWithItsCode)
{
    PostQuitMessage(7);
    MSG m;
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, (UINT)WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

TEST_F(UserWindow, MainWindowOf400By350WithAMenuHasA392By304ClientArea)
{
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&File");
    HWND w = CreateWindow(
        "Record", "Main", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, 20, 10, 400, 350, nullptr, menu, nullptr, nullptr);
    RECT c, r;
    GetClientRect(w, &c);
    GetWindowRect(w, &r);
    EXPECT_EQ(c.right, 392);
    EXPECT_EQ(c.bottom, 304);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.bottom - r.top, 350);
    POINT p{0, 0};
    ClientToScreen(w, &p);
    EXPECT_EQ(p.x, 20 + 4);
    EXPECT_EQ(p.y, 10 + 4 + 20 + 18);
    ScreenToClient(w, &p);
    EXPECT_EQ(p.x, 0);
}

TEST_F(UserWindow, PaintingShowsOnTheScreenAndErasesWithTheClassBrush)
{
    HWND w = CreateWindow("Record", "", WS_POPUP | WS_VISIBLE, 50, 40, 100, 80, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, w, (HMENU)1, nullptr, nullptr);
    SetWindowWord(child, 0, 2);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(HeadlessScreenPixel(50 + 5, 40 + 5), 0xFFFFFFu);    // COLOR_WINDOW erased
    EXPECT_EQ(HeadlessScreenPixel(50 + 15, 40 + 15), 0x0000FFu);  // the child's blue
    EXPECT_TRUE(Saw(WM_ERASEBKGND));
}

TEST_F(UserWindow, ChildrenClipSiblingsOnlyWithTheStyle)
{
    // The child created first lies on top; the one under it draws black over all its client
    // area, which covers the shared square unless it clips its siblings.
    struct Case {
        DWORD style;
        HostPixel overlap;
    } cases[] = {{0, 0x000000}, {WS_CLIPSIBLINGS, 0xFF0000}};
    for (const Case& c : cases) {
        SetUp();
        HWND w = CreateWindow("Record", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        HWND top = CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, w, (HMENU)1, nullptr, nullptr);
        HWND under =
            CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE | c.style, 20, 20, 30, 30, w, (HMENU)2, nullptr, nullptr);
        SetWindowWord(top, 0, 0);
        SetWindowWord(under, 0, 2);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        HDC hdc = GetDC(under);
        RECT all{0, 0, 30, 30};
        FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ReleaseDC(under, hdc);
        EXPECT_EQ(HeadlessScreenPixel(25, 25), c.overlap) << "style " << c.style;
        EXPECT_EQ(HeadlessScreenPixel(45, 45), 0x000000u);
        EXPECT_EQ(HeadlessScreenPixel(15, 15), 0xFF0000u);
    }
}

TEST_F(UserWindow, ClipChildrenKeepsTheParentOffItsChildren)
{
    for (DWORD style : {0ul, (unsigned long)WS_CLIPCHILDREN}) {
        SetUp();
        HWND w =
            CreateWindow("Solid", "", WS_POPUP | WS_VISIBLE | style, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
        HWND child = CreateWindow("Record", "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, w, (HMENU)1, nullptr, nullptr);
        (void)child;
        ASSERT_TRUE(HeadlessRunUntilIdle());
        HDC hdc = GetDC(w);
        RECT all{0, 0, 60, 60};
        FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        ReleaseDC(w, hdc);
        EXPECT_EQ(HeadlessScreenPixel(15, 15), style ? 0xFFFFFFu : 0x000000u);
        EXPECT_EQ(HeadlessScreenPixel(5, 5), 0x000000u);
    }
}

TEST_F(UserWindow, BorderedChildIsFramedBySystem)
{
    HWND w = CreateWindow("Record", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
    HWND child =
        CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 20, 20, w, (HMENU)1, nullptr, nullptr);
    SetWindowWord(child, 0, 1);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    RECT c;
    GetClientRect(child, &c);
    EXPECT_EQ(c.right, 18);
    EXPECT_EQ(HeadlessScreenPixel(10, 10), 0x000000u);  // the border
    EXPECT_EQ(HeadlessScreenPixel(29, 29), 0x000000u);
    EXPECT_EQ(HeadlessScreenPixel(11, 11), 0x00FF00u);  // the client, green
}

TEST_F(UserWindow, InvalidateWithoutEraseSkipsTheBackground)
{
    HWND w = CreateWindow("Record", "", WS_POPUP | WS_VISIBLE, 0, 0, 60, 60, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    for (BOOL erase : {FALSE, TRUE}) {
        seen.clear();
        InvalidateRect(w, nullptr, erase);
        ASSERT_TRUE(HeadlessRunUntilIdle());
        EXPECT_TRUE(Saw(WM_PAINT));
        EXPECT_EQ(Saw(WM_ERASEBKGND), erase != FALSE);
    }
    RECT u;
    EXPECT_FALSE(GetUpdateRect(w, &u, FALSE));
}

TEST_F(UserWindow, OverlappingSiblingsPaintTopFirstSoTheLowerOneShowsLast)
{
    // As a backdrop created before the smaller window set inside it: neither clips the other,
    // and the one created later (lower in the stack) is painted after, over it.
    HWND w = CreateWindow("Record", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND backdrop = CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE, 10, 10, 60, 60, w, (HMENU)1, nullptr, nullptr);
    HWND inside =
        CreateWindow("Solid", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 20, 20, w, (HMENU)2, nullptr, nullptr);
    SetWindowWord(backdrop, 0, 2);
    SetWindowWord(inside, 0, 1);
    ASSERT_TRUE(HeadlessRunUntilIdle());
    EXPECT_EQ(HeadlessScreenPixel(30, 30), 0x00FF00u);
    EXPECT_EQ(HeadlessScreenPixel(20, 20), 0x000000u);  // its border
    EXPECT_EQ(HeadlessScreenPixel(15, 15), 0x0000FFu);
    EXPECT_EQ(GetWindow(w, GW_CHILD), backdrop);  // creation order is the stacking order
    EXPECT_EQ(GetWindow(backdrop, GW_HWNDNEXT), inside);
}

// A window that destroys itself on one message, in the middle of the system's own handling.
UINT destroyOn = 0;
LRESULT CALLBACK SelfDestroyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == destroyOn) {
        DestroyWindow(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(UserWindow, AWindowDestroyingItselfMidwayThroughInputOrStateChangesIsSafe)
{
    for (UINT m : {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_NCACTIVATE, WM_ACTIVATE,
             WM_SETFOCUS, WM_KILLFOCUS, WM_SHOWWINDOW, WM_SIZE, WM_MOVE, WM_GETMINMAXINFO, WM_ERASEBKGND, WM_NCPAINT,
             WM_SYSCOMMAND, WM_CLOSE}) {
        SetUp();
        Register("SelfDestroy", SelfDestroyProc, (HBRUSH)GetStockObject(WHITE_BRUSH), 0);
        HWND other = CreateWindow("Record", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300, 100, 100, nullptr,
            nullptr, nullptr, nullptr);
        destroyOn = 0;
        HWND w =
            CreateWindow("SelfDestroy", "w", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w);
        destroyOn = m;
        ShowWindow(w, SW_SHOWNORMAL);
        ShowWindow(w, SW_SHOWMAXIMIZED);
        ShowWindow(w, SW_RESTORE);
        SetFocus(other);
        HeadlessClick(100, 100);
        HeadlessClick(10 + 200 - 10, 10 + 12);  // the maximise box
        HeadlessPressKey(VK_F4, HostAlt);       // the active window closes, whichever it is now
        EXPECT_TRUE(HeadlessRunUntilIdle()) << m;
        if (IsWindow(w)) DestroyWindow(w);
        EXPECT_FALSE(IsWindow(w));
    }
    destroyOn = 0;
}

// Asks for far more room than any screen: its maximum tracking size is beyond the bound.
LRESULT CALLBACK GreedyProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_GETMINMAXINFO) {
        ((MINMAXINFO*)lParam)->ptMaxTrackSize = {INT_MAX, INT_MAX};
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// Sizes and positions from a program or a settings file, however wild, become a window
// within the coordinate range, a framed window no larger than its maximum tracking size, and
// a framebuffer no larger than the window (on a 640 x 480 screen).
TEST_F(UserWindow, WildSizesAndPositionsAreHeldWithinLimits)
{
    Register("Greedy", GreedyProc, (HBRUSH)GetStockObject(WHITE_BRUSH), 0);
    const int f = GetSystemMetrics(SM_CXFRAME), b = GetSystemMetrics(SM_CXBORDER);
    struct Case {
        const char* what;
        const char* cls;
        DWORD style;
        int x, y, cx, cy;
        RECT expected;  // GetWindowRect
    };
    const Case cases[] = {
        {"a framed window of 20000 square", "Record", WS_OVERLAPPEDWINDOW, 0, 0, 20000, 20000,
            {0, 0, 640 + 2 * f, 480 + 2 * f}},
        {"a popup of 20000 square", "Record", WS_POPUP, 5, 6, 20000, 20000, {5, 6, 645, 486}},
        {"a bordered popup of 20000 square", "Record", WS_POPUP | WS_BORDER, 0, 0, 20000, 20000,
            {0, 0, 640 + 2 * b, 480 + 2 * b}},
        {"at the ends of the int range", "Record", WS_POPUP, INT_MAX, INT_MIN, 100, 50, {32767, -32767, 32867, -32717}},
        {"of every largest value", "Record", WS_OVERLAPPEDWINDOW, INT_MAX, INT_MAX, INT_MAX, INT_MAX,
            {32767, 32767, 32767 + 640 + 2 * f, 32767 + 480 + 2 * f}},
        {"of negative sizes", "Record", WS_POPUP, 10, 10, -5, INT_MIN, {10, 10, 10, 10}},
        {"whose procedure allows any size", "Greedy", WS_OVERLAPPEDWINDOW, -10, -20, 50000, 120, {-10, -20, 8182, 100}},
    };
    for (const Case& c : cases) {
        HWND w = CreateWindow(c.cls, "wild", c.style, c.x, c.y, c.cx, c.cy, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w) << c.what;
        RECT r;
        GetWindowRect(w, &r);
        EXPECT_TRUE(EqualRect(&r, &c.expected))
            << c.what << ": " << r.left << ',' << r.top << ',' << r.right << ',' << r.bottom;
        const HostFramebuffer* fb = WindowFromHandle(w)->framebuffer.get();
        ASSERT_NE(fb, nullptr);
        EXPECT_EQ(fb->width, r.right - r.left) << c.what;
        EXPECT_EQ(fb->height, r.bottom - r.top) << c.what;
        EXPECT_EQ(fb->pixels.size(), (size_t)fb->width * fb->height) << c.what;
        DestroyWindow(w);
    }
}

// Moving and sizing by the program are held within the same limits, for a child too.
TEST_F(UserWindow, WildMovesAndSizesAreHeldWithinLimits)
{
    HWND top = CreateWindow("Record", "top", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr, nullptr, nullptr);
    HWND child = CreateWindow(
        "Solid", "", WS_CHILD | WS_VISIBLE, INT_MAX, INT_MIN, INT_MAX, INT_MAX, top, nullptr, nullptr, nullptr);
    ASSERT_TRUE(top && child);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 32767);
    EXPECT_EQ(r.top, -32767);
    EXPECT_EQ(r.right - r.left, 32767);
    EXPECT_EQ(r.bottom - r.top, 32767);

    MoveWindow(top, INT_MIN, INT_MAX, INT_MAX, 10, TRUE);
    GetWindowRect(top, &r);
    EXPECT_EQ(r.left, -32767);
    EXPECT_EQ(r.top, 32767);
    EXPECT_EQ(r.right - r.left, 8192) << "a top-level's side is bounded";
    EXPECT_EQ(r.bottom - r.top, 10);
    EXPECT_EQ(WindowFromHandle(top)->framebuffer->width, 8192);

    // A top-level squeezed to no width or no height and grown again keeps a framebuffer of its size.
    const SIZE sizes[] = {{0, 50}, {40, 0}, {0, 0}, {30, 20}, {0, 20}, {25, 35}};
    for (SIZE s : sizes) {
        MoveWindow(top, 0, 0, s.cx, s.cy, TRUE);
        const HostFramebuffer& fb = *WindowFromHandle(top)->framebuffer;
        EXPECT_EQ(fb.width, s.cx);
        EXPECT_EQ(fb.height, s.cy);
        EXPECT_EQ(fb.pixels.size(), (size_t)s.cx * s.cy);
    }

    SetWindowPos(child, nullptr, INT_MIN, INT_MIN, INT_MIN, INT_MAX, SWP_NOZORDER);
    GetClientRect(child, &r);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 32767);
    // A program's point at the end of the range moves by the origin, wrapping round as Windows' sums do.
    MoveWindow(top, 100, -100, 10, 10, TRUE);
    POINT p{INT_MAX, INT_MIN};
    ClientToScreen(top, &p);
    EXPECT_EQ(p.x, INT_MIN + 99);
    EXPECT_EQ(p.y, INT_MAX - 99);
    ScreenToClient(top, &p);
    EXPECT_EQ(p.x, INT_MAX);
    EXPECT_EQ(p.y, INT_MIN);
    EXPECT_TRUE(HeadlessRunUntilIdle());
    DestroyWindow(top);
}

}  // namespace
