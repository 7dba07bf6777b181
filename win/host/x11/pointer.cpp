// The pointer: its position, warping, the grab of the whole screen, and its image.
#include "win/host/x11/x11_state.h"

#include "win/host/x11/cursor_planes.h"

#include <X11/cursorfont.h>

namespace {

constexpr long kGrabEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
constexpr size_t kMaxCachedCursors = 64;

Cursor MakeCursor(const X11CursorPlanes& p, int hotX, int hotY)
{
    X11State& x = X11();
    Pixmap source =
        XCreateBitmapFromData(x.display, x.root, reinterpret_cast<const char*>(p.source.data()), p.width, p.height);
    Pixmap mask =
        XCreateBitmapFromData(x.display, x.root, reinterpret_cast<const char*>(p.mask.data()), p.width, p.height);
    XColor white{}, black{};
    white.red = white.green = white.blue = 0xffff;
    white.flags = black.flags = DoRed | DoGreen | DoBlue;
    Cursor c = XCreatePixmapCursor(x.display, source, mask, &white, &black, (unsigned)hotX, (unsigned)hotY);
    XFreePixmap(x.display, source);
    XFreePixmap(x.display, mask);
    return c;
}

void FreeCachedCursors()
{
    X11State& x = X11();
    for (auto& [key, cursor] : x.cursors) {
        if (cursor == x.current) x.current = 0;
        XFreeCursor(x.display, cursor);
    }
    x.cursors.clear();
}

// The server's arrow, for a cursor that cannot be made, and the empty cursor that hides the
// pointer. Both are made on first need: Xlib hands the first cursor it makes to the desktop's
// cursor theme library, which costs most of a millisecond and a few hundred kilobytes.
Cursor Arrow()
{
    X11State& x = X11();
    if (!x.arrow) x.arrow = XCreateFontCursor(x.display, XC_left_ptr);
    return x.arrow;
}

Cursor Empty()
{
    X11State& x = X11();
    X11CursorPlanes blank{8, 8, std::vector<uint8_t>(8), std::vector<uint8_t>(8)};
    if (!x.empty) x.empty = MakeCursor(blank, 0, 0);
    return x.empty;
}

std::string CursorKey(const HostCursor& c)
{
    std::string key;
    key.reserve(16 + c.andMask.size() * 2);
    for (int v : {c.width, c.height, c.hotX, c.hotY}) key.append(reinterpret_cast<const char*>(&v), sizeof v);
    key.append(c.andMask.begin(), c.andMask.end());
    key.append(c.xorMask.begin(), c.xorMask.end());
    return key;
}

Cursor CursorFor(const HostCursor& c)
{
    X11State& x = X11();
    std::string key = CursorKey(c);
    auto found = x.cursors.find(key);
    if (found != x.cursors.end()) return found->second;
    X11CursorPlanes planes;
    if (!X11MakeCursorPlanes(c, &planes)) return Arrow();
    if (x.cursors.size() >= kMaxCachedCursors) FreeCachedCursors();
    int hotX = c.hotX < 0 || c.hotX >= c.width ? 0 : c.hotX, hotY = c.hotY < 0 || c.hotY >= c.height ? 0 : c.hotY;
    // Scaled with the windows, so that the pointer matches the picture under it; the hot spot
    // is the first screen pixel of its block, where a warp to it puts the pointer.
    int n = x.scale;
    if (n > 1) planes = X11ScalePlanes(planes, n);
    Cursor made = MakeCursor(planes, hotX * n, hotY * n);
    X11().cursors.emplace(std::move(key), made);
    return made;
}

}  // namespace

void X11InitCursors()
{
    X11State& x = X11();
    // Until the program sets one, windows show the cursor of the desktop beneath them.
    x.current = None;
}

void X11FreeCursors()
{
    X11State& x = X11();
    FreeCachedCursors();
    if (x.arrow) XFreeCursor(x.display, x.arrow);
    if (x.empty) XFreeCursor(x.display, x.empty);
    x.arrow = x.empty = x.current = 0;
}

// The surface whose blocks the pointer is measured by: the one that holds it, else the one
// it was last seen over.
static X11Surface* PointerSurface()
{
    X11State& x = X11();
    X11Surface* s = x.grab ? X11Find(x.grab) : nullptr;
    return s ? s : X11Find(x.pointerSurface);
}

void X11ProgramPoint(X11Surface* s, int rootX, int rootY, int* px, int* py)
{
    int n = X11().scale;
    if (n == 1) {
        *px = rootX;
        *py = rootY;
        return;
    }
    *px = X11DivDown(rootX + (s ? s->phaseX : 0), n);
    *py = X11DivDown(rootY + (s ? s->phaseY : 0), n);
}

void X11GetPointer(int* px, int* py)
{
    X11State& x = X11();
    Window rootReturn = 0, child = 0;
    int rx = 0, ry = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(x.display, x.root, &rootReturn, &child, &rx, &ry, &wx, &wy, &mask);
    X11ProgramPoint(PointerSurface(), rx, ry, px, py);
}

// To the first screen pixel of the point's block, which reads back as the same point.
void X11WarpPointer(int px, int py)
{
    X11State& x = X11();
    X11Surface* s = PointerSurface();
    int n = x.scale, sx = px * n - (s ? s->phaseX : 0), sy = py * n - (s ? s->phaseY : 0);
    XWarpPointer(x.display, None, x.root, 0, 0, 0, 0, sx, sy);
    XFlush(x.display);
}

// Every move and button goes to the surface wherever the pointer is, also over other
// programs' windows, reported in screen coordinates. The keyboard is held with it: a window
// manager's keys would otherwise take the focus away behind a mode that holds all input
// (screen capture, a drag); when another client holds the keyboard the pointer grab stands.
bool X11GrabPointer(HostSurface surface)
{
    X11State& x = X11();
    X11Surface* s = X11Find(surface);
    if (!s) return false;
    int result = XGrabPointer(
        x.display, s->window, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None, x.current, x.lastTime);
    if (result != GrabSuccess)  // a stale time stamp or another client's grab: try once with the present
        result = XGrabPointer(
            x.display, s->window, False, kGrabEvents, GrabModeAsync, GrabModeAsync, None, x.current, CurrentTime);
    if (result != GrabSuccess) return false;
    if (XGrabKeyboard(x.display, s->window, False, GrabModeAsync, GrabModeAsync, x.lastTime) != GrabSuccess)
        XGrabKeyboard(x.display, s->window, False, GrabModeAsync, GrabModeAsync, CurrentTime);
    x.grab = surface;
    return true;
}

void X11UngrabPointer()
{
    X11State& x = X11();
    XUngrabPointer(x.display, CurrentTime);
    XUngrabKeyboard(x.display, CurrentTime);
    XFlush(x.display);
    x.grab = 0;
}

void X11SetCursorImage(const HostCursor* cursor)
{
    X11State& x = X11();
    Cursor c = cursor ? CursorFor(*cursor) : Empty();
    if (c == x.current) return;
    x.current = c;
    for (auto& s : x.surfaces) XDefineCursor(x.display, s->window, c);
    if (x.grab) XChangeActivePointerGrab(x.display, kGrabEvents, c, CurrentTime);
    XFlush(x.display);
}

void X11RefreshPointer() { XFlush(X11().display); }
