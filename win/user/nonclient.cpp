// The non-client area: its layout (where the frame, the caption and its boxes, the menu bar
// and the client area lie in a window of a given size and style, shared by the hit test, the
// painting and AdjustWindowRect), and its painting as Windows 3.1 draws it: the sizing frame
// with its corner marks, the caption in the active or inactive colours with the system-menu
// box and the minimise and maximise buttons, the place of the menu bar, and the border of
// WS_BORDER children. Parts that the host draws itself (a window manager's frame) fall
// outside the framebuffer and are clipped away.
#include "win/user/core_state.h"

#include <algorithm>

// ---- The non-client layout --------------------------------------------------------------------

static bool HasCaption(const Window* w) { return (w->style & WS_CAPTION) == WS_CAPTION; }

// The first matching style decides the width. WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so
// a plain captioned window fails the WS_DLGFRAME test, which wants WS_BORDER absent, and gets the
// thin SM_CXBORDER frame; with WS_EX_DLGMODALFRAME it gets the dialog width instead.
int FrameWidth(const Window* w)
{
    if (w->style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
    if ((w->exStyle & WS_EX_DLGMODALFRAME) || ((w->style & WS_DLGFRAME) && !(w->style & WS_BORDER)))
        return GetSystemMetrics(SM_CXDLGFRAME);
    if (w->style & WS_BORDER) return GetSystemMetrics(SM_CXBORDER);
    return 0;
}

// A window manager's frame: it draws the frame and the caption in its extents; the menu
// bar and the client area share what is inside them.
static NonClientLayout LayoutInsideHostFrame(const Window* w, int width, int height)
{
    NonClientLayout l;
    const RECT& e = w->extents;
    int top = e.top;
    if (w->menu) {
        // A window narrower than the host's two side extents would give a negative width here, so
        // the menu is measured for at least 0.
        int mh = MenuBarHeight(w->handle, std::max(0, width - (int)e.left - (int)e.right));
        l.menuBar = {e.left, top, width - e.right, top + mh};
        top += mh;
    }
    // The right and bottom edges are held at or beyond the left and top ones: a window too small
    // for its frame gets an empty client area, not an inverted one.
    l.client = {e.left, top, std::max((int)e.left, width - (int)e.right), std::max(top, height - (int)e.bottom)};
    return l;
}

// One nonzero extent is enough. While all four are zero, a top-level is laid out with the frame
// and caption drawn here.
static bool HostFramed(const Window* w)
{
    return IsTopLevel(w) && (w->extents.left || w->extents.top || w->extents.right || w->extents.bottom);
}

// All results are relative to the window's own top-left corner; SetWindowRectangle shifts the
// client area by the window's position afterwards. Parts that are not set keep their defaults, and
// the callers take an empty rectangle to mean that the part is absent.
NonClientLayout LayoutNonClient(const Window* w, int width, int height)
{
    NonClientLayout l;
    if (w->minimized) {
        l.client = {0, 0, width, height};
        return l;
    }
    if (HostFramed(w)) return LayoutInsideHostFrame(w, width, height);
    int f = l.frame = FrameWidth(w);
    int top = f;
    if (HasCaption(w)) {
        int ch = GetSystemMetrics(SM_CYCAPTION);
        // With a width of 200, a frame of 4 and a caption height of 20, the caption is {4, 4, 196,
        // 24} and a box is 19 square: the system box {4, 4, 23, 23}, the maximise box {177, 4,
        // 196, 23} and the minimise box {157, 4, 176, 23}.
        l.caption = {f, f, width - f, f + ch};
        int box = ch - 1;  // the caption's last row is the line under it
        if (w->style & WS_SYSMENU) l.sysBox = {f, f, f + box, f + box};
        int right = width - f;
        if (w->style & WS_MAXIMIZEBOX) {
            l.maxBox = {right - box, f, right, f + box};
            // The extra pixel leaves a column between the two buttons, where PaintCaption draws
            // the dividing line. Without a maximise box the minimise box takes the place at the
            // right edge.
            right -= box + 1;
        }
        if (w->style & WS_MINIMIZEBOX) l.minBox = {right - box, f, right, f + box};
        top += ch;
    }
    // A child gets no menu bar here, whatever its menu field holds.
    if (IsTopLevel(w) && w->menu) {
        int mh = MenuBarHeight(w->handle, std::max(0, width - 2 * f));
        l.menuBar = {f, top, width - f, top + mh};
        top += mh;
    }
    l.client = {f, top, std::max(f, width - f), std::max(top, height - f)};
    return l;
}

// The reverse of LayoutNonClient for a frame drawn here: it grows a client rectangle to the window
// around it. With a frame of 4, a caption of 20 and a menu of 18, {0, 0, 100, 50} becomes {-4,
// -42, 104, 54}. The menu counts as one SM_CYMENU row, as there is no real menu to measure, and
// host extents play no part.
void AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle)
{
    if (!rect) return;
    // FrameWidth and HasCaption read just the two style fields, so a bare Window serves as their
    // argument.
    Window probe;
    probe.style = style;
    probe.exStyle = exStyle;
    int f = FrameWidth(&probe);
    InflateRect(rect, f, f);
    if (HasCaption(&probe)) rect->top -= GetSystemMetrics(SM_CYCAPTION);
    if (menu) rect->top -= GetSystemMetrics(SM_CYMENU);
}

void AdjustWindowRect(RECT* rect, DWORD style, BOOL menu) { AdjustWindowRectEx(rect, style, menu, 0); }

// ---- Painting --------------------------------------------------------------------------------

namespace {

void Fill(HDC hdc, RECT r, COLORREF color)
{
    KernelSystemWork system;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(hdc, &r, b);
    DeleteObject((HGDIOBJ)b);
}

void Frame(HDC hdc, RECT r, COLORREF color)
{
    KernelSystemWork system;
    HBRUSH b = CreateSolidBrush(color);
    FrameRect(hdc, &r, b);
    DeleteObject((HGDIOBJ)b);
}

void PaintBoxBevel(HDC hdc, RECT r);
void PaintBoxArrows(HDC hdc, RECT r, int arrows);

// A child is not a top-level, so its frame and caption are painted in the inactive colours even
// while it has the focus.
bool IsActiveFrame(const Window* w) { return IsTopLevel(w) && User().active == w->handle; }

void PaintSizingFrame(HDC hdc, const Window* w, int width, int height, int f)
{
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    COLORREF band = GetSysColor(IsActiveFrame(w) ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    RECT outer{0, 0, width, height};
    Frame(hdc, outer, line);
    // The band fills the rings between the outer and inner lines. With a frame of 4, the outer
    // line is ring 0, the band rings 1 and 2, and the inner line ring 3.
    for (int i = 1; i < f - 1; ++i) Frame(hdc, {i, i, width - i, height - i}, band);
    Frame(hdc, {f - 1, f - 1, width - f + 1, height - f + 1}, line);
    // The marks that show where a drag sizes two edges at once.
    int c = GetSystemMetrics(SM_CYCAPTION) + f - 1;
    // On a small window the marks of opposite corners would meet or cross, so none are drawn. With
    // a caption of 20 and a frame of 4, c is 23 and both sides must exceed 46. Each mark is the
    // last pixel of the corner zone that NonClientHitTest uses, which is 24 pixels long there.
    if (width <= 2 * c || height <= 2 * c) return;
    Fill(hdc, {c, 0, c + 1, f}, line);
    Fill(hdc, {width - c - 1, 0, width - c, f}, line);
    Fill(hdc, {c, height - f, c + 1, height}, line);
    Fill(hdc, {width - c - 1, height - f, width - c, height}, line);
    Fill(hdc, {0, c, f, c + 1}, line);
    Fill(hdc, {width - f, c, width, c + 1}, line);
    Fill(hdc, {0, height - c - 1, f, height - c}, line);
    Fill(hdc, {width - f, height - c - 1, width, height - c}, line);
}

void PaintPlainFrame(HDC hdc, int width, int height, int f)
{
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    for (int i = 0; i < f; ++i) Frame(hdc, {i, i, width - i, height - i}, line);
}

// A raised button face with black arrows: up for maximise, down for minimise, both for restore;
// pressed, the face sinks: the shadow along its top and left, the arrows one pixel lower right.
void PaintBoxButton(HDC hdc, RECT r, int arrows, bool pressed = false)
{
    Fill(hdc, r, GetSysColor(COLOR_BTNFACE));
    if (pressed) {
        Fill(hdc, {r.left, r.top, r.right, r.top + 1}, GetSysColor(COLOR_BTNSHADOW));
        Fill(hdc, {r.left, r.top, r.left + 1, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
        // The rectangle is a copy, and the face is already filled, so the shift moves the arrows
        // alone.
        OffsetRect(&r, 1, 1);
    } else {
        PaintBoxBevel(hdc, r);
    }
    PaintBoxArrows(hdc, r, arrows);
}

void PaintBoxBevel(HDC hdc, RECT r)
{
    // The highlight is one pixel thick and stops short of the top-right and bottom-left corners,
    // which belong to the shadow. The shadow is two pixels thick, its inner line starting one
    // pixel further in, so that the edges meet at a slant.
    Fill(hdc, {r.left, r.top, r.right - 1, r.top + 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(hdc, {r.left, r.top, r.left + 1, r.bottom - 1}, GetSysColor(COLOR_BTNHIGHLIGHT));
    Fill(hdc, {r.left, r.bottom - 1, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
    Fill(hdc, {r.right - 1, r.top, r.right, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
    Fill(hdc, {r.left + 1, r.bottom - 2, r.right, r.bottom - 1}, GetSysColor(COLOR_BTNSHADOW));
    Fill(hdc, {r.right - 2, r.top + 1, r.right - 1, r.bottom}, GetSysColor(COLOR_BTNSHADOW));
}

void PaintBoxArrows(HDC hdc, RECT r, int arrows)
{
    int cx = (r.left + r.right - 1) / 2, h = (r.bottom - r.top) / 4;
    COLORREF black = GetSysColor(COLOR_BTNTEXT);
    // Row i is 2 * i + 1 pixels wide and centred on cx. A box 19 high gives h = 4, so the rows are
    // 1, 3, 5 and 7 pixels wide.
    auto triangle = [&](int apexY, int dir) {
        for (int i = 0; i < h; ++i) Fill(hdc, {cx - i, apexY + dir * i, cx + i + 1, apexY + dir * i + 1}, black);
    };
    int mid = (r.top + r.bottom - 1) / 2;
    // A triangle grows from its apex: downwards (+1) points up, upwards (-1) points down.
    if (arrows == 1)
        triangle(mid + h / 2, -1);  // minimise: pointing down
    else if (arrows == 2)
        triangle(mid - h / 2, 1);  // maximise: pointing up
    else {                         // restore: up over down
        // The apexes lie h rows from the middle and each triangle is h rows high, which leaves the
        // middle row itself blank between them.
        triangle(mid - h, 1);
        triangle(mid + h, -1);
    }
}

void PaintSysBox(HDC hdc, RECT r)
{
    Fill(hdc, r, GetSysColor(COLOR_BTNFACE));
    int w = r.right - r.left, h = r.bottom - r.top;
    // The bar is three rows high, so the frame drawn over it leaves one row of highlight. In a box
    // {4, 4, 23, 23} it is {7, 12, 20, 15}.
    RECT bar{r.left + w / 5, r.top + h / 2 - 1, r.right - w / 5, r.top + h / 2 + 2};
    // The shadow is the same bar moved one pixel right and down. It goes first, so that the bar
    // covers all of it but its last row and column.
    Fill(hdc, {bar.left + 1, bar.top + 1, bar.right + 1, bar.bottom + 1}, GetSysColor(COLOR_BTNSHADOW));
    Fill(hdc, bar, GetSysColor(COLOR_BTNHIGHLIGHT));
    Frame(hdc, bar, GetSysColor(COLOR_WINDOWFRAME));
}

void PaintCaption(HDC hdc, const Window* w, const NonClientLayout& l)
{
    bool active = IsActiveFrame(w);
    RECT c = l.caption;
    COLORREF line = GetSysColor(COLOR_WINDOWFRAME);
    Fill(hdc, {c.left, c.bottom - 1, c.right, c.bottom}, line);
    RECT title{c.left, c.top, c.right, c.bottom - 1};
    Fill(hdc, title, GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
    if (!IsRectEmpty(&l.sysBox)) {
        PaintSysBox(hdc, l.sysBox);
        Fill(hdc, {l.sysBox.right, c.top, l.sysBox.right + 1, c.bottom - 1}, line);
        title.left = l.sysBox.right + 1;
    }
    // The maximise box comes before the minimise box because both set title.right: the minimise
    // box lies further left, and its edge must be the one that remains.
    if (!IsRectEmpty(&l.maxBox)) {
        PaintBoxButton(hdc, l.maxBox, w->maximized ? 3 : 2);
        Fill(hdc, {l.maxBox.left - 1, c.top, l.maxBox.left, c.bottom - 1}, line);
        title.right = l.maxBox.left - 1;
    }
    if (!IsRectEmpty(&l.minBox)) {
        PaintBoxButton(hdc, l.minBox, 1);
        Fill(hdc, {l.minBox.left - 1, c.top, l.minBox.left, c.bottom - 1}, line);
        title.right = l.minBox.left - 1;
    }
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // The text is centred in what the boxes leave of the caption, not in the whole caption.
    // DT_NOPREFIX shows an ampersand in the title as it is.
    DrawText(hdc, w->text.c_str(), (int)w->text.size(), &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (oldFont) SelectObject(hdc, oldFont);
}

}  // namespace

void PaintNonClient(Window* w)
{
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    NonClientLayout l = LayoutNonClient(w, width, height);
    // With nothing of its own to draw, the window needs no context, and no damage is recorded for
    // it.
    if (l.frame == 0 && IsRectEmpty(&l.caption) && IsRectEmpty(&l.menuBar)) return;
    HDC hdc = WindowContext(w, true);
    if (!hdc) return;
    if (l.frame && (w->style & WS_THICKFRAME))
        PaintSizingFrame(hdc, w, width, height, l.frame);
    else if (l.frame)
        PaintPlainFrame(hdc, width, height, l.frame);
    if (!IsRectEmpty(&l.caption)) PaintCaption(hdc, w, l);
    if (!IsRectEmpty(&l.menuBar)) MenuBarPaint(w->handle, hdc, l.menuBar);
    // Releasing the context is what records the damage that PresentAll later sends to the host.
    ReleaseDC(w->handle, hdc);
}

int NonClientHitTest(Window* w, POINT screen)
{
    POINT o = WindowOrigin(w);
    POINT p{screen.x - o.x, screen.y - o.y};
    int width = w->rect.right - w->rect.left, height = w->rect.bottom - w->rect.top;
    RECT all{0, 0, width, height};
    if (!PtInRect(&all, p)) return HTNOWHERE;
    // A minimised window has no parts to tell apart, so the whole of it counts as caption.
    if (w->minimized) return HTCAPTION;
    NonClientLayout l = LayoutNonClient(w, width, height);
    static const struct {
        RECT NonClientLayout::*part;
        int hit;
    } parts[] = {{&NonClientLayout::client, HTCLIENT}, {&NonClientLayout::sysBox, HTSYSMENU},
        {&NonClientLayout::minBox, HTMINBUTTON}, {&NonClientLayout::maxBox, HTMAXBUTTON},
        {&NonClientLayout::caption, HTCAPTION}, {&NonClientLayout::menuBar, HTMENU}};
    // The first part that holds the point wins, so the boxes must stand before the caption that
    // contains them. The dividing lines and the caption's last row fall through to HTCAPTION.
    for (const auto& part : parts)
        if (PtInRect(&(l.*part.part), p)) return part.hit;
    if (!(w->style & WS_THICKFRAME)) return HTBORDER;
    // A corner reaches along both edges for the caption height plus the frame. In a window of 200
    // by 150 with a frame of 4 and a caption of 20, (2, 10) is HTTOPLEFT, (2, 50) is HTLEFT and
    // (60, 2) is HTTOP. The corners are tested first, since their points lie on an edge too.
    int c = GetSystemMetrics(SM_CYCAPTION) + l.frame;
    bool left = p.x < c, right = p.x >= width - c, top = p.y < c, bottom = p.y >= height - c;
    bool onLeft = p.x < l.frame, onRight = p.x >= width - l.frame;
    bool onTop = p.y < l.frame, onBottom = p.y >= height - l.frame;
    if ((onTop || onLeft) && top && left) return HTTOPLEFT;
    if ((onTop || onRight) && top && right) return HTTOPRIGHT;
    if ((onBottom || onLeft) && bottom && left) return HTBOTTOMLEFT;
    if ((onBottom || onRight) && bottom && right) return HTBOTTOMRIGHT;
    if (onLeft) return HTLEFT;
    if (onRight) return HTRIGHT;
    if (onTop) return HTTOP;
    return onBottom ? HTBOTTOM : HTBORDER;
}

void PaintBoxPressed(Window* w, int hit, bool pressed)
{
    NonClientLayout l = LayoutNonClient(w, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top);
    // Any hit code other than HTMINBUTTON is taken for the maximise button, so callers should pass
    // one of the two.
    RECT box = hit == HTMINBUTTON ? l.minBox : l.maxBox;
    if (IsRectEmpty(&box)) return;
    HDC hdc = WindowContext(w, true);
    if (!hdc) return;
    PaintBoxButton(hdc, box, hit == HTMINBUTTON ? 1 : w->maximized ? 3 : 2, pressed);
    // The release comes before PresentAll, so that the context's area is already in the damage
    // list when the list is sent.
    ReleaseDC(w->handle, hdc);
    PresentAll();
}
