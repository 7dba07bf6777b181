// The web host's screen: the desktop (a plain colour, or the user's picture over it), the
// icons of minimised windows, and the shown surfaces over them in stacking order, composed
// into one RGBA buffer that the page's canvas shows. Only damaged areas are composed again.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <algorithm>

namespace {

constexpr int kIconSize = 32, kIconCell = 36, kIconMargin = 8;

// 0x00RRGGBB as the canvas's RGBA bytes on a little-endian heap.
uint32_t Rgba(HostPixel p) { return 0xff000000u | (p & 0xff) << 16 | (p & 0xff00) | (p >> 16 & 0xff); }
HostPixel FromRgba(uint32_t v) { return (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff); }

HostRect Intersect(const HostRect& a, const HostRect& b)
{
    HostRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (r.right <= r.left || r.bottom <= r.top) return {};
    return r;
}

bool Empty(const HostRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// The colour, then the picture's part of the area over it, row by row.
void ComposeDesktop(const HostRect& a)
{
    WebState& w = Web();
    const HostImage& pic = w.desktopPicture;
    int px = (w.screenWidth - pic.width) / 2, py = (w.screenHeight - pic.height) / 2;
    HostRect shown = Intersect(a, {px, py, px + pic.width, py + pic.height});
    const uint32_t colour = Rgba(w.desktopColour);
    for (int y = a.top; y < a.bottom; ++y) {
        uint32_t* row = &w.screen[(size_t)y * w.screenWidth];
        std::fill(row + a.left, row + a.right, colour);
        if (y < shown.top || y >= shown.bottom) continue;
        const HostPixel* from = &pic.pixels[(size_t)(y - py) * pic.width + (shown.left - px)];
        for (int x = shown.left; x < shown.right; ++x) row[x] = Rgba(*from++);
    }
}

// A minimised window as Windows 3.1's desktop shows it: its icon, where the screen shows
// through it the desktop.
void ComposeIcon(const WebSurface& s, const HostRect& a)
{
    WebState& w = Web();
    HostRect r = Intersect(WebIconRect(s.id), a);
    const HostImage& icon = s.desc.icon;
    if (Empty(r) || icon.width != kIconSize || icon.height != kIconSize) return;
    HostRect whole = WebIconRect(s.id);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = icon.pixels[(size_t)(y - whole.top) * kIconSize + (x - whole.left)];
            if (p >> 24) w.screen[(size_t)y * w.screenWidth + x] = Rgba(p & 0xffffff);
        }
}

void ComposeSurface(const WebSurface& s, const HostRect& a)
{
    if (s.state == HostShowState::Hidden || s.state == HostShowState::Minimized || !s.framebuffer) return;
    const HostFramebuffer& fb = *s.framebuffer;
    HostRect shown{s.outer.left, s.outer.top, s.outer.left + fb.width, s.outer.top + fb.height};
    HostRect r = Intersect(Intersect(shown, s.outer), a);
    if (Empty(r) || fb.pixels.size() < (size_t)fb.width * fb.height) return;
    WebState& w = Web();
    for (int y = r.top; y < r.bottom; ++y) {
        const HostPixel* from = &fb.pixels[(size_t)(y - s.outer.top) * fb.width + (r.left - s.outer.left)];
        uint32_t* to = &w.screen[(size_t)y * w.screenWidth + r.left];
        for (int x = r.left; x < r.right; ++x) *to++ = Rgba(*from++);
    }
}

}  // namespace

EM_JS(void, WebShowScreen, (const uint32_t* pixels, int width, int height, int left, int top, int right, int bottom), {
    Module.web.show(pixels, width, height, left, top, right, bottom);
});

EM_JS(void, WebPresented, (), { Module.web.presented(); });

HostRect WebIconRect(HostSurface id)
{
    const WebState& w = Web();
    int slot = 0;
    for (const WebSurface& s : w.surfaces) {
        if (s.state != HostShowState::Minimized) continue;
        if (s.id == id) {
            int x = kIconMargin + slot * kIconCell, y = w.screenHeight - kIconMargin - kIconCell;
            return {x + 2, y + 2, x + 2 + kIconSize, y + 2 + kIconSize};
        }
        ++slot;
    }
    return {};
}

void WebRecompose(const HostRect& area)
{
    WebState& w = Web();
    HostRect a = Intersect(area, {0, 0, w.screenWidth, w.screenHeight});
    if (Empty(a)) return;
    ComposeDesktop(a);
    for (const WebSurface& s : w.surfaces)
        if (s.state == HostShowState::Minimized) ComposeIcon(s, a);
    for (const WebSurface& s : w.surfaces) ComposeSurface(s, a);
    WebShowScreen(w.screen.data(), w.screenWidth, w.screenHeight, a.left, a.top, a.right, a.bottom);
}

void WebRecomposeAll() { WebRecompose({0, 0, Web().screenWidth, Web().screenHeight}); }

void WebResizeScreen(int width, int height)
{
    WebState& w = Web();
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width == w.screenWidth && height == w.screenHeight && !w.screen.empty()) return;
    w.screenWidth = width;
    w.screenHeight = height;
    w.screen.assign((size_t)width * height, 0);
    WebRecomposeAll();
}

void WebGetScreenSize(int* width, int* height)
{
    *width = Web().screenWidth;
    *height = Web().screenHeight;
}

bool WebReadScreen(const HostRect& area, HostPixel* out)
{
    const WebState& w = Web();
    bool all = true;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            bool inside = x >= 0 && y >= 0 && x < w.screenWidth && y < w.screenHeight;
            all = all && inside;
            *out++ = inside ? FromRgba(w.screen[(size_t)y * w.screenWidth + x]) : 0;
        }
    return all;
}

void WebPresent(HostSurface surface, const HostRect* rects, int count)
{
    const WebSurface* s = WebFind(surface);
    if (!s) return;
    for (int i = 0; i < count; ++i)
        WebRecompose({s->outer.left + rects[i].left, s->outer.top + rects[i].top, s->outer.left + rects[i].right,
            s->outer.top + rects[i].bottom});
    if (count > 0) WebPresented();
}

// The desktop's picture, chosen by the user on the page (the page decodes it).
extern "C" EMSCRIPTEN_KEEPALIVE void WebSetDesktop(HostPixel colour, const uint32_t* rgba, int width, int height)
{
    WebState& w = Web();
    w.desktopColour = colour & 0xffffff;
    w.desktopPicture = {};
    if (rgba && width > 0 && height > 0) {
        w.desktopPicture.width = width;
        w.desktopPicture.height = height;
        w.desktopPicture.pixels.resize((size_t)width * height);
        for (size_t i = 0; i < w.desktopPicture.pixels.size(); ++i) w.desktopPicture.pixels[i] = FromRgba(rgba[i]);
    }
    WebRecomposeAll();
}
