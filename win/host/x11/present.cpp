// Presenting framebuffers: only the damaged rectangles go to the server, through shared
// memory for large areas when the server can share ours, by XPutImage otherwise.
#include "win/host/x11/x11_state.h"

#include <sys/ipc.h>

#include <algorithm>

namespace {

int HostByteOrder()
{
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

int BytesPerPixel() { return X11().format.bitsPerPixel / 8; }

// Shared memory the size of the framebuffer, made on first need; false when the server
// cannot attach it (a remote display), which turns shared memory off for the connection.
bool EnsureShm(X11Surface& s, const HostFramebuffer& fb)
{
    X11State& x = X11();
    if (s.shm && s.shm->image->width == fb.width && s.shm->image->height == fb.height) return true;
    X11ReleaseSurfaceImages(s);
    if (ImageByteOrder(x.display) != HostByteOrder()) return x.shm = false;
    auto shm = std::make_unique<X11ShmImage>();
    shm->image = XShmCreateImage(x.display, x.visual, x.depth, ZPixmap, nullptr, &shm->info, fb.width, fb.height);
    if (!shm->image) return x.shm = false;
    shm->info.shmid = shmget(IPC_PRIVATE, (size_t)shm->image->bytes_per_line * fb.height, IPC_CREAT | 0600);
    if (shm->info.shmid < 0) return x.shm = false;
    void* address = shmat(shm->info.shmid, nullptr, 0);
    shmctl(shm->info.shmid, IPC_RMID, nullptr);  // freed by the system once both sides let go
    if (address == (void*)-1) return x.shm = false;
    shm->info.shmaddr = shm->image->data = static_cast<char*>(address);
    shm->info.readOnly = False;
    X11ErrorTrap trap;
    XShmAttach(x.display, &shm->info);
    if (trap.Failed()) return x.shm = false;
    shm->attached = true;
    s.shm = std::move(shm);
    return true;
}

void PutShared(X11Surface& s, const HostFramebuffer& fb, const HostRect& r)
{
    X11State& x = X11();
    if (s.shmPending > 0) {  // the server may still be reading the last put: let it finish
        XSync(x.display, False);
        s.shmPending = 0;
    }
    XImage* image = s.shm->image;
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y)
        X11PackRow(x.format, &fb.pixels[(size_t)y * fb.width + r.left], w,
                   image->data + (size_t)y * image->bytes_per_line + (size_t)r.left * BytesPerPixel());
    XShmPutImage(x.display, s.window, x.gc, image, r.left, r.top, r.left, r.top, w, r.bottom - r.top, False);
    ++s.shmPending;
}

void PutPlain(X11Surface& s, const HostFramebuffer& fb, const HostRect& r)
{
    X11State& x = X11();
    char* data;
    int stride = fb.width * BytesPerPixel();
    if (X11IsNativeFormat(x.format)) {
        data = reinterpret_cast<char*>(const_cast<HostPixel*>(fb.pixels.data()));
    } else {
        s.converted.resize((size_t)stride * fb.height);
        for (int y = r.top; y < r.bottom; ++y)
            X11PackRow(x.format, &fb.pixels[(size_t)y * fb.width + r.left], r.right - r.left,
                       &s.converted[(size_t)y * stride + (size_t)r.left * BytesPerPixel()]);
        data = reinterpret_cast<char*>(s.converted.data());
    }
    XImage* image = XCreateImage(x.display, x.visual, x.depth, ZPixmap, 0, data, fb.width, fb.height, 32, stride);
    if (!image) return;
    image->byte_order = HostByteOrder();  // Xlib swaps for a server of the other order
    XPutImage(x.display, s.window, x.gc, image, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top);
    image->data = nullptr;  // the pixels are the framebuffer's
    XDestroyImage(image);
}

void PutArea(X11Surface& s, const HostRect& area)
{
    const HostFramebuffer* fb = s.framebuffer;
    if (!fb || fb->pixels.size() < (size_t)fb->width * fb->height) return;
    HostRect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, fb->width),
               std::min(area.bottom, fb->height)};
    if (r.left >= r.right || r.top >= r.bottom) return;
    long pixels = (long)(r.right - r.left) * (r.bottom - r.top);
    if (X11().shm && pixels >= kShmMinPixels && EnsureShm(s, *fb))
        PutShared(s, *fb, r);
    else
        PutPlain(s, *fb, r);
}

}  // namespace

void X11AttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer)
{
    if (X11Surface* s = X11Find(surface)) s->framebuffer = framebuffer;
}

void X11Present(HostSurface surface, const HostRect* rects, int count)
{
    X11Surface* s = X11Find(surface);
    if (!s || !s->framebuffer) return;
    for (int i = 0; i < count; ++i) PutArea(*s, rects[i]);
    XFlush(X11().display);
}

void X11RepaintExposed(X11Surface& s, const HostRect& area) { PutArea(s, area); }
