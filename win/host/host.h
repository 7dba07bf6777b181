// The one boundary between the Windows services and the outside world: a table of plain
// functions, as a display driver is one. USER and GDI compute everything they can above it;
// a host only shows framebuffers, reports input and the window manager's word, reads the
// screen, sets the pointer and its image, and carries the clipboard.
//
// Pixels everywhere on this boundary are 0x00RRGGBB, rows top-down, stride = width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using HostPixel = uint32_t;

struct HostRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// A window's pixels as USER keeps them: what the host does not decorate itself (see
// FrameExtents). The host may read an attached framebuffer at any time, to repaint an
// exposure without involving the program.
struct HostFramebuffer {
    int width = 0, height = 0;
    std::vector<HostPixel> pixels;
};

struct HostImage {
    int width = 0, height = 0;
    std::vector<HostPixel> pixels;
};

// A monochrome cursor as Windows defines one: per pixel, AND 1 XOR 0 keeps the screen,
// AND 0 XOR 0 is black, AND 0 XOR 1 is white, AND 1 XOR 1 inverts the screen. Rows are
// top-down, one byte per pixel (0 or 1) for simplicity at this boundary.
struct HostCursor {
    int width = 32, height = 32, hotX = 0, hotY = 0;
    std::vector<uint8_t> andMask, xorMask;
};

using HostSurface = uint32_t;  // 0 is no surface

// The sizes of the window frames this host shows (GetSystemMetrics reports them).
struct HostFrameMetrics {
    int border = 1, frame = 4, caption = 20, menu = 18;
};

enum class HostSurfaceKind { Main, Dialog, Popup };  // Popup: menus, no decoration
enum class HostShowState { Hidden, Normal, Minimized, Maximized };

struct HostSurfaceDesc {
    HostSurfaceKind kind = HostSurfaceKind::Main;
    HostSurface owner = 0;            // dialogs and message boxes are transient for it
    HostRect outer;                   // the whole window on the screen, frame included
    std::string title;                // UTF-8
    int minWidth = 0, minHeight = 0;  // outer size limits from WM_GETMINMAXINFO; 0: none
    int maxWidth = 0, maxHeight = 0;
    bool resizable = true;
    bool placed = true;  // the program chose its position (false: created at the default one)
    bool modal = false;  // a modal dialog or message box: its owner takes no input meanwhile
    // The program's icon for the window manager's task bar and switcher: 0xAARRGGBB here
    // (alpha 0 where the screen shows through, 255 elsewhere); empty when there is none.
    HostImage icon;
};

enum class HostEventType {
    None,
    MouseMove,     // x, y
    ButtonDown,    // x, y, button
    ButtonUp,      // x, y, button
    KeyDown,       // vk, ch (the character it types, a Unicode code point; 0 if none), repeat
    KeyUp,         // vk
    Close,         // the window manager's close request
    Configured,    // the window manager moved or sized a surface: rect is the new outer rect
    StateChanged,  // minimised, maximised or restored by the window manager: state
    SystemMenu,    // a click on a minimised surface's icon, on a desktop the host draws: rect is the icon
    Activated,     // the surface got the input focus
    Deactivated,
    ClipboardChanged,
    DragOver,      // another program drags files over a surface: x, y, files; answered with AnswerDrop
    Drop,          // they are dropped there (after an accepting answer): x, y, files
    Quit,          // the host ends the session (display lost, script finished)
    EndSession,    // asked from outside to end the session, as a session manager asks (SIGTERM)
    FontsChanged,  // a face the host lacked (see WantFonts) is now in place: text is drawn again
};

enum HostModifier : unsigned { HostShift = 1, HostControl = 2, HostAlt = 4 };
enum HostButton : int { HostLeft = 1, HostMiddle = 2, HostRight = 3 };

struct HostEvent {
    HostEventType type = HostEventType::None;
    HostSurface surface = 0;
    int x = 0, y = 0;  // the pointer on the screen
    int button = 0;
    unsigned vk = 0, ch = 0, repeat = 1;
    unsigned modifiers = 0;  // HostModifier bits, also for mouse events
    unsigned buttons = 0;    // buttons held after the event: bit (button - 1)
    uint32_t time = 0;       // milliseconds on the host's clock: when input was made, not read
    HostRect rect;
    HostShowState state = HostShowState::Normal;
    std::vector<std::string> files;  // DragOver, Drop: the files' host paths, in order
};

struct HostDriver {
    const char* name;

    // The screen.
    void (*GetScreenSize)(int* width, int* height);
    // Reads an area of the screen into out (area's width × height pixels); pixels beyond the
    // screen's edges are unreadable: they are set to 0 and the call returns false.
    bool (*ReadScreen)(const HostRect& area, HostPixel* out);

    // Top-level surfaces.
    HostSurface (*CreateSurface)(const HostSurfaceDesc& desc);
    void (*DestroySurface)(HostSurface surface);
    void (*SetTitle)(HostSurface surface, const std::string& title);
    void (*SetShowState)(HostSurface surface, HostShowState state);
    void (*MoveSurface)(HostSurface surface, const HostRect& outer);
    void (*RaiseSurface)(HostSurface surface);
    // The parts of the outer rect that the host draws itself (a window manager's frame);
    // USER draws whatever lies inside them. A host that decorates nothing returns zeros.
    HostRect (*FrameExtents)(HostSurface surface);
    void (*GetFrameMetrics)(HostFrameMetrics* metrics);
    void (*AttachFramebuffer)(HostSurface surface, const HostFramebuffer* framebuffer);
    void (*Present)(HostSurface surface, const HostRect* rects, int count);

    // Input. Waits at most timeoutMs (negative: without limit); false when nothing came.
    bool (*NextEvent)(HostEvent* event, int timeoutMs);
    uint32_t (*TickCount)();

    // The pointer.
    void (*GetPointer)(int* x, int* y);
    void (*WarpPointer)(int x, int y);
    bool (*GrabPointer)(HostSurface surface);  // every move goes to surface, wherever it is
    void (*UngrabPointer)();
    void (*SetCursorImage)(const HostCursor* cursor);  // nullptr: no visible cursor
    void (*RefreshPointer)();

    // The clipboard.
    void (*OfferImage)(const HostImage& image);
    void (*OfferText)(const std::string& utf8);
    void (*ClearClipboard)();
    bool (*HasImage)();
    bool (*FetchImage)(HostImage* out, int maxPixels);  // false: none, refused or too big
    bool (*FetchText)(std::string* utf8, size_t maxBytes);

    // Sounds the display's bell (a host without one may leave this null).
    void (*Beep)();

    // Whether the surface takes the files of the DragOver just reported (a host whose
    // surfaces take no drops may leave this null).
    void (*AnswerDrop)(HostSurface surface, bool accept);

    // Where the caret of the text field that has the keyboard focus lies, in the surface's
    // framebuffer pixels; surface 0 when no text field has the focus. A host whose input
    // method shows what it composes puts that beside the caret, and one with an on-screen
    // keyboard raises it only while a field has the focus (a host that needs neither may
    // leave this null).
    void (*SetTextCaret)(HostSurface surface, const HostRect& caret);

    // The title a host that draws the desktop shows centred under a minimised surface's icon,
    // drawn by USER as the window's state asks: 0xAARRGGBB, alpha 0 where the desktop shows
    // through; empty when there is none. Given when the surface is minimised and whenever its
    // title or its activation changes while it is (a host that draws no icons may leave this
    // null).
    void (*SetIconTitle)(HostSurface surface, const HostImage& title);
    // Text wanted the supplement's face (GNU Unifont, for characters the bitmap faces lack)
    // and its files are not there. A host that can fetch them starts that (once) and sends
    // FontsChanged when they are in place; null where the faces are installed.
    void (*WantFonts)();
};

// Ours, for the end of a session asked from outside the display (a signal): safe to call
// in a signal handler. The hosts' NextEvent reports it as one EndSession event, and a host
// that waits on descriptors wakes on HostWakeDescriptor, readable once it was asked.
void HostAskToEndSession();
bool HostTakeEndSession(bool take = true);  // take false: only look
int HostWakeDescriptor();
// What must run before a host ends the process without returning (the display gone): set
// once by the services (the recovery file); HostLastWords runs it.
void HostSetLastWords(void (*write)());
void HostLastWords();

// The host that runs this process; set once at start before any service is used.
const HostDriver& Host();
void SetHost(const HostDriver* driver);
bool HasHost();
