// Top-level surfaces as X windows: their properties for the window manager, their frame,
// their show state, and what the window manager says back about them.
#include "win/host/x11/latin1.h"
#include "win/host/x11/x11_state.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cerrno>

namespace {

constexpr long kWindowEvents = ExposureMask | StructureNotifyMask | PropertyChangeMask | FocusChangeMask |
                               KeyPressMask | KeyReleaseMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;

HostRect Inside(const HostRect& outer, const HostRect& e)
{
    HostRect r{outer.left + e.left, outer.top + e.top, outer.right - e.right, outer.bottom - e.bottom};
    if (r.right <= r.left) r.right = r.left + 1;
    if (r.bottom <= r.top) r.bottom = r.top + 1;
    return r;
}

// ---- the scale: USER's rectangles are in program pixels, X's in screen pixels ----
//
// The window manager's frame is measured in screen pixels; the program takes its widths
// divided by the scale and rounded up. The client area of a window lies at its program
// position times the scale, and is the scale times as large.

HostRect ProgramExtents(const HostRect& e)
{
    int n = X11().scale;
    return {X11DivUp(e.left, n), X11DivUp(e.top, n), X11DivUp(e.right, n), X11DivUp(e.bottom, n)};
}

// The client area as USER knows it, in program pixels.
HostRect InnerOf(const X11Surface& s) { return Inside(s.outer, ProgramExtents(s.extents)); }

struct ScreenPlace {
    int x, y;                // what a move request names: a framed window's frame corner, else the client's
    unsigned width, height;  // the client area's
};

ScreenPlace ScreenPlaceOf(const X11Surface& s)
{
    int n = X11().scale;
    HostRect inner = InnerOf(s);
    // With north-west gravity the window manager puts the frame's corner at the position.
    return {inner.left * n - s.extents.left, inner.top * n - s.extents.top, (unsigned)((inner.right - inner.left) * n),
        (unsigned)((inner.bottom - inner.top) * n)};
}

void MoveResize(const X11Surface& s)
{
    ScreenPlace p = ScreenPlaceOf(s);
    XMoveResizeWindow(X11().display, s.window, p.x, p.y, p.width, p.height);
}

// A resizable window's limits, found in program pixels, go out in screen pixels; the
// window manager sizes it in whole blocks, so that no part of a block is cut off.
void ScaleSizeHints(XSizeHints* h)
{
    int n = X11().scale;
    if (n == 1) return;
    h->min_width *= n;
    h->min_height *= n;
    h->max_width *= n;
    h->max_height *= n;
    h->flags |= PResizeInc | PBaseSize;
    h->width_inc = h->height_inc = n;
    h->base_width = h->base_height = 0;
}

void SetSizeHints(X11Surface& s)
{
    const HostSurfaceDesc& d = s.desc;
    HostRect e = ProgramExtents(s.extents);
    int frameW = e.left + e.right, frameH = e.top + e.bottom;
    XSizeHints* h = XAllocSizeHints();
    // A position the program chose is the program's (PPosition), never the user's; one
    // left to the default is the window manager's to choose.
    h->flags = PWinGravity | (d.placed ? PPosition : 0);
    h->win_gravity = NorthWestGravity;  // a requested position is that of the frame's corner
    ScreenPlace place = ScreenPlaceOf(s);
    h->x = place.x;
    h->y = place.y;
    if (!d.resizable) {
        h->flags |= PMinSize | PMaxSize;
        h->min_width = h->max_width = (int)place.width;
        h->min_height = h->max_height = (int)place.height;
    } else {
        if (d.minWidth > 0 || d.minHeight > 0) {
            h->flags |= PMinSize;
            h->min_width = std::max(1, d.minWidth - frameW);
            h->min_height = std::max(1, d.minHeight - frameH);
        }
        // A maximum goes to the window manager only where the program's limit is smaller
        // than the screen: a window manager refuses to maximise, or maximises short of its
        // work area, a window whose maximum is smaller than that area, and the screen holds
        // every work area. Windows' default limit (the screen and two frames) sets none.
        int sw = 0, sh = 0;
        X11GetScreenSize(&sw, &sh);
        bool limitsWidth = d.maxWidth > 0 && d.maxWidth<sw, limitsHeight = d.maxHeight> 0 && d.maxHeight < sh;
        if (limitsWidth || limitsHeight) {
            h->flags |= PMaxSize;
            h->max_width = limitsWidth ? std::max(1, d.maxWidth - frameW) : sw;
            h->max_height = limitsHeight ? std::max(1, d.maxHeight - frameH) : sh;
            if (h->flags & PMinSize) {
                h->max_width = std::max(h->max_width, h->min_width);
                h->max_height = std::max(h->max_height, h->min_height);
            }
        }
        ScaleSizeHints(h);
    }
    XSetWMNormalHints(X11().display, s.window, h);
    XFree(h);
}

void SetAtomProperty(Window w, Atom property, const Atom* values, int count)
{
    XChangeProperty(X11().display, w, property, XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(values), count);
}

// The program's icon for task bars and switchers: width, height, then ARGB pixels, each in
// a long as 32-bit properties go through Xlib.
void SetIcon(X11Surface& s)
{
    const HostImage& icon = s.desc.icon;
    X11State& x = X11();
    if (icon.width <= 0 || icon.height <= 0 || icon.pixels.size() != (size_t)icon.width * icon.height) return;
    std::vector<long> data;
    data.reserve(2 + icon.pixels.size());
    data.push_back(icon.width);
    data.push_back(icon.height);
    for (HostPixel p : icon.pixels) data.push_back((long)p);
    XChangeProperty(x.display, s.window, x.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(data.data()), (int)data.size());
}

// Who the window belongs to: its class, the machine and the process behind it.
void SetIdentity(X11Surface& s)
{
    X11State& x = X11();
    // The instance name as X programs take it: RESOURCE_NAME, else the program's own name.
    const char* resource = std::getenv("RESOURCE_NAME");
    std::string instance = resource && *resource ? resource : program_invocation_short_name;
    if (instance.empty()) instance = "morvane";
    XClassHint cls{instance.data(), const_cast<char*>("Morvane")};
    XSetClassHint(x.display, s.window, &cls);
    SetIcon(s);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {  // with the pid, lets the manager find a hung program
        char* names[] = {host};
        XTextProperty machine{};
        if (XStringListToTextProperty(names, 1, &machine)) {
            XSetWMClientMachine(x.display, s.window, &machine);
            XFree(machine.value);
        }
    }
    long pid = getpid();
    XChangeProperty(x.display, s.window, x.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&pid), 1);
}

void SetManagerProperties(X11Surface& s)
{
    X11State& x = X11();
    const X11Atoms& a = x.atoms;
    Atom protocols[] = {a.wmDeleteWindow, a.netWmPing};
    XSetWMProtocols(x.display, s.window, protocols, 2);
    XWMHints hints{};
    hints.flags = InputHint | StateHint;
    hints.input = True;
    hints.initial_state = NormalState;
    XSetWMHints(x.display, s.window, &hints);
    SetIdentity(s);
    X11Surface* owner = X11Find(s.desc.owner);
    if (s.desc.kind == HostSurfaceKind::Dialog) {
        if (owner) XSetTransientForHint(x.display, s.window, owner->window);
        SetAtomProperty(s.window, a.netWmWindowType, &a.netWmWindowTypeDialog, 1);
    } else {
        SetAtomProperty(s.window, a.netWmWindowType, &a.netWmWindowTypeNormal, 1);
    }
    SetSizeHints(s);
}

// Asks the window manager to say now how wide its frame will be (before the window shows).
void RequestFrameExtents(X11Surface& s)
{
    X11State& x = X11();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = s.window;
    e.xclient.message_type = x.atoms.netRequestFrameExtents;
    e.xclient.format = 32;
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

void SendNetWmState(X11Surface& s, long action, Atom first, Atom second)
{
    X11State& x = X11();
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = s.window;
    e.xclient.message_type = x.atoms.netWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = action;  // 0 remove, 1 add
    e.xclient.data.l[1] = (long)first;
    e.xclient.data.l[2] = (long)second;
    e.xclient.data.l[3] = 1;  // a normal application asks
    XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
}

HostShowState ReportedState(X11Surface& s)
{
    const X11Atoms& a = X11().atoms;
    std::vector<long> wmState = X11ReadLongs(s.window, a.wmState, a.wmState);
    if (!wmState.empty() && wmState[0] == IconicState) return HostShowState::Minimized;
    if (!wmState.empty() && wmState[0] == WithdrawnState) return HostShowState::Hidden;
    bool vert = false, horz = false, hidden = false;
    for (long atom : X11ReadLongs(s.window, a.netWmState, XA_ATOM)) {
        vert = vert || (Atom)atom == a.netWmStateMaxVert;
        horz = horz || (Atom)atom == a.netWmStateMaxHorz;
        hidden = hidden || (Atom)atom == a.netWmStateHidden;
    }
    if (hidden) return HostShowState::Minimized;
    if (vert && horz) return HostShowState::Maximized;
    return s.mapped || !wmState.empty() ? HostShowState::Normal : HostShowState::Hidden;
}

// Takes a new show state, marking a restore from maximised as the window manager's.
void EnterState(X11Surface& s, HostShowState now)
{
    if (s.state == HostShowState::Maximized && now == HostShowState::Normal) s.restoring = true;
    s.state = now;
}

void QueueForSurface(X11Surface& s, HostEventType type)
{
    HostEvent e;
    e.type = type;
    e.surface = s.id;
    e.rect = s.outer;
    e.state = s.state;
    X11Queue(e);
}

// Takes the frame the window manager reports; false when it reports none or the same.
bool ReadFrameExtents(X11Surface& s)
{
    std::vector<long> e = X11ReadLongs(s.window, X11().atoms.netFrameExtents, XA_CARDINAL);
    if (e.size() < 4) return false;
    HostRect extents{(int)e[0], (int)e[2], (int)e[1], (int)e[3]};  // left, right, top, bottom
    X11().lastExtents = extents;
    X11().extentsKnown = true;
    if (std::memcmp(&extents, &s.extents, sizeof extents) == 0) return false;
    s.extents = extents;
    return true;
}

bool WindowManagerRunning()
{
    X11State& x = X11();
    return !X11ReadLongs(x.root, x.atoms.netSupportingWmCheck, XA_WINDOW).empty();
}

Bool IsExtentsNotify(Display*, XEvent* e, XPointer window)
{
    return e->type == PropertyNotify && e->xproperty.window == *reinterpret_cast<Window*>(window) &&
           e->xproperty.atom == X11().atoms.netFrameExtents;
}

// The first window waits briefly for the window manager's answer about its frame, so that
// USER lays it out right from the start; later windows assume the same frame.
void AwaitFirstFrameExtents(X11Surface& s)
{
    X11State& x = X11();
    if (x.extentsKnown || !WindowManagerRunning()) return;
    uint32_t deadline = X11TickCount() + 100;
    XEvent e;
    XFlush(x.display);
    while (!XCheckIfEvent(x.display, &e, IsExtentsNotify, reinterpret_cast<XPointer>(&s.window))) {
        int32_t left = (int32_t)(deadline - X11TickCount());
        pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, left) <= 0) return;
    }
    if (!ReadFrameExtents(s)) return;
    SetSizeHints(s);
    MoveResize(s);
}

void FrameExtentsChanged(X11Surface& s)
{
    HostRect before = InnerOf(s);
    if (!ReadFrameExtents(s)) return;
    if (s.shown) {
        // A frame that changes on a window already shown (a maximised one has no border)
        // is the window manager's doing around a client it placed: the outer rect follows.
        HostRect e = ProgramExtents(s.extents);
        s.outer = {before.left - e.left, before.top - e.top, before.right + e.right, before.bottom + e.bottom};
        QueueForSurface(s, HostEventType::Configured);
        return;
    }
    // Being framed for the first time, the outer rectangle stays where USER put it; the
    // client part shrinks or grows. Under a scale the client is moved too, so that it
    // starts at a block again (the frame's width in program pixels is rounded up).
    SetSizeHints(s);
    ScreenPlace p = ScreenPlaceOf(s);
    if (X11().scale > 1)
        XMoveResizeWindow(X11().display, s.window, p.x, p.y, p.width, p.height);
    else
        XResizeWindow(X11().display, s.window, p.width, p.height);
    QueueForSurface(s, HostEventType::Configured);
}

}  // namespace

std::vector<long> X11ReadLongs(Window w, Atom property, Atom type)
{
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(X11().display, w, property, 0, 64, False, type, &actual, &format, &count, &after, &data) ==
            Success &&
        data && format == 32 && actual == type) {
        const long* items = reinterpret_cast<const long*>(data);
        out.assign(items, items + count);
    }
    if (data) XFree(data);
    return out;
}

HostSurface X11CreateSurface(const HostSurfaceDesc& desc)
{
    X11State& x = X11();
    auto s = std::make_unique<X11Surface>();
    s->id = x.nextId++;
    s->desc = desc;
    s->outer = desc.outer;
    bool popup = desc.kind == HostSurfaceKind::Popup;
    if (!popup && x.extentsKnown) s->extents = x.lastExtents;
    ScreenPlace place = ScreenPlaceOf(*s);
    XSetWindowAttributes a{};
    a.background_pixmap = None;  // exposures are painted from the framebuffer, without a flash
    a.event_mask = kWindowEvents;
    a.override_redirect = popup;
    a.save_under = popup;
    a.cursor = x.current;
    a.colormap = x.colormap;
    unsigned long mask = CWBackPixmap | CWEventMask | CWOverrideRedirect | CWSaveUnder | CWCursor | CWColormap;
    // A framed window's position is its frame's corner (north-west gravity); a popup's is its own.
    s->window = XCreateWindow(
        x.display, x.root, place.x, place.y, place.width, place.height, 0, x.depth, InputOutput, x.visual, mask, &a);
    if (!s->window) return 0;
    if (!popup) {
        X11CreateInputContext(*s);
        SetManagerProperties(*s);
        X11MarkDropTarget(*s);
        RequestFrameExtents(*s);
        AwaitFirstFrameExtents(*s);
    }
    HostSurface id = s->id;
    x.surfaces.push_back(std::move(s));
    X11SetTitle(id, desc.title);
    return id;
}

void X11ReleaseSurfaceImages(X11Surface& s)
{
    if (s.shmBusy[0] || s.shmBusy[1]) XSync(X11().display, False);  // the server is done with them
    for (int i = 0; i < 2; ++i) {
        s.shm[i].reset();
        s.shmBusy[i] = false;
    }
    s.converted.clear();
    X11ReleaseUnscaled(s);
}

void X11DestroySurface(HostSurface surface)
{
    X11State& x = X11();
    auto it = std::find_if(x.surfaces.begin(), x.surfaces.end(), [&](auto& s) { return s->id == surface; });
    if (it == x.surfaces.end()) return;
    if (x.grab == surface) X11UngrabPointer();
    X11ReleaseSurfaceImages(**it);
    if ((*it)->ic) XDestroyIC((*it)->ic);
    Window window = (*it)->window;
    x.surfaces.erase(it);  // first, so that its destruction is known as ours
    XDestroyWindow(x.display, window);
    XFlush(x.display);
}

void X11SetTitle(HostSurface surface, const std::string& title)
{
    X11Surface* s = X11Find(surface);
    if (!s) return;
    X11State& x = X11();
    s->desc.title = title;
    XChangeProperty(x.display, s->window, x.atoms.netWmName, x.atoms.utf8String, 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(title.data()), (int)title.size());
    // WM_NAME, for older window managers: Latin-1 where that holds the title, else compound
    // text, which holds every script. The Latin-1 case is written here: Xlib's conversion
    // reads its locale database first, a third of a millisecond before the first picture.
    std::string latin;
    bool plain = X11Utf8IsLatin1Text(title, &latin);
    char* text = const_cast<char*>(title.c_str());
    XTextProperty name{};
    if (!plain && Xutf8TextListToTextProperty(x.display, &text, 1, XStdICCTextStyle, &name) >= Success) {
        XSetWMName(x.display, s->window, &name);
        XFree(name.value);
    } else {
        if (!plain) latin = X11Utf8ToLatin1(title);
        XChangeProperty(x.display, s->window, XA_WM_NAME, XA_STRING, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(latin.data()), (int)latin.size());
    }
    XFlush(x.display);
}

void X11SetShowState(HostSurface surface, HostShowState state)
{
    X11Surface* s = X11Find(surface);
    if (!s) return;
    X11State& x = X11();
    const X11Atoms& a = x.atoms;
    HostShowState was = s->state;
    EnterState(*s, state);  // what USER asked; the window manager's word comes back as StateChanged
    switch (state) {
    case HostShowState::Hidden:
        if (s->desc.kind == HostSurfaceKind::Popup)
            XUnmapWindow(x.display, s->window);
        else
            XWithdrawWindow(x.display, s->window, x.screen);
        s->mapped = false;
        break;
    case HostShowState::Minimized:
        if (!s->mapped) XMapWindow(x.display, s->window), s->mapped = true;
        XIconifyWindow(x.display, s->window, x.screen);
        break;
    case HostShowState::Normal:
    case HostShowState::Maximized: {
        bool max = state == HostShowState::Maximized;
        if (!s->mapped) {
            Atom initial[3];
            int count = 0;
            if (s->desc.modal) initial[count++] = a.netWmStateModal;
            if (max) initial[count++] = a.netWmStateMaxVert, initial[count++] = a.netWmStateMaxHorz;
            SetAtomProperty(s->window, a.netWmState, initial, count);
        } else if (max || was == HostShowState::Maximized) {
            SendNetWmState(*s, max ? 1 : 0, a.netWmStateMaxVert, a.netWmStateMaxHorz);
        }
        XMapWindow(x.display, s->window);  // also brings a minimised window back
        s->mapped = true;
        break;
    }
    }
    XFlush(x.display);
}

void X11MoveSurface(HostSurface surface, const HostRect& outer)
{
    X11Surface* s = X11Find(surface);
    if (!s) return;
    if (s->restoring) {
        // Back from maximised, the window manager puts back the geometry from before by
        // itself and reports it; a request of ours could only be made from a rect it has
        // since overtaken.
        s->restoring = false;
        return;
    }
    // USER echoes every move the window manager reports; asking for it again would only
    // fight a drag in progress.
    if (std::memcmp(&outer, &s->outer, sizeof outer) == 0) return;
    // While the window manager keeps a window minimised or maximised, it owns the geometry
    // and restores the one from before; a move of ours would become the size it restores to.
    if (s->desc.kind != HostSurfaceKind::Popup &&
        (s->state == HostShowState::Minimized || s->state == HostShowState::Maximized))
        return;
    s->outer = outer;
    SetSizeHints(*s);
    MoveResize(*s);
    XFlush(X11().display);
}

void X11RaiseSurface(HostSurface surface)
{
    X11Surface* s = X11Find(surface);
    if (!s) return;
    X11State& x = X11();
    XRaiseWindow(x.display, s->window);
    if (s->desc.kind != HostSurfaceKind::Popup && s->mapped) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = s->window;
        e.xclient.message_type = x.atoms.netActiveWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1;  // an application asks
        e.xclient.data.l[1] = (long)x.lastTime;
        XSendEvent(x.display, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
    }
    XFlush(x.display);
}

HostRect X11FrameExtents(HostSurface surface)
{
    X11Surface* s = X11Find(surface);
    return s ? ProgramExtents(s->extents) : HostRect{};
}

void X11GetFrameMetrics(HostFrameMetrics* metrics)
{
    // The window manager draws frame and caption; their sizes are those it last reported.
    HostRect e = ProgramExtents(X11().lastExtents);
    HostFrameMetrics m;
    m.frame = std::max(1, e.left);
    m.caption = std::max(1, e.top - e.left);
    *metrics = m;
}

void X11SurfacePropertyChanged(X11Surface& s, Atom property)
{
    const X11Atoms& a = X11().atoms;
    if (property == a.netFrameExtents) {
        FrameExtentsChanged(s);
        return;
    }
    if (property != a.wmState && property != a.netWmState) return;
    HostShowState now = ReportedState(s);
    if (now == s.state || now == HostShowState::Hidden) return;
    EnterState(s, now);
    QueueForSurface(s, HostEventType::StateChanged);
}

void X11SurfaceConfigured(X11Surface& s, const XConfigureEvent& event)
{
    // The window manager reports moves with synthetic events in screen coordinates; a real
    // event of a framed window is relative to the frame and tells only the size.
    // Until the window shows, the window manager is still placing its frame: those moves are
    // not the user's.
    int left = 0, top = 0, width = event.width, height = event.height;  // the client area's, on the screen
    if (!s.viewable && s.desc.kind != HostSurfaceKind::Popup) return;
    if (s.desc.kind == HostSurfaceKind::Popup) {
        left = event.x;
        top = event.y;
    } else {
        // Events queue up behind the window manager's work (a maximise sends several);
        // the geometry the server holds now is the one to report, never a stale one.
        Window root = 0, child = 0;
        int x = 0, y = 0;
        unsigned w = 0, h = 0, border = 0, depth = 0;
        X11State& xs = X11();
        if (!XGetGeometry(xs.display, s.window, &root, &x, &y, &w, &h, &border, &depth) ||
            !XTranslateCoordinates(xs.display, s.window, xs.root, 0, 0, &x, &y, &child))
            return;
        ReadFrameExtents(s);
        // A maximise shows in the geometry before the state says so: the geometry from
        // before is to be kept as the one to restore, not the maximised one.
        if (s.state == HostShowState::Normal && ReportedState(s) == HostShowState::Maximized) {
            EnterState(s, HostShowState::Maximized);
            QueueForSurface(s, HostEventType::StateChanged);
        }
        left = x;
        top = y;
        width = (int)w;
        height = (int)h;
    }
    // In program pixels: a client placed between blocks starts at the next one, and a part
    // of a block at its right or bottom edge counts as a whole one.
    int n = X11().scale;
    HostRect e = ProgramExtents(s.extents);
    int innerLeft = X11ProgramPosition(left, n, &s.phaseX), innerTop = X11ProgramPosition(top, n, &s.phaseY);
    HostRect outer{innerLeft - e.left, innerTop - e.top, innerLeft + X11DivUp(width, n) + e.right,
        innerTop + X11DivUp(height, n) + e.bottom};
    if (std::memcmp(&outer, &s.outer, sizeof outer) == 0) return;
    s.outer = outer;
    QueueForSurface(s, HostEventType::Configured);
}
