// Presenting framebuffers: only the damaged rectangles go to the server, through shared
// memory for large areas when the server can share ours, by XPutImage otherwise. Under a
// scale each pixel shows as a block of scale x scale screen pixels (nearest neighbour: the
// picture stays crisp): where RENDER can scale by exactly that much, the rectangles go out
// at the framebuffer's own size into a pixmap, and the server draws them onto the window in
// blocks; elsewhere they are widened here. A scale of 1 takes the direct path, untouched.
// A window's first present goes by XPutImage, straight from the framebuffer: a shared image
// costs a round trip and a second copy of the window's pixels, which a window shown once and
// left alone never needs. Exposures use a shared image that is there and never make one.
#include "win/host/x11/x11_state.h"

#include <poll.h>
#include <sys/ipc.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace {

int HostByteOrder()
{
    const uint16_t probe = 1;
    return *reinterpret_cast<const uint8_t*>(&probe) == 1 ? LSBFirst : MSBFirst;
}

int BytesPerPixel() { return X11().format.bitsPerPixel / 8; }

// The most widened pixels one XPutImage sends, where the host widens (the band stays between
// presents): bands of 64 KB took 2 ms longer over a whole window at scale 3 than these.
constexpr size_t kPutBandBytes = 256 * 1024;

// Shared memory the size of the framebuffer, made on first need; false when the server
// cannot attach it (a remote display), which turns shared memory off for the connection.
bool EnsureShm(X11Surface& s, const HostFramebuffer& fb)
{
    X11State& x = X11();
    int width = fb.width * x.scale, height = fb.height * x.scale;
    if (s.shm[0] && s.shm[0]->image->width == width && s.shm[0]->image->height == height) return true;
    X11ReleaseSurfaceImages(s);
    if (ImageByteOrder(x.display) != HostByteOrder()) return x.shm = false;
    s.shm[0] = X11MakeShmImage(width, height);
    return s.shm[0] ? true : (x.shm = false);
}

struct CompletionFor {
    Window window;
    ShmSeg segment;
};

Bool IsCompletion(Display*, XEvent* e, XPointer arg)
{
    auto* want = reinterpret_cast<CompletionFor*>(arg);
    auto* done = reinterpret_cast<XShmCompletionEvent*>(e);
    return e->type == X11().shmCompletion && done->drawable == want->window && done->shmseg == want->segment;
}

// Waits until the server has read the copy (it says so with a completion event), taking
// only that event from the queue; after a tenth of a second a round trip settles it.
void WaitUntilRead(X11Surface& s, int i)
{
    X11State& x = X11();
    CompletionFor want{s.window, s.shm[i]->info.shmseg};
    uint32_t deadline = X11TickCount() + 100;
    XEvent e;
    while (!XCheckIfEvent(x.display, &e, IsCompletion, reinterpret_cast<XPointer>(&want))) {
        int32_t left = (int32_t)(deadline - X11TickCount());
        pollfd fd{ConnectionNumber(x.display), POLLIN, 0};
        if (left <= 0 || poll(&fd, 1, left) <= 0) {
            XSync(x.display, False);
            break;
        }
    }
    s.shmBusy[i] = false;
}

// The rectangles of one present go through one image: they lie apart, so copying one in
// does not disturb the server reading another.
void PutShared(X11Surface& s, const HostFramebuffer& fb, const HostRect& r, int i)
{
    X11State& x = X11();
    XImage* image = s.shm[i]->image;
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y)
        X11PackRow(x.format, &fb.pixels[(size_t)y * fb.width + r.left], w,
            image->data + (size_t)y * image->bytes_per_line + (size_t)r.left * BytesPerPixel());
    XShmPutImage(x.display, s.window, x.gc, image, r.left, r.top, r.left, r.top, w, r.bottom - r.top, True);
    s.shmBusy[i] = true;
}

// The image this present copies into (-1 until its first shared put): one the server has
// read, the next in turn first. A second image, so that drawing need not wait for the
// server to read the last picture, is made only when the first is still being read: each
// costs a round trip and the framebuffer's size, and the start needs only one.
bool TakeSharedImage(X11Surface& s, const HostFramebuffer& fb, int* image)
{
    if (*image >= 0) return true;
    if (!EnsureShm(s, fb)) return false;
    X11State& x = X11();
    XEvent done;  // take the server's word on earlier puts, so that none piles up unread
    while ((s.shmBusy[0] || s.shmBusy[1]) && XCheckTypedEvent(x.display, x.shmCompletion, &done))
        X11SharedPutDone(done);
    int pick = -1;
    for (int i : {s.shmNext, 1 - s.shmNext})
        if (pick < 0 && s.shm[i] && !s.shmBusy[i]) pick = i;
    if (pick < 0 && !s.shm[1]) {
        s.shm[1] = X11MakeShmImage(fb.width * x.scale, fb.height * x.scale);
        if (!s.shm[1]) {
            X11ReleaseSurfaceImages(s);
            return x.shm = false;
        }
        pick = 1;
    }
    if (pick < 0) {
        pick = s.shmNext;
        WaitUntilRead(s, pick);
    }
    s.shmNext = 1 - pick;
    *image = pick;
    return true;
}

void PutPlain(X11Surface& s, const HostFramebuffer& fb, const HostRect& r, Drawable to)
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
    XPutImage(x.display, to, x.gc, image, r.left, r.top, r.left, r.top, r.right - r.left, r.bottom - r.top);
    image->data = nullptr;  // the pixels are the framebuffer's
    XDestroyImage(image);
}

// ---- under a scale ----

// RENDER's transforms are 16.16 fixed point: 1/scale is exact for the scales that are powers
// of two, and only then is every block drawn whole. The extension is asked about once.
bool ServerScales()
{
    X11State& x = X11();
    if (x.render < 0) {
        int event = 0, error = 0, major = 0, minor = 0;
        bool exact = (x.scale & (x.scale - 1)) == 0;
        bool there = exact && XRenderQueryExtension(x.display, &event, &error) &&
                     XRenderQueryVersion(x.display, &major, &minor) && (major > 0 || minor >= 6);
        x.renderFormat = there ? XRenderFindVisualFormat(x.display, x.visual) : nullptr;
        x.render = x.renderFormat ? 1 : 0;
    }
    return x.render > 0;
}

// The pixmap of the framebuffer's size and the pictures that scale it onto the window; false
// when the server cannot make them (it has no memory for the pixmap), and then the host
// widens the pixels itself from then on.
bool EnsureUnscaled(X11Surface& s, const HostFramebuffer& fb)
{
    if (s.unscaled && s.unscaledWidth == fb.width && s.unscaledHeight == fb.height) return true;
    X11State& x = X11();
    X11ReleaseUnscaled(s);
    X11ErrorTrap trap;
    s.unscaled = XCreatePixmap(x.display, s.window, (unsigned)fb.width, (unsigned)fb.height, (unsigned)x.depth);
    XRenderPictureAttributes none{};
    s.unscaledPicture = XRenderCreatePicture(x.display, s.unscaled, x.renderFormat, 0, &none);
    s.windowPicture = XRenderCreatePicture(x.display, s.window, x.renderFormat, 0, &none);
    XFixed unit = XDoubleToFixed(1), shrink = XDoubleToFixed(1.0 / x.scale);
    XTransform toSource = {{{shrink, 0, 0}, {0, shrink, 0}, {0, 0, unit}}};
    XRenderSetPictureTransform(x.display, s.unscaledPicture, &toSource);
    XRenderSetPictureFilter(x.display, s.unscaledPicture, FilterNearest, nullptr, 0);
    if (trap.Failed()) {
        X11ReleaseUnscaled(s);
        x.render = 0;
        return false;
    }
    s.unscaledWidth = fb.width;
    s.unscaledHeight = fb.height;
    return true;
}

// The area at its own size into the pixmap, then drawn onto the window in blocks.
void PutThroughServer(X11Surface& s, const HostFramebuffer& fb, const HostRect& r)
{
    X11State& x = X11();
    int n = x.scale;
    PutPlain(s, fb, r, s.unscaled);
    XRenderComposite(x.display, PictOpSrc, s.unscaledPicture, None, s.windowPicture, r.left * n, r.top * n, 0, 0,
        r.left * n, r.top * n, (unsigned)((r.right - r.left) * n), (unsigned)((r.bottom - r.top) * n));
}

// Writes the area's rows as blocks into pixels of the screen's format whose row at screen
// row 0 is at `to`, stride bytes apart, starting at screen column startX.
void WidenArea(X11Surface& s, const HostFramebuffer& fb, const HostRect& r, char* to, size_t stride, int startX)
{
    X11State& x = X11();
    int n = x.scale, w = r.right - r.left, bpp = BytesPerPixel();
    s.row.resize((size_t)w * bpp);
    for (int y = r.top; y < r.bottom; ++y) {
        X11PackRow(x.format, &fb.pixels[(size_t)y * fb.width + r.left], w, s.row.data());
        char* first = to + (size_t)(y - r.top) * n * stride + (size_t)startX * bpp;
        X11WidenRow(s.row.data(), w, bpp, n, first);
        for (int k = 1; k < n; ++k) std::memcpy(first + (size_t)k * stride, first, (size_t)w * n * bpp);
    }
}

// Through shared image i, or by XPutImage when i is negative: then in bands of rows, so
// that the widened copy stays small however large the area (widened, a whole window is its
// size times the scale squared).
void PutScaled(X11Surface& s, const HostFramebuffer& fb, const HostRect& r, int i)
{
    X11State& x = X11();
    int n = x.scale, left = r.left * n, top = r.top * n, w = (r.right - r.left) * n, h = (r.bottom - r.top) * n;
    if (i >= 0) {
        XImage* image = s.shm[i]->image;
        WidenArea(s, fb, r, image->data + (size_t)top * image->bytes_per_line, (size_t)image->bytes_per_line, left);
        XShmPutImage(x.display, s.window, x.gc, image, left, top, left, top, (unsigned)w, (unsigned)h, True);
        s.shmBusy[i] = true;
        return;
    }
    size_t stride = (size_t)w * BytesPerPixel();
    int band = std::max(1, (int)(kPutBandBytes / (stride * n)));  // framebuffer rows a band
    for (int y = r.top; y < r.bottom; y += band) {
        HostRect part{r.left, y, r.right, std::min(r.bottom, y + band)};
        int rows = (part.bottom - part.top) * n;
        s.converted.resize(stride * rows);
        WidenArea(s, fb, part, reinterpret_cast<char*>(s.converted.data()), stride, 0);
        XImage* image = XCreateImage(x.display, x.visual, x.depth, ZPixmap, 0,
            reinterpret_cast<char*>(s.converted.data()), (unsigned)w, (unsigned)rows, 32, (int)stride);
        if (!image) return;
        image->byte_order = HostByteOrder();
        XPutImage(x.display, s.window, x.gc, image, 0, 0, left, y * n, (unsigned)w, (unsigned)rows);
        image->data = nullptr;  // the pixels are the surface's
        XDestroyImage(image);
    }
}

// Shared memory for a large area, where the server shares ours: from the window's second
// present on, and for an exposure only when the image is already there.
bool Shares(const X11Surface& s, long pixels, bool exposure)
{
    return X11().shm && pixels >= kShmMinPixels && (exposure ? s.shm[0] != nullptr : s.presented);
}

bool PutArea(X11Surface& s, const HostRect& area, int* sharedImage, bool exposure)
{
    const HostFramebuffer* fb = s.framebuffer;
    if (!fb || fb->pixels.size() < (size_t)fb->width * fb->height) return false;
    HostRect r{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, fb->width),
        std::min(area.bottom, fb->height)};
    if (r.left >= r.right || r.top >= r.bottom) return false;
    long pixels = (long)(r.right - r.left) * (r.bottom - r.top);
    // Without memory for a converted copy the area is not shown this time: the next
    // present or exposure of it shows it.
    try {
        if (X11().scale > 1) {
            if (ServerScales() && EnsureUnscaled(s, *fb)) {
                PutThroughServer(s, *fb, r);
                return true;
            }
            pixels *= (long)X11().scale * X11().scale;
            bool shared = Shares(s, pixels, exposure) && TakeSharedImage(s, *fb, sharedImage);
            PutScaled(s, *fb, r, shared ? *sharedImage : -1);
            return true;
        }
        if (Shares(s, pixels, exposure) && TakeSharedImage(s, *fb, sharedImage))
            PutShared(s, *fb, r, *sharedImage);
        else
            PutPlain(s, *fb, r, s.window);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

void X11ReleaseUnscaled(X11Surface& s)
{
    X11State& x = X11();
    if (s.windowPicture) XRenderFreePicture(x.display, s.windowPicture);
    if (s.unscaledPicture) XRenderFreePicture(x.display, s.unscaledPicture);
    if (s.unscaled) XFreePixmap(x.display, s.unscaled);
    s.windowPicture = s.unscaledPicture = 0;
    s.unscaled = 0;
    s.unscaledWidth = s.unscaledHeight = 0;
}

void X11AttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer)
{
    if (X11Surface* s = X11Find(surface)) s->framebuffer = framebuffer;
}

void X11Present(HostSurface surface, const HostRect* rects, int count)
{
    X11Surface* s = X11Find(surface);
    if (!s || !s->framebuffer) return;
    int sharedImage = -1;
    const HostFramebuffer& fb = *s->framebuffer;
    for (int i = 0; i < count; ++i) {
        const HostRect& r = rects[i];
        unsigned long first = NextRequest(X11().display);
        bool whole = r.left <= 0 && r.top <= 0 && r.right >= fb.width && r.bottom >= fb.height;
        if (PutArea(*s, r, &sharedImage, false) && whole) s->wholeSince = first;
    }
    s->presented = true;
    XFlush(X11().display);
}

void X11RepaintExposed(X11Surface& s, const HostRect& area, unsigned long serial)
{
    // Exposed before a whole present that the server has drawn since: nothing to repaint.
    // (A present to a window not yet viewable draws nothing, and its exposure comes after.)
    if (serial < s.wholeSince) return;
    int sharedImage = -1;
    PutArea(s, area, &sharedImage, true);
}

void X11SharedPutDone(XEvent& event)
{
    auto& done = reinterpret_cast<XShmCompletionEvent&>(event);
    X11Surface* s = X11FindWindow(done.drawable);
    for (int i = 0; s && i < 2; ++i)
        if (s->shm[i] && s->shm[i]->info.shmseg == done.shmseg) s->shmBusy[i] = false;
}
