// The X11 host's driver table, its start and stop, and the handlers for X errors.
#include "win/host/x11/x11_state.h"

#include <X11/XKBlib.h>
#include <X11/extensions/Xfixes.h>
#include <sys/ipc.h>
#include <unistd.h>

#include <cstdio>

namespace {

X11State* state = nullptr;
int trapDepth = 0;
bool trapFailed = false;

const HostDriver x11Driver = {
    "x11",
    X11GetScreenSize,
    X11ReadScreen,
    X11CreateSurface,
    X11DestroySurface,
    X11SetTitle,
    X11SetShowState,
    X11MoveSurface,
    X11RaiseSurface,
    X11FrameExtents,
    X11GetFrameMetrics,
    X11AttachFramebuffer,
    X11Present,
    X11NextEvent,
    X11TickCount,
    X11GetPointer,
    X11WarpPointer,
    X11GrabPointer,
    X11UngrabPointer,
    X11SetCursorImage,
    X11RefreshPointer,
    X11OfferImage,
    X11OfferText,
    X11ClearClipboard,
    X11HasImage,
    X11FetchImage,
    X11FetchText,
    X11Beep,
    X11AnswerDrop,
};

// clang-format off
const char* const kAtomNames[] = {
    "WM_PROTOCOLS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "WM_NAME", "_NET_WM_NAME", "UTF8_STRING",
    "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN", "_NET_WM_STATE_MAXIMIZED_VERT", "_NET_WM_STATE_MAXIMIZED_HORZ", "_NET_FRAME_EXTENTS",
    "_NET_REQUEST_FRAME_EXTENTS", "_NET_ACTIVE_WINDOW", "_NET_WM_PID", "CLIPBOARD", "TARGETS", "TIMESTAMP", "INCR",
    "image/png", "image/bmp", "image/x-bmp", "image/x-MS-bmp", "TEXT", "MULTIPLE", "MORVANE_TRANSFER",
    "_NET_WM_PING", "_NET_WM_USER_TIME", "_NET_WM_ICON", "_NET_WM_STATE_MODAL", "_NET_SUPPORTING_WM_CHECK",
    "XdndAware", "XdndEnter", "XdndPosition", "XdndStatus", "XdndLeave", "XdndDrop", "XdndFinished", "XdndSelection",
    "XdndTypeList", "XdndActionCopy", "text/uri-list", "MORVANE_DROP",
};
// clang-format on
static_assert(sizeof(kAtomNames) / sizeof(kAtomNames[0]) == sizeof(X11Atoms) / sizeof(Atom));

// A request that fails outside a trap is a fault of ours, not the user's: it is ignored, as
// a display driver ignores what it cannot draw, and the program keeps working.
int OnXError(Display*, XErrorEvent*)
{
    if (trapDepth > 0) trapFailed = true;
    return 0;
}

// The server went away: nothing more can be shown or asked. Files already written are
// untouched; the unsaved work goes to the recovery file, and the process ends without
// running anything that would talk to X again.
int OnXIOError(Display*)
{
    const char* name = state ? state->displayName.c_str() : "";
    HostLastWords();
    std::fprintf(stderr, "Morvane: the connection to the X display \"%s\" was lost; the program ends.\n", name);
    _exit(1);
}

}  // namespace

void X11WindowDestroyed()
{
    const char* name = state ? state->displayName.c_str() : "";
    std::fprintf(stderr,
        "Morvane: another program destroyed a window of Morvane on the X display \"%s\"; the program ends.\n", name);
    HostLastWords();
    _exit(1);
}

namespace {

const char* VisualClassName(int c)
{
    static const char* const names[] = {
        "StaticGray", "GrayScale", "StaticColor", "PseudoColor", "TrueColor", "DirectColor"};
    return c >= 0 && c < 6 ? names[c] : "unknown";
}

bool ChooseVisual(X11State& x, std::string* error)
{
    XVisualInfo want{};
    want.visualid = XVisualIDFromVisual(DefaultVisual(x.display, x.screen));
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(x.display, VisualIDMask, &want, &count);
    if (!info || count < 1) {
        *error = "Morvane cannot read the visual of the X display \"" + x.displayName + "\".";
        return false;
    }
    int bpp = 0, formats = 0;
    XPixmapFormatValues* pf = XListPixmapFormats(x.display, &formats);
    for (int i = 0; i < formats; ++i)
        if (pf[i].depth == info->depth) bpp = pf[i].bits_per_pixel;
    if (pf) XFree(pf);
    bool ok = info->c_class == TrueColor && info->depth >= 15 &&
              X11FormatFromMasks(info->red_mask, info->green_mask, info->blue_mask, bpp, &x.format);
    if (!ok) {
        char text[256];
        std::snprintf(text, sizeof text,
            "Morvane needs a TrueColor display of 15 bits or more; the X display \"%s\" shows %d-bit %s.",
            x.displayName.c_str(), info->depth, VisualClassName(info->c_class));
        *error = text;
    }
    x.visual = info->visual;
    x.depth = info->depth;
    XFree(info);
    return ok;
}

// XFixes at once: the clipboard watches its owner from the start. Shared memory is asked
// about in X11FinishStart.
void FindExtensions(X11State& x)
{
    int fixesError = 0;
    if (!XFixesQueryExtension(x.display, &x.fixesEvent, &fixesError)) x.fixesEvent = -1;
}

void MakeUtilityWindow(X11State& x)
{
    XSetWindowAttributes a{};
    a.event_mask = PropertyChangeMask;
    x.utility = XCreateWindow(x.display, x.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent, CWEventMask, &a);
    // The server's clock against the host's, from one round trip: an empty append still
    // makes a PropertyNotify, stamped with the server's time.
    XChangeProperty(x.display, x.utility, x.atoms.transfer, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent e;
    XWindowEvent(x.display, x.utility, PropertyChangeMask, &e);
    X11HostTime(&x.clock, (uint32_t)e.xproperty.time, X11TickCount());
}

}  // namespace

X11State& X11() { return *state; }

// What the first picture does not need, done at the program's first wait or before the
// first input event, whichever comes first: until then presents go by XPutImage (as a
// window's first present does anyway), and no key or button has been read.
void X11FinishStart()
{
    X11State& x = *state;
    if (x.startFinished) return;
    x.startFinished = true;
    int major = 0, minor = 0;
    Bool pixmaps = False;
    // A display reached over the network offers the extension but cannot share our memory;
    // the first attach tells, and presenting falls back to XPutImage.
    x.shm = XShmQueryExtension(x.display) && XShmQueryVersion(x.display, &major, &minor, &pixmaps);
    if (x.shm) x.shmCompletion = XShmGetEventBase(x.display) + ShmCompletion;
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(x.display, True, &detectable);  // held keys repeat without releases
}

X11Surface* X11Find(HostSurface id)
{
    if (!state) return nullptr;
    for (auto& s : state->surfaces)
        if (s->id == id) return s.get();
    return nullptr;
}

X11Surface* X11FindWindow(Window window)
{
    for (auto& s : state->surfaces)
        if (s->window == window) return s.get();
    return nullptr;
}

X11ErrorTrap::X11ErrorTrap()
{
    if (trapDepth++ == 0) trapFailed = false;
}

X11ErrorTrap::~X11ErrorTrap() { --trapDepth; }

bool X11ErrorTrap::Failed()
{
    XSync(state->display, False);
    return trapFailed;
}

X11ShmImage::~X11ShmImage()
{
    if (attached && state && state->display) XShmDetach(state->display, &info);
    if (image) {
        image->data = nullptr;
        XDestroyImage(image);
    }
    if (info.shmaddr) shmdt(info.shmaddr);
}

std::unique_ptr<X11ShmImage> X11MakeShmImage(int width, int height)
{
    X11State& x = *state;
    auto shm = std::make_unique<X11ShmImage>();
    shm->image = XShmCreateImage(x.display, x.visual, x.depth, ZPixmap, nullptr, &shm->info, width, height);
    if (!shm->image) return nullptr;
    shm->info.shmid = shmget(IPC_PRIVATE, (size_t)shm->image->bytes_per_line * height, IPC_CREAT | 0600);
    if (shm->info.shmid < 0) return nullptr;
    void* address = shmat(shm->info.shmid, nullptr, 0);
    shmctl(shm->info.shmid, IPC_RMID, nullptr);  // freed by the system once both sides let go
    if (address == (void*)-1) return nullptr;
    shm->info.shmaddr = shm->image->data = static_cast<char*>(address);
    shm->info.readOnly = False;
    X11ErrorTrap trap;  // a display on another machine cannot attach our memory
    XShmAttach(x.display, &shm->info);
    if (trap.Failed()) return nullptr;
    shm->attached = true;
    return shm;
}

const HostDriver* X11Start(const char* display, std::string* error)
{
    X11Stop();
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXIOError);
    const char* name = display ? display : XDisplayName(nullptr);
    if (!name || !*name) {
        *error = "Morvane needs an X display, and DISPLAY names none.";
        return nullptr;
    }
    Display* d = XOpenDisplay(name);
    if (!d) {
        *error = std::string("Morvane cannot open the X display \"") + (name ? name : "") +
                 "\". Check that an X server runs there and that DISPLAY names it.";
        return nullptr;
    }
    state = new X11State;
    X11State& x = *state;
    x.display = d;
    x.displayName = name ? name : "";
    x.screen = DefaultScreen(d);
    x.root = RootWindow(d, x.screen);
    if (!ChooseVisual(x, error)) {
        X11Stop();
        return nullptr;
    }
    x.colormap = DefaultColormap(d, x.screen);
    x.scale = X11ReadScale(d);
    XInternAtoms(d, const_cast<char**>(kAtomNames), sizeof(kAtomNames) / sizeof(kAtomNames[0]), False,
        reinterpret_cast<Atom*>(&x.atoms));
    FindExtensions(x);
    x.gc = XCreateGC(d, x.root, 0, nullptr);
    MakeUtilityWindow(x);
    // The modifier map is read before anything else can change it: read later, after a
    // change whose MappingNotify is still queued, Alt could be taken for the old modifier.
    X11ReadModifierMapping();
    X11InitCursors();
    X11InitClipboard();
    XFlush(d);
    SetHost(&x11Driver);
    return &x11Driver;
}

void X11Stop()
{
    if (!state) return;
    X11State& x = *state;
    if (x.display) {
        X11HandOverClipboard();
        for (auto& s : x.surfaces) {
            if (s->ic) XDestroyIC(s->ic);
            X11ReleaseSurfaceImages(*s);
            XDestroyWindow(x.display, s->window);
        }
        x.surfaces.clear();
        x.reader.shm.reset();
        X11FreeCursors();
        X11CloseInputMethod();
        if (x.gc) XFreeGC(x.display, x.gc);
        if (x.utility) XDestroyWindow(x.display, x.utility);
        XCloseDisplay(x.display);
    }
    delete state;
    state = nullptr;
}

bool X11UsesSharedMemory()
{
    if (!state) return false;
    X11FinishStart();
    return state->shm;
}

int X11Scale() { return state ? state->scale : 1; }
