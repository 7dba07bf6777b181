// The STATIC class: left, centred and right text (word-wrapped, '&' prefixes underlined
// unless SS_NOPREFIX; with SS_PATHELLIPSIS a path on one line, its middle folders shortened),
// icons (SS_ICON: the window text names the icon resource) and the plain rectangles and frames.
#include "win/user/user.h"
#include "win/user/ui_internal.h"
#include "win/user/window_internal.h"

#include <unordered_map>

namespace {

// Paints static controls and remembers, per window, the icon that an SS_ICON control shows. The
// low four bits of the style choose between icon, shape and text in Paint. An icon comes from the
// window text at WM_CREATE and WM_SETTEXT, or straight from STM_SETICON. Changes only invalidate
// the control, and drawing waits for WM_PAINT. The map holds bare handles: WM_DESTROY drops the
// entry without destroying the icon.
std::unordered_map<HWND, HICON>& Icons()
{
    static std::unordered_map<HWND, HICON> icons;
    return icons;
}

DWORD Kind(HWND control) { return static_cast<DWORD>(GetWindowLong(control, GWL_STYLE)) & 0x0F; }

void LoadIconFromText(HWND control)
{
    std::string name = WindowTextOf(control);
    Window* w = WindowFromHandle(control);
    HINSTANCE instance = w ? w->instance : nullptr;
    HICON icon = name.empty() ? nullptr : LoadIcon(instance, name.c_str());
    // A name the window's own module lacks is tried among the system's icons. If both fail, or the
    // text is empty, null is stored and replaces the earlier icon.
    if (!icon && !name.empty()) icon = LoadIcon(nullptr, name.c_str());
    Icons()[control] = icon;
}

// A path wider than the control keeps its drive and as many of its last components as fit,
// with "..." for the folders between ("Z:\...\Icons"): the folder one is in stays in view.
std::string FittedPath(HDC dc, const std::string& text, int width)
{
    auto fits = [&](const std::string& s) { return (int)LOWORD(GetTextExtent(dc, s.c_str(), (int)s.size())) <= width; };
    size_t root = text.find('\\');
    if (fits(text) || root == std::string::npos) return text;
    std::string head = text.substr(0, root + 1) + "...";
    size_t last = text.rfind('\\');
    // Cuts move from left to right, so the first tail that fits keeps the most folders. For
    // "Z:\A\B\Icons" it tries "Z:\...\B\Icons" and leaves the last component to the line below.
    for (size_t cut = text.find('\\', root + 1); cut != std::string::npos && cut < last; cut = text.find('\\', cut + 1))
        if (fits(head + text.substr(cut))) return head + text.substr(cut);
    // The last component is kept even if it is still too wide. A path with a single backslash,
    // such as "Z:\Icons", has no folders to leave out and stays whole.
    return last > root ? head + text.substr(last) : text;
}

void PaintText(HWND control, HDC dc, const RECT& r)
{
    static const UINT kAlign[] = {DT_LEFT | DT_WORDBREAK, DT_CENTER | DT_WORDBREAK, DT_RIGHT | DT_WORDBREAK};
    DWORD style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    DWORD kind = style & 0x0F;
    // The table is indexed by SS_LEFT, SS_CENTER and SS_RIGHT, which are 0 to 2; other kinds that
    // reach here get one left-aligned line.
    UINT format = kind <= SS_RIGHT ? kAlign[kind] : DT_LEFT | DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_PATHELLIPSIS) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    // Must precede FittedPath, which measures the text with the font selected in this DC.
    SelectObject(dc, (HGDIOBJ)ControlFont(control));
    FillColor(dc, r, GetSysColor(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, IsWindowEnabled(control) ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT));
    std::string text = WindowTextOf(control);
    if (style & SS_PATHELLIPSIS) text = FittedPath(dc, text, r.right - r.left);
    RECT place = r;
    DrawText(dc, text.c_str(), -1, &place, format);
}

void PaintShape(HDC dc, DWORD kind, const RECT& r)
{
    // Both groups of styles run in the order black, gray, white, so one table serves them:
    // SS_GRAYRECT and SS_GRAYFRAME both give index 1. The shades are system colors, not fixed
    // ones.
    COLORREF colors[] = {GetSysColor(COLOR_WINDOWFRAME), GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_WINDOW)};
    if (kind >= SS_BLACKRECT && kind <= SS_WHITERECT) FillColor(dc, r, colors[kind - SS_BLACKRECT]);
    if (kind >= SS_BLACKFRAME && kind <= SS_WHITEFRAME) FrameColor(dc, r, colors[kind - SS_BLACKFRAME]);
}

void Paint(HWND control)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(control, &ps);
    RECT r;
    GetClientRect(control, &r);
    DWORD kind = Kind(control);
    if (kind == SS_ICON) {
        FillColor(dc, r, GetSysColor(COLOR_WINDOW));
        if (HICON icon = Icons()[control]) DrawIcon(dc, 0, 0, icon);
    } else if (kind >= SS_BLACKRECT && kind <= SS_WHITEFRAME) {
        PaintShape(dc, kind, r);
    } else {
        PaintText(control, dc, r);
    }
    EndPaint(control, &ps);
}

}  // namespace

LRESULT CALLBACK StaticWndProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        if (Kind(control) == SS_ICON) LoadIconFromText(control);
        return 0;
    case WM_DESTROY:
        Icons().erase(control);
        ForgetControl(control);
        return 0;
    case WM_PAINT: Paint(control); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SETTEXT: {
        // The default handling stores the new text first, because LoadIconFromText reads the name
        // back from the window.
        LRESULT result = DefWindowProc(control, message, wParam, lParam);
        if (Kind(control) == SS_ICON) LoadIconFromText(control);
        InvalidateRect(control, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE: InvalidateRect(control, nullptr, FALSE); return 0;
    case WM_SETFONT:
        SetControlFont(control, (HFONT)wParam);
        if (LOWORD(lParam)) InvalidateRect(control, nullptr, FALSE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(ControlFont(control));
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Lets mouse input fall through to the window beneath, so a label or frame does not block it.
    case WM_NCHITTEST: return HTTRANSPARENT;
    case STM_GETICON: return reinterpret_cast<LRESULT>(Icons()[control]);
    case STM_SETICON: {
        // The previous icon goes back to the sender, which may still need to free it; the control
        // never does.
        HICON old = Icons()[control];
        Icons()[control] = (HICON)wParam;
        InvalidateRect(control, nullptr, FALSE);
        return reinterpret_cast<LRESULT>(old);
    }
    default: return DefWindowProc(control, message, wParam, lParam);
    }
}
