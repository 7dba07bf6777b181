// The X11 host's state, shared by the files that implement its driver. Only this folder
// includes X11 headers.
#pragma once

#include "win/host/x11/bmp_image.h"
#include "win/host/x11/input_rules.h"
#include "win/host/x11/pixel_format.h"
#include "win/host/x11/scale.h"
#include "win/host/x11/x11.h"

#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xrender.h>
#include <sys/shm.h>

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Tunables of the X11 host.
constexpr int kClipboardStepMs = 1000;            // the longest wait for any one answer of a clipboard owner
constexpr int kClipboardTransferMs = 5000;        // the longest a whole transfer may take
constexpr int kClipboardHandOverMs = 1000;        // the longest the program lingers at its end for a clipboard manager
constexpr int kShmMinPixels = 16384;              // smaller areas go by XPutImage, larger through shared memory
constexpr size_t kClipboardMaxBytes = 64u << 20;  // the most we accept of one clipboard transfer
constexpr size_t kIncrChunkBytes = 256u << 10;    // larger answers of ours go in chunks of this size

// The atoms we use, interned in one request at start.
struct X11Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, wmName, netWmName, utf8String, netWmWindowType,
        netWmWindowTypeDialog, netWmWindowTypeNormal, netWmState, netWmStateHidden, netWmStateMaxVert,
        netWmStateMaxHorz, netFrameExtents, netRequestFrameExtents, netActiveWindow, netWmPid, clipboard, targets,
        timestamp, incr, imagePng, imageBmp, imageXBmp, imageXMsBmp, text, multiple, transfer;
    Atom netWmPing, netWmUserTime, netWmIcon, netWmStateModal, netSupportingWmCheck;  // the desktop's conventions
    Atom xdndAware, xdndEnter, xdndPosition, xdndStatus, xdndLeave, xdndDrop, xdndFinished, xdndSelection, xdndTypeList,
        xdndActionCopy, textUriList, dropList;  // files dragged from other programs
};

// A shared-memory image, detached and removed when it goes.
struct X11ShmImage {
    XShmSegmentInfo info{};
    XImage* image = nullptr;
    bool attached = false;
    ~X11ShmImage();
};

// A shared-memory image at least as big as the largest screen area read so far.
struct X11ScreenReader {
    std::unique_ptr<X11ShmImage> shm;
    int width = 0, height = 0;
};

struct X11Surface {
    HostSurface id = 0;
    Window window = 0;
    HostSurfaceDesc desc;
    HostRect outer;    // as USER knows it
    HostRect extents;  // the window manager's frame: left, top, right, bottom widths
    HostShowState state = HostShowState::Hidden;
    // How far the client area lies left of and above its first program pixel's block, in
    // screen pixels (0 .. scale - 1): 0 unless the window manager placed it between blocks.
    int phaseX = 0, phaseY = 0;
    bool mapped = false;    // asked to show
    bool viewable = false;  // shown, as the server says
    bool shown = false;     // has been viewable once: framed and placed by the window manager
    // The window manager keeps a maximised window's geometry from before and gives it back
    // on restore: set until USER's own restore has come by.
    bool restoring = false;
    XIC ic = nullptr;  // the input method's context for keys typed into this window
    const HostFramebuffer* framebuffer = nullptr;
    std::vector<uint8_t> converted;  // the framebuffer in the screen's format, when it differs
    std::vector<uint8_t> row;        // one row in the screen's format, before it is widened
    // Two shared-memory copies of the framebuffer, used in turn, so that filling one never
    // waits for the server to finish reading the other.
    std::unique_ptr<X11ShmImage> shm[2];
    bool shmBusy[2] = {false, false};  // put, and the server has not said it is done
    int shmNext = 0;
    bool presented = false;  // a present has gone out: the next large one may make a shared image
    // The first request of the latest present of the whole framebuffer: an exposure that the
    // server reports from before it (a window's first map, typically) is painted over already.
    unsigned long wholeSince = 0;
    // Under a scale, where the server widens (X11ServerScales): the framebuffer at its own size
    // in a pixmap of the server's, and the pictures that draw it onto the window in blocks.
    Pixmap unscaled = 0;
    Picture unscaledPicture = 0, windowPicture = 0;
    int unscaledWidth = 0, unscaledHeight = 0;
};

struct X11Clipboard {
    // What we offer while we own CLIPBOARD.
    bool owned = false, ownedImage = false;
    Time ownedSince = 0;
    HostImage image;
    std::string text;
    X11Bytes png, bmp;        // encoded on the first request
    bool handedOver = false;  // a clipboard manager was asked to keep this offer
    // What another owner offers, asked once per change of owner.
    bool knownForeign = false, foreignHasImage = false;
};

// A large answer of ours going out in chunks (INCR): each chunk after the reader deleted
// the last one.
struct X11OutgoingTransfer {
    Window requestor = 0;
    Atom property = 0, type = 0;
    X11Bytes data;
    size_t sent = 0;
    bool finished = false;  // the empty closing chunk is written
    uint32_t deadline = 0;  // a reader that stops reading is given up
};

// A drag of another program's files over our windows (XDND), from its first position on.
struct X11Drag {
    Window source = 0;  // 0: none
    bool offersFiles = false, fetched = false;
    std::vector<std::string> files;  // the host paths of its list
    int x = 0, y = 0;                // its last position, in program pixels
    HostSurface asked = 0;           // USER was asked about this surface and has not answered
    HostSurface answered = 0;        // USER's answer is known for this surface
    bool accepted = false;
};

struct X11State {
    Display* display = nullptr;
    std::string displayName;
    int screen = 0;
    Window root = 0;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = 0;
    int scale = 1;  // each framebuffer pixel shows as scale x scale screen pixels
    X11PixelFormat format;
    bool startFinished = false;  // X11FinishStart has run
    bool shm = false;
    int shmCompletion = -1;  // the event type of a finished shared-memory put
    int render = -1;         // the server scales presents through RENDER: 1, 0 when not, -1 not asked yet
    XRenderPictFormat* renderFormat = nullptr;  // the window visual's, for RENDER
    int fixesEvent = -1;     // the event base of XFixes, -1 without it
    X11Atoms atoms{};
    GC gc = 0;
    Window utility = 0;  // never shown: owns the clipboard and receives transfers
    std::vector<std::unique_ptr<X11Surface>> surfaces;
    HostSurface nextId = 1;
    std::deque<HostEvent> events;
    Time lastTime = CurrentTime;  // the server time of the latest event, for requests that need one
    X11Clock clock;               // the server's time stamps on the host's clock
    unsigned altMask = Mod1Mask, numLockMask = Mod2Mask;
    unsigned altGrMask = 0;        // the modifier of ISO_Level3_Shift: AltGr, Windows' right Alt with left Ctrl
    XIM im = nullptr;              // the input method (a server's, or the local compose tables)
    bool imTried = false;          // opened, or tried, at the first key press
    unsigned composedKeycode = 0;  // the last key the input method took, for the character it gives back
    HostSurface grab = 0;
    HostSurface pointerSurface = 0;  // the surface of the latest pointer event
    Cursor arrow = 0, empty = 0, current = 0;
    std::map<std::string, Cursor> cursors;  // program cursors made so far, by their planes
    X11Clipboard clipboard;
    std::vector<X11OutgoingTransfer> outgoing;
    X11ScreenReader reader;
    X11Drag drag;
    HostRect lastExtents{4, 24, 4, 4};  // the frame that the window manager gave the last window
    bool extentsKnown = false;
};

X11State& X11();
X11Surface* X11Find(HostSurface id);
X11Surface* X11FindWindow(Window window);

// Traps X protocol errors around a few requests that may fail on some servers.
// A shared-memory image of the screen's format; nullptr when the server cannot attach it.
std::unique_ptr<X11ShmImage> X11MakeShmImage(int width, int height);

struct X11ErrorTrap {
    X11ErrorTrap();
    ~X11ErrorTrap();
    bool Failed();  // syncs, then says whether any request since the trap began failed
};

// The scale for this display, from MORVANE_SCALE or the desktop's Xft.dpi.
int X11ReadScale(Display* display);
// The program's point of a pointer at screen point (rootX, rootY), reported for surface s.
void X11ProgramPoint(X11Surface* s, int rootX, int rootY, int* x, int* y);

// The event loop's pieces.
void X11DispatchEvent(XEvent& event);
// Queues an event stamped with the time it is read at.
void X11Queue(const HostEvent& event);
// Queues input stamped with the server time it was made at, on the host's clock.
void X11QueueInput(HostEvent event, Time serverTime);
void X11ReadModifierMapping();
void X11FinishStart();
void X11KeyEvent(XEvent& event);
void X11SetUserTime(X11Surface& s, Time time);
void X11OpenInputMethodFor(Window pressed);  // at the first key press, pressed in that window
void X11CloseInputMethod();
void X11CreateInputContext(X11Surface& s);
// A window of ours destroyed by another program: the program ends, as on a lost display.
[[noreturn]] void X11WindowDestroyed();
unsigned X11Modifiers(unsigned state);
unsigned X11ButtonBits(unsigned state);
// Waits for input on the connection until the deadline (ms of TickCount); false: time is up.
bool X11WaitForInput(uint32_t deadline);
// Waits until an event matches or the deadline passes; other events are handled as usual.
using X11Match = bool (*)(const XEvent&);
bool X11WaitForEvent(X11Match match, uint32_t deadline, XEvent* out);
uint32_t X11After(int ms);  // the TickCount ms milliseconds from now

// Surfaces.
void X11SurfacePropertyChanged(X11Surface& s, Atom property);
void X11SurfaceConfigured(X11Surface& s, const XConfigureEvent& event);
// An exposure of the area, reported with the serial of the last request processed before it.
void X11RepaintExposed(X11Surface& s, const HostRect& area, unsigned long serial);
void X11ReleaseSurfaceImages(X11Surface& s);
void X11ReleaseUnscaled(X11Surface& s);  // the pixmap and pictures of a scaled surface, if any
void X11SharedPutDone(XEvent& event);

// The property's 32-bit items, or an empty list when it is missing or of another kind.
std::vector<long> X11ReadLongs(Window w, Atom property, Atom type);

// Files dragged from other programs (XDND): a surface is marked as a drop target when it is
// made; its messages go to X11DragMessage (false: not one of them).
void X11MarkDropTarget(X11Surface& s);
bool X11DragMessage(X11Surface& s, const XClientMessageEvent& message);
void X11AnswerDrop(HostSurface surface, bool accept);

// The clipboard's side of the event loop.
void X11AnswerSelectionRequest(const XSelectionRequestEvent& request);
void X11SelectionCleared(const XSelectionClearEvent& event);
void X11SelectionOwnerChanged(Window owner);
void X11ForeignPropertyChanged(const XPropertyEvent& event);
void X11InitClipboard();

// The driver's entries, one family per file.
void X11GetScreenSize(int* width, int* height);
bool X11ReadScreen(const HostRect& area, HostPixel* out);

HostSurface X11CreateSurface(const HostSurfaceDesc& desc);
void X11DestroySurface(HostSurface surface);
void X11SetTitle(HostSurface surface, const std::string& title);
void X11SetShowState(HostSurface surface, HostShowState state);
void X11MoveSurface(HostSurface surface, const HostRect& outer);
void X11RaiseSurface(HostSurface surface);
HostRect X11FrameExtents(HostSurface surface);
void X11GetFrameMetrics(HostFrameMetrics* metrics);
void X11AttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer);
void X11Present(HostSurface surface, const HostRect* rects, int count);

bool X11NextEvent(HostEvent* event, int timeoutMs);
uint32_t X11TickCount();
void X11Beep();
void X11GetPointer(int* x, int* y);
void X11WarpPointer(int x, int y);
bool X11GrabPointer(HostSurface surface);
void X11UngrabPointer();
// Lets a clipboard manager take a copy of what we own before the display closes.
bool X11HandOverClipboard();
void X11SetCursorImage(const HostCursor* cursor);
void X11RefreshPointer();
void X11InitCursors();
void X11FreeCursors();

void X11OfferImage(const HostImage& image);
void X11OfferText(const std::string& utf8);
void X11ClearClipboard();
bool X11HasImage();
bool X11FetchImage(HostImage* out, int maxPixels);
bool X11FetchText(std::string* utf8, size_t maxBytes);
