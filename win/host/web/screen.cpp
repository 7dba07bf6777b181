// The web host's screen: the desktop (a plain colour, or the user's picture over it), the
// icons of minimised windows, and the shown surfaces over them in stacking order, composed
// into one RGBA buffer that the page's canvas shows. Only damaged areas are composed again.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <algorithm>

namespace {

// Icons stand in a row of cells along the desktop's bottom, as wide and high as USER's icon
// spacing: the icon at the top of its cell, its title under it.
constexpr int kIconSize = 32, kIconCell = 64, kIconTop = 2, kTitleGap = 2;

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

// Where the title lies under a minimised surface's icon: centred, kept on the screen.
HostRect TitleRect(const WebSurface& s)
{
    HostRect icon = WebIconRect(s.id);
    const HostImage& t = s.iconTitle;
    if (Empty(icon) || t.width <= 0 || t.height <= 0) return {};
    int left = std::clamp((icon.left + icon.right - t.width) / 2, 0, std::max(0, Web().screenWidth - t.width));
    int top = icon.bottom + kTitleGap;
    return {left, top, left + t.width, top + t.height};
}

// An 0xAARRGGBB picture at a place on the screen, the desktop showing where alpha is 0.
void ComposePicture(const HostImage& picture, const HostRect& place, const HostRect& a)
{
    WebState& w = Web();
    HostRect r = Intersect(place, a);
    if (Empty(r) || picture.pixels.size() < (size_t)picture.width * picture.height) return;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t p = picture.pixels[(size_t)(y - place.top) * picture.width + (x - place.left)];
            if (p >> 24) w.screen[(size_t)y * w.screenWidth + x] = Rgba(p & 0xffffff);
        }
}

// A minimised window as Windows 3.1's desktop shows it: its icon, where the screen shows
// through it the desktop, and its title under it.
void ComposeIcon(const WebSurface& s, const HostRect& a)
{
    if (s.desc.icon.width == kIconSize && s.desc.icon.height == kIconSize) ComposePicture(s.desc.icon, WebIconRect(s.id), a);
    ComposePicture(s.iconTitle, TitleRect(s), a);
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
            // A title of more lines than the cell holds (the active window's whole title)
            // lifts its icon, so that both stay on the screen.
            int x = slot * kIconCell + (kIconCell - kIconSize) / 2, y = w.screenHeight - kIconCell + kIconTop;
            if (s.iconTitle.height > 0) y = std::min(y, w.screenHeight - s.iconTitle.height - kTitleGap - kIconSize);
            return {x, y, x + kIconSize, y + kIconSize};
        }
        ++slot;
    }
    return {};
}

HostRect WebIconArea(HostSurface id)
{
    const WebSurface* s = WebFind(id);
    HostRect icon = WebIconRect(id);
    HostRect title = s ? TitleRect(*s) : HostRect{};
    if (Empty(title)) return icon;
    return {std::min(icon.left, title.left), std::min(icon.top, title.top), std::max(icon.right, title.right),
        std::max(icon.bottom, title.bottom)};
}

// The title USER drew for a minimised surface's icon.
void WebSetIconTitle(HostSurface surface, const HostImage& title)
{
    WebSurface* s = WebFind(surface);
    if (!s) return;
    HostRect was = WebIconArea(surface);
    s->iconTitle = title;
    WebRecompose(was);
    WebRecompose(WebIconArea(surface));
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
