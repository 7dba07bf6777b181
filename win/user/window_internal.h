// USER's window records and the calls that its menus, dialogs, controls and message boxes
// (the files of ui_internal.h) build on: finding a window, its class and procedure, its
// top-level window and framebuffer, enabling, the modal-loop support, the non-client layout,
// the hooks by which the menu bar sits in the frame, the system classes' registration and
// cursors made from planes.
#pragma once

#include "win/user/user.h"
#include "win/host/host.h"

#include <memory>
#include <string>
#include <vector>

// ---- Records -------------------------------------------------------------------------------

struct WindowClass {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;  // a brush, or (HBRUSH)(COLOR_* + 1)
    std::string menuName;
    LPCSTR menuId = nullptr;  // MAKEINTRESOURCE menus keep their number here
    std::vector<BYTE> extra;  // cbClsExtra bytes
    int windowExtra = 0;
    int windows = 0;      // windows of the class that exist
    bool system = false;  // registered by USER itself: never unregistered
};

struct Window {
    HWND handle = nullptr;
    WindowClass* cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    HWND parent = nullptr;  // children: the parent; top-levels: none
    HWND owner = nullptr;   // top-levels: the owner (dialogs, message boxes)
    HINSTANCE instance = nullptr;
    std::string text;
    int id = 0;            // children: the control ID
    HMENU menu = nullptr;  // top-levels: the menu bar
    std::vector<BYTE> extra;
    std::vector<HWND> children;  // stacking order: the first is on top
    // The window in its parent's client coordinates (top-levels: the screen's), frame
    // included, and the client area in the same coordinates.
    RECT rect{}, client{};
    RECT restored{};  // the rect to return to from minimised or maximised
    bool minimized = false, maximized = false;
    // The update region, as its bounding rectangle in client coordinates.
    RECT update{};
    bool erase = false;       // WM_ERASEBKGND due at the next BeginPaint
    bool frameDirty = false;  // the non-client area must be drawn again
    bool created = false;     // WM_CREATE done
    bool destroying = false;
    bool painting = false;  // between BeginPaint and EndPaint
    // Top-levels only: the host surface and the framebuffer of what the host does not draw.
    HostSurface surface = 0;
    std::unique_ptr<HostFramebuffer> framebuffer;
    RECT extents{};            // the host's own frame, from FrameExtents
    std::vector<RECT> damage;  // framebuffer rects drawn since the last Present
    LPVOID createParam = nullptr;
};

// The live record behind a handle, or nullptr for a handle that is not (or no longer) a window.
Window* WindowFromHandle(HWND window);
WindowClass* FindWindowClass(LPCSTR name, HINSTANCE instance);
bool IsTopLevel(const Window* w);
// The top-level window that holds w (w itself for a top-level).
Window* TopLevelOf(Window* w);
// Every live top-level window, in stacking order (the first is on top).
std::vector<HWND> TopLevelWindows();

// ---- Geometry ------------------------------------------------------------------------------

// Where the client area's (0, 0) lies on the screen.
POINT ClientOrigin(const Window* w);
// Where the window's outer top-left corner lies on the screen.
POINT WindowOrigin(const Window* w);
// The non-client layout of a window of a given outer size and style: the client rect in
// window coordinates (0, 0 is the outer top-left), the caption and menu bar rects.
struct NonClientLayout {
    RECT client{}, caption{}, menuBar{}, sysBox{}, minBox{}, maxBox{};
    int frame = 0;  // the width of the frame on each side (border or sizing frame)
};
NonClientLayout LayoutNonClient(const Window* w, int width, int height);
// The width of w's frame on each side: the sizing frame, the dialog frame, the border or none.
int FrameWidth(const Window* w);
// The tracking limits a top-level has now, as its procedure answers WM_GETMINMAXINFO.
MINMAXINFO QueryMinMax(Window* w);
// The limits the system offers before the procedure is asked: the screen and the frame.
MINMAXINFO DefaultMinMax(const Window* w);
// The hit-test code of a screen point over w's non-client area (as DefWindowProc answers).
int NonClientHitTest(Window* w, POINT screen);
// Draws the frame, the caption, the boxes and the menu bar of a top-level window, and the
// border of a child with WS_BORDER.
void PaintNonClient(Window* w);

// ---- Painting support ------------------------------------------------------------------------

// A context over the framebuffer holding w, origin at its client (or window) corner, clipped
// to what is visible of it; nullptr when w has no framebuffer.
HDC WindowContext(Window* w, bool wholeWindow);
// A destroyed top-level's framebuffer outlives it while contexts over it are still out.
void RetireFramebuffer(Window* top);
// Gives every top-level's drawn rectangles to the host.
void PresentAll();
// Adds a rectangle (screen coordinates) to the window's top-level's damage.
void AddDamage(Window* top, const RECT& framebufferRect);

// ---- Activation, enabling and modal loops ---------------------------------------------------

// The modal loops of dialogs, message boxes and menus: the owner is disabled while they run;
// the loop gets and dispatches messages until *done is set or WM_QUIT arrives (the quit is
// then posted again for the outer loop, as Windows does). The loop returns false on WM_QUIT.
// The filter, when given, sees each message before dispatch and returns true when it
// consumed it (IsDialogMessage, menu keys).
typedef bool (*ModalFilter)(MSG* message, void* data);
bool RunModalLoop(const bool* done, ModalFilter filter, void* data);
// Makes a top-level window the active one (WM_NCACTIVATE, WM_ACTIVATE, focus).
void ActivateWindow(HWND window, int how);
// The window that should take input for w: the last enabled popup it owns, for a blocked
// disabled owner.
bool WindowAcceptsInput(Window* w);
// The top-level window shown on a host surface; null when none is.
HWND WindowOfSurface(HostSurface s);
// Gives the host the title under a minimised top-level's icon again (its text or its
// activation changed); nothing for other windows, or where the host draws no icons.
void UpdateIconTitle(Window* w);

// ---- Menu bar hooks (menu_bar.cpp and menu_track.cpp) ---------------------------------------
// The height of the menu bar of a window `width` pixels wide (0 without a menu).
int MenuBarHeight(HWND window, int width);
// Draws the bar into `bar` (window coordinates of hdc, a whole-window context).
void MenuBarPaint(HWND window, HDC hdc, const RECT& bar);
// A left press on the bar at a screen point: tracks the menu (a modal loop).
void MenuBarMouse(HWND window, POINT screen);
// Alt, F10 and Alt+mnemonic on a window with a menu (vk is VK_MENU, VK_F10 or the
// character's upper-case code): TRUE when the menu took the key.
BOOL MenuBarKey(HWND window, UINT vk);
// The character a letter or digit key chooses a menu item by inside an open menu when it
// types none (a layout without Latin letters): its Latin letter, in lower case, or its
// digit; 0 for other keys. The X11 host gives Alt with such a key the same character.
char MnemonicOfKey(UINT vk);

// ---- System classes (control_classes.cpp) ---------------------------------------------------
// Registers "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" and the dialog class; called
// once by USER before the first RegisterClass or CreateWindow.
void RegisterSystemClasses();
// Marks a class registered by USER itself.
BOOL RegisterSystemClass(const WNDCLASS* wndClass);

// ---- Cursors ---------------------------------------------------------------------------------
// A cursor from host planes (the resource loader's cursors); DestroyCursor frees it.
HCURSOR CursorNew(const HostCursor& planes);
const HostCursor* CursorPlanes(HCURSOR cursor);
// The built-in cursors of LoadCursor(NULL, IDC_*); nullptr for another name.
HCURSOR SystemCursor(LPCSTR name);

// ---- Tests ---------------------------------------------------------------------------------
// Destroys every window and forgets every class, queued message, capture and focus, so
// that each test starts from a fresh USER over a fresh host.
void UserReset();
// How many times MessageBeep was called.
unsigned UserBeepCount();
