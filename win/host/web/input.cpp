// The web host's input: the page's script queues what the pointer and the keyboard did
// (already in screen pixels and virtual keys, see page/host.js); the program takes it here,
// waiting by handing control back to the browser (the program's loops suspend through
// Asyncify and resume when input comes or the wait runs out). Presses on a minimised
// window's icon are the desktop's: a click opens its system menu, a double click restores it.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <cstdlib>
#include <cstring>

namespace {

// The kinds of record the page queues, and their fields.
enum PageInput {
    PageMove = 1,
    PageDown,
    PageUp,
    PageKeyDown,
    PageKeyUp,
    PageResize,
    PageFocus,
    PageBlur,
    PageClipboard,
    PageClosing,
    PageDrop,
    PageFonts
};
enum PageField { FKind, FX, FY, FButton, FVk, FCh, FModifiers, FButtons, FTime, FRepeat, FFields };

constexpr uint32_t kIconDoubleClickMs = 500;
constexpr int kIconDoubleClickSlop = 4;

struct IconPress {
    HostSurface surface = 0;
    uint32_t time = 0;
    int x = 0, y = 0;
};
IconPress lastIconPress;
// The press that went down on an icon: its release is the desktop's too. menu: it may open
// the icon's system menu (no menu was open when it went down, and it was no double click).
struct IconButton {
    HostSurface surface = 0;
    bool menu = false;
};
IconButton iconButton;

HostSurface IconAt(int x, int y)
{
    for (const WebSurface& s : Web().surfaces) {
        if (s.state != HostShowState::Minimized) continue;
        HostRect r = WebIconArea(s.id);  // the title is the icon's too
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return s.id;
    }
    return 0;
}

void QueueIconEvent(HostSurface icon, HostEventType type, uint32_t time)
{
    HostEvent e;
    e.type = type;
    e.surface = icon;
    e.state = HostShowState::Normal;
    e.rect = WebIconRect(icon);
    e.time = time;
    Web().events.push_back(e);
}

// The desktop's icons as on Windows 3.1: a click opens the window's system menu beside its
// icon (when the button comes up on it), a double click restores the window. A press while
// a menu holds the pointer goes to the menu too, which closes it. False: the event is the
// program's.
bool IconButtonEvent(const HostEvent& e)
{
    WebState& w = Web();
    if (e.type == HostEventType::ButtonUp) {
        if (!iconButton.surface || e.buttons) return false;
        IconButton press = iconButton;
        iconButton = {};
        if (press.menu && IconAt(e.x, e.y) == press.surface)
            QueueIconEvent(press.surface, HostEventType::SystemMenu, e.time);
        return !w.grab;
    }
    HostSurface icon = IconAt(e.x, e.y);
    if (!icon || e.button != HostLeft || (!w.grab && WebSurfaceAt(e.x, e.y))) return false;
    IconPress& last = lastIconPress;
    bool twice = last.surface == icon && e.time - last.time <= kIconDoubleClickMs &&
                 std::abs(e.x - last.x) <= kIconDoubleClickSlop && std::abs(e.y - last.y) <= kIconDoubleClickSlop;
    last = twice ? IconPress{} : IconPress{icon, e.time, e.x, e.y};
    iconButton = {icon, !twice && !w.grab};
    if (twice) QueueIconEvent(icon, HostEventType::StateChanged, e.time);
    return !w.grab;
}

// The topmost shown surface that takes the focus: the page's focus is its.
HostSurface FocusSurface()
{
    auto& list = Web().surfaces;
    for (auto s = list.rbegin(); s != list.rend(); ++s)
        if (s->state != HostShowState::Hidden && s->state != HostShowState::Minimized &&
            s->desc.kind != HostSurfaceKind::Popup)
            return s->id;
    return 0;
}

HostSurface MainSurface()
{
    for (const WebSurface& s : Web().surfaces)
        if (s.desc.kind == HostSurfaceKind::Main) return s.id;
    return 0;
}

EM_JS(char*, WebTakeDroppedFiles, (), { return Module.web.takeDropped(); });

// Files the page copied onto the drive from the computer ("Open from this computer", or
// dropped onto the page): dropped onto the main window's middle, as a file manager's would
// be, so that the program opens the first as File, Open does.
bool DroppedFiles(HostEvent* e)
{
    char* list = WebTakeDroppedFiles();
    if (!list) return false;
    for (const char* at = list; *at;) {
        const char* end = std::strchr(at, '\n');
        size_t length = end ? (size_t)(end - at) : std::strlen(at);
        if (length) e->files.emplace_back(at, length);
        at += length + (end ? 1 : 0);
    }
    std::free(list);
    const WebSurface* main = WebFind(MainSurface());
    if (!main || e->files.empty() || main->state == HostShowState::Hidden) return false;
    e->type = HostEventType::Drop;
    e->surface = main->id;
    e->x = (main->outer.left + main->outer.right) / 2;
    e->y = (main->outer.top + main->outer.bottom) / 2;
    return true;
}

// One record of the page's as a host event; false when it was the host's own business.
bool Translate(const int* f, HostEvent* e)
{
    WebState& w = Web();
    *e = {};
    e->time = (uint32_t)f[FTime];
    e->modifiers = (unsigned)f[FModifiers];
    w.modifiers = e->modifiers;
    switch (f[FKind]) {
    case PageMove:
    case PageDown:
    case PageUp:
        w.pointerX = f[FX];
        w.pointerY = f[FY];
        w.buttons = (unsigned)f[FButtons];
        e->type = f[FKind] == PageMove   ? HostEventType::MouseMove
                  : f[FKind] == PageDown ? HostEventType::ButtonDown
                                         : HostEventType::ButtonUp;
        e->button = f[FButton];
        break;
    case PageKeyDown:
    case PageKeyUp:
        e->type = f[FKind] == PageKeyDown ? HostEventType::KeyDown : HostEventType::KeyUp;
        e->vk = (unsigned)f[FVk];
        e->ch = (unsigned)f[FCh];
        e->repeat = f[FRepeat] > 0 ? (unsigned)f[FRepeat] : 1;
        break;
    case PageResize: WebResizeScreen(f[FX], f[FY]); return false;
    case PageFocus:
    case PageBlur:
        e->type = f[FKind] == PageFocus ? HostEventType::Activated : HostEventType::Deactivated;
        e->surface = FocusSurface();
        return e->surface != 0;
    case PageClosing:
        e->type = HostEventType::Close;
        e->surface = MainSurface();
        return e->surface != 0;
    case PageDrop: return DroppedFiles(e);
    case PageFonts: e->type = HostEventType::FontsChanged; return true;
    case PageClipboard:
        w.clipboardMayHaveImage = true;
        e->type = HostEventType::ClipboardChanged;
        return true;
    default: return false;
    }
    e->x = w.pointerX;
    e->y = w.pointerY;
    e->buttons = w.buttons;
    if (e->type != HostEventType::MouseMove && IconButtonEvent(*e)) return false;
    e->surface = w.grab ? w.grab : WebSurfaceAt(e->x, e->y);
    return true;
}

}  // namespace

EM_JS(int, WebTakeInput, (int* fields, int count), { return Module.web.take(fields, count); });
// The page wakes the program from inside the handler of the event that brought input, so
// that what the input does is done before the handler returns (a closing page runs no later
// task).
EM_JS(int, WebWaitForInput, (int timeoutMs),
    { return Asyncify.handleSleep(function(wakeUp) { Module.web.wait(timeoutMs, wakeUp); }); });
EM_JS(double, WebNow, (), { return performance.now(); });

bool WebNextEvent(HostEvent* event, int timeoutMs)
{
    WebState& w = Web();
    double deadline = timeoutMs > 0 ? WebNow() + timeoutMs : 0;
    for (;;) {
        if (!w.events.empty()) {
            *event = w.events.front();
            w.events.pop_front();
            return true;
        }
        int fields[FFields] = {};
        if (WebTakeInput(fields, FFields)) {
            if (Translate(fields, event)) return true;
            continue;
        }
        if (timeoutMs == 0) return false;
        int left = timeoutMs < 0 ? -1 : (int)(deadline - WebNow());
        if (timeoutMs > 0 && left <= 0) return false;
        if (!WebWaitForInput(left) && timeoutMs > 0) return false;
    }
}

uint32_t WebTickCount() { return (uint32_t)WebNow(); }

void WebGetPointer(int* x, int* y)
{
    *x = Web().pointerX;
    *y = Web().pointerY;
}

// A page cannot move the pointer: the program's idea of it moves, and a move is reported
// as on a real display, so that what follows the pointer follows it there.
void WebWarpPointer(int x, int y)
{
    WebState& w = Web();
    w.pointerX = x;
    w.pointerY = y;
    HostEvent e;
    e.type = HostEventType::MouseMove;
    e.x = x;
    e.y = y;
    e.time = WebTickCount();
    e.buttons = w.buttons;
    e.modifiers = w.modifiers;
    e.surface = w.grab ? w.grab : WebSurfaceAt(x, y);
    w.events.push_back(e);
}

// The page holds the pointer capture of the canvas while a button is down (host.js), so
// every move reaches the program wherever the pointer goes; the grab routes them.
bool WebGrabPointer(HostSurface surface)
{
    Web().grab = surface;
    return true;
}

void WebUngrabPointer() { Web().grab = 0; }
