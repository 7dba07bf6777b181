// The title under a minimised window's icon, for a host that draws the desktop: the window's
// text in the icon title font (MS Sans Serif, 8 point), broken into centred lines no wider
// than the icon spacing. The active window's shows every line on the active caption's
// colour; another's only its first line, straight on the desktop, so that long titles of
// icons side by side do not run into each other below.
#include "win/user/core_state.h"

#include <algorithm>

namespace {

constexpr int kPadX = 2, kPadY = 1;  // around the text, inside the highlight
constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK | DT_NOPREFIX;

// The text's pixels as the highlight shows them; empty when the window has no title or GDI
// has no room for the drawing.
HostImage IconTitleImage(const std::string& text, bool active)
{
    HostImage image;
    if (text.empty()) return image;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    const int most = GetSystemMetrics(SM_CXICONSPACING) - 2 * kPadX;
    RECT measured{0, 0, most, 0};
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    if (dc) DrawText(dc, text.c_str(), -1, &measured, kFormat | DT_CALCRECT);
    TEXTMETRIC metrics{};
    if (dc) GetTextMetrics(dc, &metrics);
    int lines = active ? measured.bottom : std::min<int>(measured.bottom, metrics.tmHeight);
    int width = std::min<int>(measured.right, most) + 2 * kPadX, height = lines + 2 * kPadY;
    HBITMAP bitmap = dc && lines > 0 ? CreateCompatibleBitmap(nullptr, width, height) : nullptr;
    if (bitmap) {
        HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
        RECT all{0, 0, width, height}, place{kPadX, kPadY, width - kPadX, height - kPadY};
        FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(255, 255, 255));
        DrawText(dc, text.c_str(), -1, &place, kFormat);
        COLORREF ink = GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_WINDOWTEXT), paper = GetSysColor(COLOR_ACTIVECAPTION);
        auto argb = [](COLORREF c) { return 0xff000000u | GetRValue(c) << 16 | GetGValue(c) << 8 | GetBValue(c); };
        image.width = width;
        image.height = height;
        image.pixels.resize((size_t)width * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                bool lit = GetPixel(dc, x, y) == RGB(255, 255, 255);
                image.pixels[(size_t)y * width + x] = lit ? argb(ink) : active ? argb(paper) : 0;
            }
        SelectObject(dc, oldBitmap);
        DeleteObject(bitmap);
    }
    if (oldFont) SelectObject(dc, oldFont);
    if (font) DeleteObject(font);
    if (dc) DeleteDC(dc);
    return image;
}

}  // namespace

void UpdateIconTitle(Window* w)
{
    void (*tell)(HostSurface, const HostImage&) = Host().SetIconTitle;
    if (!tell || !w || !IsTopLevel(w) || !w->surface || !w->minimized) return;
    tell(w->surface, IconTitleImage(w->text, w->handle == User().active));
}
