// The USER core's program-wide state, shared by its files (windows, queue, painting, input,
// cursors, clipboard): one record, reset as a whole for tests.
#pragma once

#include "win/gdi/gdi.h"
#include "win/kernel/kernel.h"
#include "win/kernel/handle_table.h"
#include "win/user/window_internal.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Characters typed where LPARAM has no room for them (see KeyCharBits): the last 256, by slot.
struct TypedChars {
    char32_t slots[256] = {};
    uint8_t next = 0;
};

// A key message's lParam names its character's slot there with this bit, which Windows'
// key data leaves reserved.
constexpr DWORD kKeyCharSlotBit = 1u << 25;

// The character a key types rides in its WM_KEYDOWN's lParam above the 32 bits Windows
// defines (LPARAM holds a pointer here), so that TranslateMessage can make its WM_CHARs; a
// message made without it may carry a Windows-1252 byte in the scan-code bits instead. Where
// LPARAM is only 32 bits wide (the web page), a Windows-1252 character goes in the scan-code
// bits, and any other waits in the typed characters, its slot in the scan-code bits.
template <class Param>
Param KeyCharBitsOf(char32_t ch, TypedChars& typed)
{
    if constexpr (sizeof(Param) > 4) {
        return (Param)((uint64_t)(ch & 0x1FFFFF) << 32);
    } else {
        int byte = Cp1252ByteOf(ch);
        if (byte > 0) return (Param)((DWORD)byte << 16);
        if (!ch || ch > 0x10FFFF) return 0;
        uint8_t slot = typed.next++;
        typed.slots[slot] = ch;
        return (Param)(kKeyCharSlotBit | (DWORD)slot << 16);
    }
}
template <class Param>
char32_t KeyCharOfBits(Param lParam, const TypedChars& typed)
{
    if constexpr (sizeof(Param) > 4) {
        char32_t ch = (char32_t)(((uint64_t)lParam >> 32) & 0x1FFFFF);
        if (ch || ((uint64_t)lParam >> 31) & 1) return ch;  // a key-up message sign-extends
    } else if ((DWORD)lParam & kKeyCharSlotBit) {
        return typed.slots[((DWORD)lParam >> 16) & 0xFF];
    }
    int byte = (int)(((DWORD)lParam >> 16) & 0xFF);
    return byte < 0x80 ? (char32_t)byte : TextCharAt(std::string(1, (char)byte), 0);
}

struct Timer {
    HWND window = nullptr;
    UINT id = 0;
    UINT elapse = 0;
    TIMERPROC procedure = nullptr;
    DWORD due = 0;
};

struct ClipboardEntry {
    UINT format = 0;
    HANDLE data = nullptr;  // CF_BITMAP: an HBITMAP; CF_TEXT and others: an HGLOBAL
    bool fetched = false;   // a copy of another program's offer, kept until CloseClipboard
};

struct CursorRecord {
    HostCursor planes;
    bool system = false;
};

// A context handed out by GetDC or BeginPaint, and the top-level it draws on.
struct OutstandingDc {
    HDC hdc;
    HWND top;
    RECT bounds;  // framebuffer coordinates
};

// The framebuffer of a destroyed top-level with contexts still out.
struct RetiredFramebuffer {
    HWND top;
    std::unique_ptr<HostFramebuffer> framebuffer;
};

// The files of a drop, from WM_DROPFILES until DragFinish.
struct DroppedFiles {
    std::vector<std::string> names;  // DOS names
    POINT point{};                   // in the window's client coordinates
    bool inClient = false;
};

struct UserState {
    HandleTable<Window> windows;
    std::vector<HWND> topLevels;  // stacking order: the first is on top
    std::vector<std::unique_ptr<WindowClass>> classes;
    bool systemClassesRegistered = false;
    std::vector<WNDPROC> procTokens;  // GWL_WNDPROC values: index + 1

    // The queue: posted messages, then the host's input turned into messages one at a time.
    std::deque<MSG> posted;
    std::deque<HostEvent> input;
    bool quitPosted = false;
    bool endSessionAsked = false;  // the host asked to end the session: GetMessage runs ExitWindows
    int quitCode = 0;
    DWORD messageTime = 0;
    POINT messagePos{};
    int sendDepth = 0;
    std::vector<Timer> timers;

    // Input.
    HWND capture = nullptr, focus = nullptr, active = nullptr;
    BYTE keys[256] = {};  // 0x80: down; 0x01: toggled by each press
    POINT pointer{};
    HWND lastClickWindow = nullptr;
    UINT lastClickMessage = 0;
    DWORD lastClickTime = 0;
    POINT lastClickPos{};
    UINT doubleClickTime = 500;
    UINT lastSysKeyDown = 0;             // Alt released with no key between enters the menu bar
    std::map<UINT, DroppedFiles> drops;  // WM_DROPFILES handles not yet finished, by number
    UINT lastDrop = 0;
    HWND sysMenuRelay = nullptr;  // the hidden owner of the tracked system menu
    bool swapButtons = false;     // SwapMouseButton: the right button is the primary one
    RECT cursorClip{};            // ClipCursor: the pointer stays inside, while clipped
    bool cursorClipped = false;
    unsigned beeps = 0;           // MessageBeep calls, for tests
    bool creatingModal = false;   // the top-level being created is a modal dialog or message box
    bool defaultPlaced = false;   // the top-level being created was placed at the default position
    HICON programIcon = nullptr;  // the first class icon a top-level had: shown for windows without one
    HWND textCaret = nullptr;     // the text field whose caret the host was last told of

    // Painting.
    std::vector<OutstandingDc> outstanding;
    std::vector<RetiredFramebuffer> retired;

    // Cursors.
    std::vector<std::unique_ptr<CursorRecord>> cursors;
    HCURSOR cursor = nullptr;
    bool cursorSet = false;
    int cursorCount = 0;

    // Colours.
    COLORREF sysColors[COLOR_ENDCOLORS + 1] = {};
    bool colorsLoaded = false;

    // The clipboard.
    HWND clipboardOpenBy = nullptr;
    bool clipboardOpen = false;
    HWND clipboardOwner = nullptr;
    bool clipboardChanged = false;  // EmptyClipboard since it was opened
    std::vector<ClipboardEntry> clipboard;
    bool hostClipboardNewer = false;  // another program offered something since we did
    bool hostChangePending = false;   // another program's offer came while the clipboard was open

    TypedChars typedChars;  // where LPARAM is 32 bits wide: the characters keys typed
};

UserState& User();

inline LPARAM KeyCharBits(char32_t ch) { return KeyCharBitsOf<LPARAM>(ch, User().typedChars); }
inline char32_t KeyCharOf(LPARAM lParam) { return KeyCharOfBits<LPARAM>(lParam, User().typedChars); }

// Called by the files that need to know: the queue turns host events into messages.
void ProcessInputEvent(const HostEvent& event, std::deque<MSG>* out);
// The host's drags of other programs' files (drop.cpp): a drag over a surface is answered,
// a drop becomes a posted WM_DROPFILES.
void DragOverEvent(const HostEvent& e);
void DropEvent(const HostEvent& e, std::deque<MSG>* out);
// The window under a screen point (deepest enabled-or-not visible child) and the hit code.
HWND WindowAtPoint(POINT screen, int* hit);
// Painting: finds a window that needs WM_NCPAINT or WM_PAINT (filter: that window and its
// children, or any). Sends WM_NCPAINT itself; returns the window for WM_PAINT, or nullptr.
HWND NextWindowToPaint(HWND filter);
// Timers due now, as WM_TIMER messages.
bool NextDueTimer(HWND filter, MSG* out);
int MillisecondsToNextTimer();
// Forgets everything a destroyed window leaves behind (capture, focus, timers, queue).
void ForgetWindow(HWND window);
// Window positions and sizes are held within Windows' 16-bit range, so that edges, sizes and
// their sums never overflow; a top-level's outer size is held within kMaxTopLevelSide on each
// side too, so that its framebuffer stays within the largest bitmap GDI makes (8192 x 8192).
constexpr int kWindowCoordLimit = 32767;
constexpr int kMaxTopLevelSide = 8192;
// The rectangle at (x, y) of size cx by cy, each held within those limits (a negative size is 0).
RECT WindowRectAt(int x, int y, int cx, int cy);
// Applies a new outer rect and recomputes the client area; sends WM_SIZE/WM_MOVE as due.
// The rect is held within the limits above first.
// tellHost false: the host reported this rect itself, and is not asked to move there again
// (an echo would chase the window manager's later moves with stale ones).
// False, with nothing changed, when a top-level's framebuffer for the new size cannot be had.
bool SetWindowRectangle(Window* w, const RECT& rect, bool repaint, bool tellHost = true);
// The framebuffer of a top-level follows its outer size (rect) less the host's frame; false,
// with the old framebuffer kept whole, when the memory for the new one cannot be had.
bool ResizeFramebuffer(Window* w, const RECT& rect);
// Invalidates a client rect of w and, for windows without WS_CLIPCHILDREN, of its children.
void InvalidateWindowArea(Window* w, const RECT& client, bool erase);
void ClipboardHostChanged();
void ResetCursors();
void ResetClipboard();
// The window manager sized or moved a top-level.
void HostConfigured(Window* w, const RECT& outer);
// The host's events not yet turned into messages are taken in, without waiting.
void DrainHostEvents();
// A brush of a system colour, kept by USER (rebuilt when the colours change).
HBRUSH SysColorBrush(int index);
void ResetSysColors();
// The caption box's menu, tracked at once.
void ShowSystemMenu(Window* w, bool byMouse);
// The same, returning the arrow (1 Right, -1 Left) that left it for the menu bar, or 0.
int RunSystemMenu(Window* w, bool byMouse);
// Tracks the system menu as a pop-up whose Left and Right leave it for the owner's menu bar,
// below a box on the screen (the caption's box, an icon), or above it when the screen has no
// room below; opened from the keyboard, its first item shows lit. Returns the arrow that left
// it, or 0.
int TrackSystemMenuPopup(HMENU menu, const RECT& box, HWND owner, bool byKeyboard);
// A window that loses the activation closes the menu it shows, choosing nothing.
void CancelMenuTrackingOf(HWND window);
// Carries the keyboard between the menu bar and the system menu for as long as Left and Right
// leave one past its end: direction is the arrow that left the last.
void CrossMenus(HWND window, int direction, bool toSystemMenu);
// Moves (HTCAPTION) or sizes (the frame's hit codes) a top-level by the mouse, from a press
// at a screen point, until the button is released.
void TrackMoveSize(Window* w, int hit, POINT from);
// The class of the tracking frame's edges shown meanwhile.
extern const char kMoveSizeFrameClass[];
LRESULT CALLBACK MoveSizeFrameProc(HWND edge, UINT message, WPARAM wParam, LPARAM lParam);
// Tracks a press on the minimise or maximise box; true when it was released on the box.
bool TrackBoxPress(Window* w, int hit);
// Draws the box of a hit code (HTMINBUTTON, HTMAXBUTTON) pressed in or raised.
void PaintBoxPressed(Window* w, int hit, bool pressed);
