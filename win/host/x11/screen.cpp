// Reading the screen: the root window, clipped to the screen, one request per area.
//
// Under a scale N the program sees a screen of (width / N) x (height / N), and reading
// program point (x, y) reads screen pixel (x * N, y * N): the first of the point's block.
// The program's own windows therefore read back exactly their framebuffer's pixels (their
// client areas start at a block, or a block starts within their first screen pixels, see
// X11ProgramPosition), and other programs' windows are sampled one pixel in N each way.
#include "win/host/x11/x11_state.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

bool EnsureReader(int width, int height)
{
    X11State& x = X11();
    X11ScreenReader& r = x.reader;
    if (r.shm && r.width >= width && r.height >= height) return true;
    r.shm.reset();
    width = std::max({width, r.width, 64});
    height = std::max({height, r.height, 64});
    r.shm = X11MakeShmImage(width, height);
    if (!r.shm) return x.shm = false;  // reads go by XGetImage from now on
    r.width = width;
    r.height = height;
    return true;
}

// Reads the clipped area (inside the screen) into its rows of out, whose stride is outWidth.
bool ReadArea(const HostRect& c, HostPixel* out, int outWidth)
{
    X11State& x = X11();
    int w = c.right - c.left, h = c.bottom - c.top;
    if (x.shm && EnsureReader(w, h)) {
        XImage* image = x.reader.shm->image;
        int fullW = image->width, fullH = image->height;
        image->width = w;  // the read takes the image's size as the area's
        image->height = h;
        // A failed read answers with an error in place of the reply: the call then says false.
        Bool ok = XShmGetImage(x.display, x.root, image, c.left, c.top, AllPlanes);
        image->width = fullW;
        image->height = fullH;
        if (ok) {
            // The server packs the rows it sends for the area's width, not the image's.
            size_t stride = ((size_t)w * x.format.bitsPerPixel + 31) / 32 * 4;
            for (int y = 0; y < h; ++y)
                X11UnpackRow(x.format, image->data + (size_t)y * stride, w, out + (size_t)y * outWidth);
            return true;
        }
    }
    XImage* image = XGetImage(x.display, x.root, c.left, c.top, (unsigned)w, (unsigned)h, AllPlanes, ZPixmap);
    if (!image) return false;
    for (int y = 0; y < h; ++y)
        for (int col = 0; col < w; ++col)
            out[(size_t)y * outWidth + col] = X11UnpackPixel(x.format, (uint32_t)XGetPixel(image, col, y));
    XDestroyImage(image);
    return true;
}

// Reads the screen pixels of the program's area c (inside the program's screen), the first
// of each block.
bool ReadScaledArea(const HostRect& c, HostPixel* out, int outWidth)
{
    int n = X11().scale, w = c.right - c.left, h = c.bottom - c.top;
    std::vector<HostPixel> blocks((size_t)w * n * h * n);
    if (!ReadArea({c.left * n, c.top * n, c.right * n, c.bottom * n}, blocks.data(), w * n)) return false;
    for (int y = 0; y < h; ++y) {
        const HostPixel* row = &blocks[(size_t)y * n * w * n];
        for (int x = 0; x < w; ++x) out[(size_t)y * outWidth + x] = row[(size_t)x * n];
    }
    return true;
}

}  // namespace

void X11GetScreenSize(int* width, int* height)
{
    X11State& x = X11();
    *width = DisplayWidth(x.display, x.screen) / x.scale;
    *height = DisplayHeight(x.display, x.screen) / x.scale;
}

bool X11ReadScreen(const HostRect& area, HostPixel* out)
{
    int w = area.right - area.left, h = area.bottom - area.top;
    if (w <= 0 || h <= 0) return true;
    std::fill(out, out + (size_t)w * h, 0);
    int sw = 0, sh = 0;
    X11GetScreenSize(&sw, &sh);
    HostRect c{std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, sw), std::min(area.bottom, sh)};
    bool whole = c.left == area.left && c.top == area.top && c.right == area.right && c.bottom == area.bottom;
    if (c.left >= c.right || c.top >= c.bottom) return false;
    HostPixel* first = out + (size_t)(c.top - area.top) * w + (c.left - area.left);
    bool read = X11().scale == 1 ? ReadArea(c, first, w) : ReadScaledArea(c, first, w);
    return read && whole;
}
