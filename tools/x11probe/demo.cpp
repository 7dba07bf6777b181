// The probe's window: a known picture in four quadrants, every host event logged as a line
// on standard output, and keys that exercise the host:
//   d a dialog owned by the window   p a popup (as menus are)
//   c copy a 32 × 32 picture   v paste (and show it at the top left)   t copy a text
//   g grab the pointer and sample the 32 × 32 screen area around it at every move, until a
//     button is released     x a program cursor   n no cursor   m maximise   i minimise
// The window ends on the window manager's close request.
// Arguments: [TITLE [LEFT TOP]], the outer rectangle being 400 × 350.
#include "tools/x11probe/probe.h"
#include "win/host/x11/x11.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr HostPixel kQuadrants[4] = {0xff0000, 0x00ff00, 0x0000ff, 0x808080};

struct Demo {
    const HostDriver* host = nullptr;
    HostSurface surface = 0, dialog = 0, popup = 0;
    HostFramebuffer fb, dialogFb, popupFb;
    bool grabbed = false;
    HostCursor cursor;
};

HostImage CopyPicture()
{
    // Quadrants of the 16 colours a 16-colour icon uses, so a paste can check every pixel.
    HostImage image{32, 32, std::vector<HostPixel>(32 * 32)};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            image.pixels[y * 32 + x] = kQuadrants[(y / 16) * 2 + x / 16] ^ (x == y ? 0xffffff : 0);
    return image;
}

void Paint(Demo& d)
{
    for (int y = 0; y < d.fb.height; ++y)
        for (int x = 0; x < d.fb.width; ++x)
            d.fb.pixels[(size_t)y * d.fb.width + x] = kQuadrants[(y * 2 / d.fb.height) * 2 + x * 2 / d.fb.width];
    HostRect all{0, 0, d.fb.width, d.fb.height};
    d.host->Present(d.surface, &all, 1);
}

void Resize(Demo& d, const HostRect& outer)
{
    HostRect e = d.host->FrameExtents(d.surface);
    d.fb.width = outer.right - outer.left - e.left - e.right;
    d.fb.height = outer.bottom - outer.top - e.top - e.bottom;
    d.fb.pixels.assign((size_t)d.fb.width * d.fb.height, 0);
    d.host->AttachFramebuffer(d.surface, &d.fb);
    std::printf("configured %d %d %d %d extents %d %d %d %d client %dx%d\n", outer.left, outer.top, outer.right,
        outer.bottom, e.left, e.top, e.right, e.bottom, d.fb.width, d.fb.height);
    Paint(d);
}

void Paste(Demo& d)
{
    HostImage image;
    if (!d.host->FetchImage(&image, 1 << 22)) {
        std::printf("paste none\n");
        return;
    }
    unsigned long sum = 0;
    for (HostPixel p : image.pixels) sum = sum * 31 + p;
    std::printf("paste %dx%d first %06x sum %lu\n", image.width, image.height, image.pixels[0], sum);
    for (int y = 0; y < image.height && y < d.fb.height; ++y)
        for (int x = 0; x < image.width && x < d.fb.width; ++x)
            d.fb.pixels[(size_t)y * d.fb.width + x] = image.pixels[(size_t)y * image.width + x];
    HostRect r{0, 0, image.width, image.height};
    d.host->Present(d.surface, &r, 1);
}

void Sample(Demo& d, int x, int y)
{
    HostPixel area[32 * 32];
    bool whole = d.host->ReadScreen({x - 16, y - 16, x + 16, y + 16}, area);
    std::printf("sample %d %d %06x %s\n", x, y, area[16 * 32 + 16], whole ? "whole" : "clipped");
}

void MakeCursor(Demo& d)
{
    // A box outline that inverts, a black centre dot and a white corner: all three kinds.
    d.cursor = HostCursor{};
    d.cursor.hotX = d.cursor.hotY = 16;
    d.cursor.andMask.assign(32 * 32, 1);
    d.cursor.xorMask.assign(32 * 32, 0);
    for (int i = 0; i < 32; ++i)
        for (int k : {i, 31 * 32 + i, i * 32, i * 32 + 31}) d.cursor.xorMask[k] = 1;  // and 1 xor 1: invert
    d.cursor.andMask[16 * 32 + 16] = 0;                                               // black
    d.cursor.andMask[5 * 32 + 5] = 0, d.cursor.xorMask[5 * 32 + 5] = 1;               // white
}

// A fixed-size dialog owned by the window at (200, 200), or a menu-like popup at (150, 300).
void OpenSurface(Demo& d, HostSurfaceKind kind)
{
    bool dialog = kind == HostSurfaceKind::Dialog;
    HostSurface& s = dialog ? d.dialog : d.popup;
    HostFramebuffer& fb = dialog ? d.dialogFb : d.popupFb;
    if (s) return;
    HostSurfaceDesc desc;
    desc.kind = kind;
    desc.owner = d.surface;
    desc.outer = dialog ? HostRect{200, 200, 400, 320} : HostRect{150, 300, 250, 380};
    desc.title = dialog ? "Probe dialog" : "";
    desc.resizable = false;
    s = d.host->CreateSurface(desc);
    HostRect e = d.host->FrameExtents(s);
    fb.width = desc.outer.right - desc.outer.left - e.left - e.right;
    fb.height = desc.outer.bottom - desc.outer.top - e.top - e.bottom;
    fb.pixels.assign((size_t)fb.width * fb.height, dialog ? 0xffff00 : 0x00ffff);
    d.host->AttachFramebuffer(s, &fb);
    d.host->SetShowState(s, HostShowState::Normal);
    HostRect all{0, 0, fb.width, fb.height};
    d.host->Present(s, &all, 1);
    std::printf("opened %s extents %d %d %d %d\n", dialog ? "dialog" : "popup", e.left, e.top, e.right, e.bottom);
}

void Key(Demo& d, const HostEvent& e)
{
    switch (e.ch) {
    case 'c':
        d.host->OfferImage(CopyPicture());
        std::printf("copied\n");
        break;
    case 't':
        d.host->OfferText("Morvane probe \xc3\xa9t\xc3\xa9");
        std::printf("copied text\n");
        break;
    case 'v': Paste(d); break;
    case 'g':
        d.grabbed = d.host->GrabPointer(d.surface);
        std::printf("grab %d\n", d.grabbed ? 1 : 0);
        break;
    case 'x':
        MakeCursor(d);
        d.host->SetCursorImage(&d.cursor);
        std::printf("cursor set\n");
        break;
    case 'n':
        d.host->SetCursorImage(nullptr);
        std::printf("cursor none\n");
        break;
    case 'm': d.host->SetShowState(d.surface, HostShowState::Maximized); break;
    case 'i': d.host->SetShowState(d.surface, HostShowState::Minimized); break;
    case 'd': OpenSurface(d, HostSurfaceKind::Dialog); break;
    case 'p': OpenSurface(d, HostSurfaceKind::Popup); break;
    }
}

const char* const kTypeNames[] = {"none", "move", "down", "up", "keydown", "keyup", "close", "configured", "state",
    "activated", "deactivated", "clipboard", "quit"};
const char* const kStateNames[] = {"hidden", "normal", "minimized", "maximized"};

void Log(const HostEvent& e)
{
    std::printf("event %s x %d y %d button %d time %u vk %02x ch %02x mods %u buttons %u state %s\n",
        kTypeNames[(int)e.type], e.x, e.y, e.button, (unsigned)e.time, e.vk, e.ch, e.modifiers, e.buttons,
        kStateNames[(int)e.state]);
}

}  // namespace

int ProbeDemo(int argc, char** argv)
{
    std::string error;
    Demo d;
    d.host = X11Start(nullptr, &error);
    if (!d.host) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    HostSurfaceDesc desc;
    int left = argc > 2 ? std::atoi(argv[1]) : 100, top = argc > 2 ? std::atoi(argv[2]) : 100;
    desc.outer = {left, top, left + 400, top + 350};
    desc.title = argc > 0 ? argv[0] : "Morvane probe";
    desc.minWidth = 200;
    desc.minHeight = 150;
    d.surface = d.host->CreateSurface(desc);
    Resize(d, desc.outer);
    d.host->SetShowState(d.surface, HostShowState::Normal);
    std::printf("ready shm %d\n", X11UsesSharedMemory() ? 1 : 0);
    std::fflush(stdout);
    for (;;) {
        HostEvent e;
        if (!d.host->NextEvent(&e, -1)) continue;
        if (e.type != HostEventType::MouseMove || !d.grabbed) Log(e);
        if (e.type == HostEventType::Close) break;
        if (e.type == HostEventType::Configured && e.surface == d.surface) Resize(d, e.rect);
        if (e.type == HostEventType::KeyDown) Key(d, e);
        if (e.type == HostEventType::MouseMove && d.grabbed) Sample(d, e.x, e.y);
        if (e.type == HostEventType::ButtonUp && d.grabbed) {
            d.host->UngrabPointer();
            d.grabbed = false;
            std::printf("ungrab\n");
        }
        std::fflush(stdout);
    }
    std::printf("closing\n");
    X11Stop();
    return 0;
}
