// The headless host's virtual screen: a known desktop picture with the shown surfaces over it.
#include "win/host/headless/headless_state.h"

#include <algorithm>

// The desktop's picture. The top-left 128 x 128 pixels are a 4 x 4 grid of 32 x 32 squares
// in the 16 standard colours of the palette, row by row (black, dark red, dark green, dark
// yellow, dark blue, dark magenta, dark cyan, light grey; dark grey, red, green, yellow, blue,
// magenta, cyan, white), so that a screen capture centred on a square takes one colour
// exactly. Everywhere else neighbouring pixels differ, so that a read off by one shows.
// clang-format off
static const HostPixel kStandardColours[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};
// clang-format on

static HostPixel KnownDesktopPixel(int x, int y)
{
    if (x >= 0 && y >= 0 && x < 128 && y < 128) return kStandardColours[(y / 32) * 4 + x / 32];
    return (HostPixel)(((x * 7) & 0xff) << 16 | ((y * 5) & 0xff) << 8 | ((x + y) & 0xff));
}

HostPixel HeadlessDesktopPixel(int x, int y)
{
    const HeadlessState& h = Headless();
    const HeadlessOptions& o = h.options;
    bool inside = x >= 0 && y >= 0 && x < o.screenWidth && y < o.screenHeight;
    if (inside && !h.desktop.empty()) return h.desktop[(size_t)y * o.screenWidth + x];
    return KnownDesktopPixel(x, y);
}

// The desktop as pixels of its own, made from the known picture the first time another
// program paints on it.
static std::vector<HostPixel>& PaintedDesktop()
{
    HeadlessState& h = Headless();
    const HeadlessOptions& o = h.options;
    if (h.desktop.empty()) {
        h.desktop.resize((size_t)o.screenWidth * o.screenHeight);
        for (int y = 0; y < o.screenHeight; ++y)
            for (int x = 0; x < o.screenWidth; ++x) h.desktop[(size_t)y * o.screenWidth + x] = KnownDesktopPixel(x, y);
    }
    return h.desktop;
}

void HeadlessFillDesktop(HostPixel colour)
{
    std::vector<HostPixel>& d = PaintedDesktop();
    std::fill(d.begin(), d.end(), colour & 0xffffff);
}

void HeadlessPaintDesktop(int x, int y, const HostImage& image)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() < (size_t)image.width * image.height) return;
    std::vector<HostPixel>& d = PaintedDesktop();
    const HeadlessOptions& o = Headless().options;
    // Clipped in 64-bit arithmetic: a picture placed far off the screen paints nothing.
    long long left = std::max<long long>(0, x), top = std::max<long long>(0, y);
    long long right = std::min<long long>(o.screenWidth, (long long)x + image.width);
    long long bottom = std::min<long long>(o.screenHeight, (long long)y + image.height);
    for (long long sy = top; sy < bottom; ++sy)
        for (long long sx = left; sx < right; ++sx)
            d[(size_t)(sy * o.screenWidth + sx)] = image.pixels[(size_t)((sy - y) * image.width + (sx - x))] & 0xffffff;
}

void HeadlessGetScreenSize(int* width, int* height)
{
    *width = Headless().options.screenWidth;
    *height = Headless().options.screenHeight;
}

static HostPixel ScreenPixel(int x, int y)
{
    const auto& surfaces = Headless().surfaces;
    for (auto s = surfaces.rbegin(); s != surfaces.rend(); ++s) {
        if (s->state == HostShowState::Hidden || s->state == HostShowState::Minimized || !s->framebuffer) continue;
        const HostRect& r = s->outer;
        if (x < r.left || y < r.top || x >= r.right || y >= r.bottom) continue;
        const HostFramebuffer& fb = *s->framebuffer;
        int fx = x - r.left, fy = y - r.top;
        size_t at = (size_t)fy * fb.width + fx;
        if (fx < fb.width && fy < fb.height && at < fb.pixels.size()) return fb.pixels[at];
    }
    return HeadlessDesktopPixel(x, y);
}

bool HeadlessReadScreen(const HostRect& area, HostPixel* out)
{
    const HeadlessOptions& o = Headless().options;
    bool all = true;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            bool inside = x >= 0 && y >= 0 && x < o.screenWidth && y < o.screenHeight;
            all = all && inside;
            *out++ = inside ? ScreenPixel(x, y) : 0;
        }
    return all;
}

bool HeadlessOnScreen(int x, int y)
{
    const HeadlessOptions& o = Headless().options;
    return x >= 0 && y >= 0 && x < o.screenWidth && y < o.screenHeight;
}

HostPixel HeadlessScreenPixel(int x, int y)
{
    HostPixel p = 0;
    HeadlessReadScreen({x, y, x + 1, y + 1}, &p);
    return p;
}

HostImage HeadlessScreenshot()
{
    const HeadlessOptions& o = Headless().options;
    HostImage image;
    image.width = o.screenWidth;
    image.height = o.screenHeight;
    image.pixels.resize((size_t)image.width * image.height);
    HeadlessReadScreen({0, 0, image.width, image.height}, image.pixels.data());
    return image;
}
