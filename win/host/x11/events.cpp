// The X11 host's event loop: each X event goes to a small handler by its type; the handlers
// turn what concerns the program into HostEvents on a queue, where moves are coalesced.
#include "win/host/x11/x11_state.h"

#include <X11/XKBlib.h>
#include <X11/extensions/Xfixes.h>
#include <poll.h>

#include <chrono>

namespace {

HostEvent PointerEvent(HostEventType type, X11Surface& s, int rootX, int rootY, unsigned state)
{
    HostEvent e;
    e.type = type;
    e.surface = s.id;
    X11ProgramPoint(&s, rootX, rootY, &e.x, &e.y);
    X11().pointerSurface = s.id;
    e.modifiers = X11Modifiers(state);
    e.buttons = X11ButtonBits(state);
    return e;
}

void OnButton(XEvent& ev)
{
    XButtonEvent& b = ev.xbutton;
    X11Surface* s = X11FindWindow(b.window);
    if (!s || b.button < 1 || b.button > 3) return;  // wheels and extra buttons mean nothing here
    bool press = ev.type == ButtonPress;
    HostEvent e =
        PointerEvent(press ? HostEventType::ButtonDown : HostEventType::ButtonUp, *s, b.x_root, b.y_root, b.state);
    e.button = (int)b.button;
    e.buttons = X11ButtonsAfter(e.buttons, e.button, press);
    X11().lastTime = b.time;
    if (press && s->desc.kind != HostSurfaceKind::Popup) X11SetUserTime(*s, b.time);
    X11QueueInput(e, b.time);
}

void OnMotion(XEvent& ev)
{
    XMotionEvent& m = ev.xmotion;
    X11Surface* s = X11FindWindow(m.window);
    if (!s) return;
    X11().lastTime = m.time;
    X11QueueInput(PointerEvent(HostEventType::MouseMove, *s, m.x_root, m.y_root, m.state), m.time);
}

void OnKey(XEvent& ev) { X11KeyEvent(ev); }

void OnFocus(XEvent& ev)
{
    XFocusChangeEvent& f = ev.xfocus;
    // Keyboard grabs (a window manager's key chains) and pointer-only changes are no activation.
    if (f.mode == NotifyGrab || f.mode == NotifyUngrab || f.detail == NotifyPointer || f.detail == NotifyInferior)
        return;
    X11Surface* s = X11FindWindow(f.window);
    if (!s) return;
    if (s->ic) ev.type == FocusIn ? XSetICFocus(s->ic) : XUnsetICFocus(s->ic);
    HostEvent e;
    e.type = ev.type == FocusIn ? HostEventType::Activated : HostEventType::Deactivated;
    e.surface = s->id;
    X11Queue(e);
}

void OnExpose(XEvent& ev)
{
    XExposeEvent& x = ev.xexpose;
    HostRect area{x.x, x.y, x.x + x.width, x.y + x.height};
    if (X11Surface* s = X11FindWindow(x.window)) X11RepaintExposed(*s, X11ProgramArea(area, X11().scale), x.serial);
}

void OnConfigure(XEvent& ev)
{
    if (X11Surface* s = X11FindWindow(ev.xconfigure.window)) X11SurfaceConfigured(*s, ev.xconfigure);
}

void OnMap(XEvent& ev)
{
    if (X11Surface* s = X11FindWindow(ev.xmap.window)) s->viewable = s->shown = true;
}

void OnUnmap(XEvent& ev)
{
    if (X11Surface* s = X11FindWindow(ev.xunmap.window)) s->viewable = false;
}

void OnProperty(XEvent& ev)
{
    X11().lastTime = ev.xproperty.time;
    if (X11Surface* s = X11FindWindow(ev.xproperty.window))
        X11SurfacePropertyChanged(*s, ev.xproperty.atom);
    else
        X11ForeignPropertyChanged(ev.xproperty);
}

void OnClientMessage(XEvent& ev)
{
    XClientMessageEvent& c = ev.xclient;
    const X11Atoms& a = X11().atoms;
    X11Surface* s = X11FindWindow(c.window);
    if (!s || X11DragMessage(*s, c)) return;
    if (c.message_type != a.wmProtocols || c.format != 32) return;
    if ((Atom)c.data.l[0] == a.netWmPing) {
        // The window manager asks whether we still answer: the same message goes back to the root.
        XClientMessageEvent pong = c;
        pong.window = X11().root;
        XSendEvent(X11().display, X11().root, False, SubstructureNotifyMask | SubstructureRedirectMask,
            reinterpret_cast<XEvent*>(&pong));
        XFlush(X11().display);
        return;
    }
    if ((Atom)c.data.l[0] != a.wmDeleteWindow) return;
    HostEvent e;
    e.type = HostEventType::Close;
    e.surface = s->id;
    X11Queue(e);
}

// Our own windows leave the list before they go; any other that goes was destroyed by
// another program, and the program cannot go on without it.
void OnDestroy(XEvent& ev)
{
    if (X11FindWindow(ev.xdestroywindow.window)) X11WindowDestroyed();
}

void OnMapping(XEvent& ev)
{
    XRefreshKeyboardMapping(&ev.xmapping);
    if (ev.xmapping.request == MappingModifier) X11ReadModifierMapping();
}

void OnSelectionRequest(XEvent& ev) { X11AnswerSelectionRequest(ev.xselectionrequest); }
void OnSelectionClear(XEvent& ev) { X11SelectionCleared(ev.xselectionclear); }

using Handler = void (*)(XEvent&);

struct HandlerRow {
    int type;
    Handler handler;
};

// clang-format off
constexpr HandlerRow kHandlers[] = {
    {ButtonPress, OnButton},        {ButtonRelease, OnButton},       {MotionNotify, OnMotion},
    {KeyPress, OnKey},              {KeyRelease, OnKey},             {FocusIn, OnFocus},
    {FocusOut, OnFocus},            {Expose, OnExpose},              {ConfigureNotify, OnConfigure},
    {MapNotify, OnMap},             {UnmapNotify, OnUnmap},          {PropertyNotify, OnProperty},
    {ClientMessage, OnClientMessage}, {MappingNotify, OnMapping},    {SelectionRequest, OnSelectionRequest},
    {SelectionClear, OnSelectionClear}, {DestroyNotify, OnDestroy},
};
// clang-format on

}  // namespace

void X11DispatchEvent(XEvent& event)
{
    X11State& x = X11();
    if (!x.startFinished && event.type >= KeyPress && event.type <= LeaveNotify) X11FinishStart();
    if (event.type == KeyPress && !x.imTried) X11OpenInputMethodFor(event.xkey.window);
    // The input method takes the keys it composes from (a dead key, the key after it) and
    // gives back the character it made as a key press of its own.
    if (XFilterEvent(&event, None)) {
        if (event.type == KeyPress && event.xkey.keycode) x.composedKeycode = event.xkey.keycode;
        return;
    }
    if (event.type == x.shmCompletion) {
        X11SharedPutDone(event);
        return;
    }
    if (x.fixesEvent >= 0 && event.type == x.fixesEvent + XFixesSelectionNotify) {
        X11SelectionOwnerChanged(reinterpret_cast<XFixesSelectionNotifyEvent&>(event).owner);
        return;
    }
    for (const HandlerRow& row : kHandlers)
        if (row.type == event.type) return row.handler(event);
}

namespace {

void Push(const HostEvent& event)
{
    auto& q = X11().events;
    // Moves coalesce as in Windows: only the latest position of a run of moves is kept.
    // A press or release is never merged, so its position is kept as it was.
    if (event.type == HostEventType::MouseMove && !q.empty() && q.back().type == HostEventType::MouseMove &&
        q.back().surface == event.surface) {
        q.back() = event;
    } else {
        q.push_back(event);
    }
}

}  // namespace

void X11Queue(const HostEvent& event)
{
    HostEvent e = event;
    e.time = X11TickCount();
    Push(e);
}

// Input keeps the time it was made at, so that a program that reads it late still sees how
// far apart two clicks were (double clicks, GetMessageTime).
void X11QueueInput(HostEvent event, Time serverTime)
{
    event.time = X11HostTime(&X11().clock, (uint32_t)serverTime, X11TickCount());
    Push(event);
}

void X11ReadModifierMapping()
{
    X11State& x = X11();
    XModifierKeymap* map = XGetModifierMapping(x.display);
    if (!map) return;
    x.altMask = 0;
    x.numLockMask = 0;
    x.altGrMask = 0;
    for (int mod = 3; mod < 8; ++mod)  // Mod1 .. Mod5
        for (int k = 0; k < map->max_keypermod; ++k) {
            KeyCode code = map->modifiermap[mod * map->max_keypermod + k];
            if (!code) continue;
            KeySym sym = XkbKeycodeToKeysym(x.display, code, 0, 0);
            if (sym == XK_Alt_L || sym == XK_Alt_R || sym == XK_Meta_L || sym == XK_Meta_R) x.altMask |= 1u << mod;
            if (sym == XK_Num_Lock) x.numLockMask |= 1u << mod;
            if (sym == XK_ISO_Level3_Shift || sym == XK_Mode_switch) x.altGrMask |= 1u << mod;
        }
    if (!x.altMask) x.altMask = Mod1Mask;
    x.altGrMask &= ~x.altMask;  // a layout that puts both on one modifier keeps it as Alt
    XFreeModifiermap(map);
}

unsigned X11Modifiers(unsigned state)
{
    unsigned m = 0;
    if (state & ShiftMask) m |= HostShift;
    if (state & ControlMask) m |= HostControl;
    if (state & X11().altMask) m |= HostAlt;
    if (state & X11().altGrMask) m |= HostControl | HostAlt;  // AltGr, as Windows reports it
    return m;
}

unsigned X11ButtonBits(unsigned state)
{
    return (state & Button1Mask ? 1u : 0u) | (state & Button2Mask ? 2u : 0u) | (state & Button3Mask ? 4u : 0u);
}

uint32_t X11TickCount()
{
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// The server's bell at its default volume; the desktop decides whether it sounds or flashes.
void X11Beep()
{
    XBell(X11().display, 0);
    XFlush(X11().display);
}

bool X11WaitForInput(uint32_t deadline)
{
    Display* d = X11().display;
    XFlush(d);
    if (XPending(d)) return true;
    int32_t left = (int32_t)(deadline - X11TickCount());
    if (left <= 0) return false;
    // The wake descriptor ends the wait when the session is to end (a signal came).
    pollfd fds[2] = {{ConnectionNumber(d), POLLIN, 0}, {HostWakeDescriptor(), POLLIN, 0}};
    int ready = poll(fds, fds[1].fd >= 0 ? 2 : 1, left);
    return ready > 0 && XPending(d) > 0;
}

bool X11WaitForEvent(X11Match match, uint32_t deadline, XEvent* out)
{
    Display* d = X11().display;
    for (;;) {
        while (XPending(d)) {
            XNextEvent(d, out);
            if (match(*out)) return true;
            X11DispatchEvent(*out);
        }
        if (!X11WaitForInput(deadline) && (int32_t)(deadline - X11TickCount()) <= 0) return false;
    }
}

uint32_t X11After(int ms) { return X11TickCount() + (uint32_t)ms; }

// Turns everything the server has sent into host events, then hands out the oldest.
bool X11NextEvent(HostEvent* event, int timeoutMs)
{
    X11State& x = X11();
    uint32_t deadline = X11TickCount() + (uint32_t)(timeoutMs < 0 ? 0 : timeoutMs);
    for (;;) {
        if (HostTakeEndSession()) {
            *event = HostEvent{};
            event->type = HostEventType::EndSession;
            return true;
        }
        while (XPending(x.display)) {
            XEvent ev;
            XNextEvent(x.display, &ev);
            X11DispatchEvent(ev);
        }
        if (!x.events.empty()) {
            *event = x.events.front();
            x.events.pop_front();
            return true;
        }
        if (timeoutMs == 0) return false;
        if (!x.startFinished) {  // the program's first wait: its first picture is out
            X11FinishStart();
            continue;
        }
        if (timeoutMs < 0) deadline = X11TickCount() + 60000;  // waits on, a minute at a time
        if (!X11WaitForInput(deadline) && timeoutMs >= 0 && (int32_t)(deadline - X11TickCount()) <= 0) return false;
    }
}
