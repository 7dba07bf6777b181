// Windows: the handle table, creation and destruction, relations, text and window words.
#include "win/user/core_state.h"
#include "win/kernel/kernel.h"
#include "win/user/ui_internal.h"

#include <algorithm>
#include <cstring>

// ---- Handles ----------------------------------------------------------------------------------

Window* WindowFromHandle(HWND window) { return User().windows.Find((uintptr_t)window); }

static Window* NewWindowRecord()
{
    UserState& u = User();
    uintptr_t value = u.windows.Add(std::make_unique<Window>());
    if (!value) return nullptr;
    Window* w = u.windows.Find(value);
    w->handle = (HWND)value;
    return w;
}

static void FreeWindowRecord(HWND window) { User().windows.Remove((uintptr_t)window); }

bool IsTopLevel(const Window* w) { return !(w->style & WS_CHILD); }

Window* TopLevelOf(Window* w)
{
    while (w && !IsTopLevel(w)) w = WindowFromHandle(w->parent);
    return w;
}

std::vector<HWND> TopLevelWindows() { return User().topLevels; }

// ---- Creation ---------------------------------------------------------------------------------

void MarkNextTopLevelModal(bool modal) { User().creatingModal = modal; }

namespace {

HostSurfaceKind SurfaceKind(DWORD style, HWND owner)
{
    if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION && !(style & WS_DLGFRAME))
        return HostSurfaceKind::Popup;
    return owner ? HostSurfaceKind::Dialog : HostSurfaceKind::Main;
}

// CW_USEDEFAULT on a top-level: cascaded from the screen's corner, three quarters of it.
void DefaultPlacement(int* x, int* y, int* cx, int* cy)
{
    int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    if (*x == CW_USEDEFAULT) {
        *x = 16;
        *y = 16;
    }
    if (*cx == CW_USEDEFAULT) {
        *cx = sw * 3 / 4;
        *cy = sh * 3 / 4;
    }
}

// The icon the window manager shows for a top-level: its class's, else its owner's, else
// the program's, with the mask's transparent pixels (and inverted ones) as alpha 0.
HostImage SurfaceIcon(Window* w)
{
    HICON icon = w->cls ? w->cls->icon : nullptr;
    for (Window* o = WindowFromHandle(w->owner); !icon && o; o = WindowFromHandle(o->owner))
        icon = o->cls ? o->cls->icon : nullptr;
    UserState& u = User();
    if (icon && !u.programIcon) u.programIcon = icon;
    if (!icon) icon = u.programIcon;
    HostImage out;
    IconRecord* r = icon ? IconFromHandle(icon) : nullptr;
    if (!r || r->color.width <= 0 || r->color.height <= 0 || r->mask.width != r->color.width ||
        r->mask.height != r->color.height)
        return out;
    out = r->color;
    for (size_t i = 0; i < out.pixels.size() && i < r->mask.pixels.size(); ++i) {
        bool through = (r->mask.pixels[i] & 0xffffff) != 0;
        out.pixels[i] = through ? 0 : 0xff000000u | (out.pixels[i] & 0xffffff);
    }
    return out;
}

// limits: the tracking sizes WM_GETMINMAXINFO gave, passed on to the window manager as
// size hints for a sizable window (zero where none were asked). False when the memory for
// the framebuffer cannot be had (the surface is made and must be destroyed).
bool AttachSurface(Window* w, const MINMAXINFO& limits)
{
    HostSurfaceDesc desc;
    desc.kind = SurfaceKind(w->style, w->owner);
    if (Window* owner = WindowFromHandle(w->owner)) desc.owner = owner->surface;
    desc.outer = {w->rect.left, w->rect.top, w->rect.right, w->rect.bottom};
    desc.title = TextToUtf8(w->text);
    desc.resizable = (w->style & WS_THICKFRAME) != 0;
    desc.placed = !User().defaultPlaced;
    desc.modal = User().creatingModal && desc.kind == HostSurfaceKind::Dialog;
    if (desc.kind != HostSurfaceKind::Popup) desc.icon = SurfaceIcon(w);
    if (desc.resizable) {
        desc.minWidth = limits.ptMinTrackSize.x;
        desc.minHeight = limits.ptMinTrackSize.y;
        desc.maxWidth = limits.ptMaxTrackSize.x;
        desc.maxHeight = limits.ptMaxTrackSize.y;
    }
    w->surface = Host().CreateSurface(desc);
    HostRect e = Host().FrameExtents(w->surface);
    w->extents = {e.left, e.top, e.right, e.bottom};
    w->framebuffer = std::make_unique<HostFramebuffer>();
    if (!ResizeFramebuffer(w, w->rect)) return false;
    Host().AttachFramebuffer(w->surface, w->framebuffer.get());
    return true;
}

// The size a new top-level may have: a framed window's as WM_GETMINMAXINFO answers (the
// answer is returned), any other's no larger than the system's own maximum tracking size, so
// that no program's size, however wild, makes a framebuffer larger than the screen needs.
MINMAXINFO ClampToTracking(Window* w, int* cx, int* cy)
{
    if (!(w->style & WS_THICKFRAME) && (w->style & WS_CAPTION) != WS_CAPTION) {
        MINMAXINFO info = DefaultMinMax(w);
        *cx = std::clamp(*cx, 0, info.ptMaxTrackSize.x);
        *cy = std::clamp(*cy, 0, info.ptMaxTrackSize.y);
        return MINMAXINFO{};
    }
    MINMAXINFO info = QueryMinMax(w);
    *cx = std::clamp(*cx, std::min(info.ptMinTrackSize.x, info.ptMaxTrackSize.x), info.ptMaxTrackSize.x);
    *cy = std::clamp(*cy, std::min(info.ptMinTrackSize.y, info.ptMaxTrackSize.y), info.ptMaxTrackSize.y);
    return info;
}

HMENU ClassMenu(WindowClass* c, HINSTANCE instance)
{
    if (!c->menuName.empty()) return LoadMenu(instance ? instance : c->instance, c->menuName.c_str());
    if (c->menuId) return LoadMenu(instance ? instance : c->instance, c->menuId);
    return nullptr;
}

void LinkWindow(Window* w)
{
    if (IsTopLevel(w)) {
        User().topLevels.insert(User().topLevels.begin(), w->handle);
    } else if (Window* p = WindowFromHandle(w->parent)) {
        // New children go to the bottom of their siblings' stack, as Windows places them.
        p->children.push_back(w->handle);
    }
}

void UnlinkWindow(HWND window, HWND parent)
{
    auto drop = [&](std::vector<HWND>& v) { v.erase(std::remove(v.begin(), v.end(), window), v.end()); };
    drop(User().topLevels);
    if (Window* p = WindowFromHandle(parent)) drop(p->children);
}

// Takes back a window that could not be made, before any message reached it.
void Unmake(Window* w, bool ownsMenu)
{
    HWND hwnd = w->handle;
    UnlinkWindow(hwnd, w->parent);
    if (w->surface) Host().DestroySurface(w->surface);
    if (ownsMenu && w->menu) DestroyMenu(w->menu);
    --w->cls->windows;
    ForgetWindow(hwnd);
    FreeWindowRecord(hwnd);
}

bool SendCreateMessages(HWND hwnd, CREATESTRUCT* cs)
{
    if (!SendMessage(hwnd, WM_NCCREATE, 0, (LPARAM)cs)) return false;
    if (!WindowFromHandle(hwnd)) return false;
    if (SendMessage(hwnd, WM_CREATE, 0, (LPARAM)cs) == -1) return false;
    Window* w = WindowFromHandle(hwnd);
    if (!w) return false;
    w->created = true;
    RECT c;
    GetClientRect(hwnd, &c);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    if (!(w = WindowFromHandle(hwnd))) return false;
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->client.left, w->client.top));
    return WindowFromHandle(hwnd) != nullptr;
}

}  // namespace

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy,
    HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    WindowClass* cls = FindWindowClass(className, instance);
    if (!cls) return nullptr;
    if (KernelFailureStrikes(KernelFailKind::Window, cls->name.c_str())) return nullptr;
    Window* parentRecord = WindowFromHandle(parent);
    if ((style & WS_CHILD) && !parentRecord) return nullptr;
    if (parent && !parentRecord) return nullptr;
    Window* w = NewWindowRecord();
    if (!w) return nullptr;
    HWND hwnd = w->handle;
    w->cls = cls;
    w->proc = cls->proc;
    w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
    w->exStyle = exStyle;
    w->instance = instance;
    w->text = windowName && !IS_INTRESOURCE(windowName) ? windowName : "";
    w->extra.assign(cls->windowExtra, 0);
    w->createParam = param;
    if (style & WS_CHILD) {
        w->parent = parent;
        w->id = (int)(uintptr_t)menu;
    } else {
        // A top-level's "parent" is its owner: the top-level holding the window given.
        Window* ownerTop = TopLevelOf(parentRecord);
        w->owner = ownerTop ? ownerTop->handle : nullptr;
        if (!(style & WS_POPUP)) w->style |= WS_CLIPSIBLINGS | WS_CAPTION;
        w->menu = menu ? menu : ClassMenu(cls, instance);
        User().defaultPlaced = x == CW_USEDEFAULT;
        if (x == CW_USEDEFAULT || cx == CW_USEDEFAULT) DefaultPlacement(&x, &y, &cx, &cy);
    }
    if (x == CW_USEDEFAULT) x = y = 0;
    if (cx == CW_USEDEFAULT) cx = cy = 0;
    ++cls->windows;
    LinkWindow(w);
    MINMAXINFO limits{};
    if (IsTopLevel(w)) {
        limits = ClampToTracking(w, &cx, &cy);
        if (!(w = WindowFromHandle(hwnd))) return nullptr;
        cx = std::min(cx, kMaxTopLevelSide);
        cy = std::min(cy, kMaxTopLevelSide);
    }
    w->rect = WindowRectAt(x, y, cx, cy);
    w->client = w->rect;
    w->restored = w->rect;
    bool made = !IsTopLevel(w) || AttachSurface(w, limits);
    User().defaultPlaced = false;
    if (!made || !SetWindowRectangle(w, w->rect, false)) {
        Unmake(w, IsTopLevel(w) && !menu);
        return nullptr;
    }

    CREATESTRUCT cs{param, instance, menu, parent, cy, cx, y, x, (LONG)style, windowName, className, exStyle};
    if (!SendCreateMessages(hwnd, &cs)) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    w = WindowFromHandle(hwnd);
    if (!IsTopLevel(w) && !(exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(parent, WM_PARENTNOTIFY, WM_CREATE, (LPARAM)(uintptr_t)hwnd);
    if (!WindowFromHandle(hwnd)) return nullptr;
    if (style & WS_MINIMIZE)
        ShowWindow(hwnd, SW_SHOWMINNOACTIVE);
    else if (style & WS_MAXIMIZE)
        ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    else if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return WindowFromHandle(hwnd) ? hwnd : nullptr;
}

HWND CreateWindow(LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int cx, int cy, HWND parent,
    HMENU menu, HINSTANCE instance, LPVOID param)
{
    return CreateWindowEx(0, className, windowName, style, x, y, cx, cy, parent, menu, instance, param);
}

// ---- Destruction ------------------------------------------------------------------------------

namespace {

void SendDestroyTree(HWND hwnd)
{
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children)
        if (Window* c = WindowFromHandle(child); c && !c->destroying) {
            c->destroying = true;
            SendDestroyTree(child);
        }
}

void FreeTree(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return;
    std::vector<HWND> children = w->children;
    for (HWND child : children) FreeTree(child);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    if (!(w = WindowFromHandle(hwnd))) return;
    ForgetWindow(hwnd);
    UnlinkWindow(hwnd, w->parent);
    if (w->surface) Host().DestroySurface(w->surface);
    RetireFramebuffer(w);
    if (w->menu && IsTopLevel(w)) DestroyMenu(w->menu);
    --w->cls->windows;
    FreeWindowRecord(hwnd);
}

}  // namespace

BOOL DestroyWindow(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    // The windows it owns go first.
    for (HWND top : TopLevelWindows())
        if (Window* t = WindowFromHandle(top); t && t->owner == hwnd) DestroyWindow(top);
    if (!(w = WindowFromHandle(hwnd))) return TRUE;
    if (!IsTopLevel(w) && !(w->exStyle & WS_EX_NOPARENTNOTIFY))
        SendMessage(w->parent, WM_PARENTNOTIFY, WM_DESTROY, (LPARAM)(uintptr_t)hwnd);
    if (IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_HIDE);
    SendDestroyTree(hwnd);
    FreeTree(hwnd);
    return TRUE;
}

// ---- Relations --------------------------------------------------------------------------------

BOOL IsWindow(HWND hwnd) { return WindowFromHandle(hwnd) != nullptr; }

BOOL IsChild(HWND parent, HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    while (w && !IsTopLevel(w)) {
        if (w->parent == parent) return TRUE;
        w = WindowFromHandle(w->parent);
    }
    return FALSE;
}

HWND GetParent(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return nullptr;
    return IsTopLevel(w) ? w->owner : w->parent;
}

HWND SetParent(HWND child, HWND parent)
{
    Window* w = WindowFromHandle(child);
    Window* p = WindowFromHandle(parent);
    if (!w || !p || IsTopLevel(w) || child == parent || IsChild(child, parent)) return nullptr;
    HWND old = w->parent;
    UnlinkWindow(child, old);
    w->parent = parent;
    p->children.insert(p->children.begin(), child);
    if (Window* o = WindowFromHandle(old)) InvalidateRect(o->handle, nullptr, TRUE);
    InvalidateRect(child, nullptr, TRUE);
    return old;
}

static const std::vector<HWND>* SiblingsOf(Window* w)
{
    if (IsTopLevel(w)) return &User().topLevels;
    Window* p = WindowFromHandle(w->parent);
    return p ? &p->children : nullptr;
}

HWND GetWindow(HWND hwnd, UINT relation)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return nullptr;
    if (relation == GW_OWNER) return IsTopLevel(w) ? w->owner : nullptr;
    if (relation == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
    const std::vector<HWND>* list = SiblingsOf(w);
    if (!list || list->empty()) return nullptr;
    auto it = std::find(list->begin(), list->end(), hwnd);
    switch (relation) {
    case GW_HWNDFIRST: return list->front();
    case GW_HWNDLAST: return list->back();
    case GW_HWNDNEXT: return it != list->end() && it + 1 != list->end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != list->begin() && it != list->end() ? *(it - 1) : nullptr;
    }
    return nullptr;
}

HWND GetTopWindow(HWND hwnd)
{
    if (!hwnd) return User().topLevels.empty() ? nullptr : User().topLevels.front();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() { return nullptr; }

HWND FindWindow(LPCSTR className, LPCSTR windowName)
{
    for (HWND top : User().topLevels) {
        Window* w = WindowFromHandle(top);
        if (className && !IS_INTRESOURCE(className) && lstrcmpi(w->cls->name.c_str(), className) != 0) continue;
        if (windowName && w->text != windowName) continue;
        return top;
    }
    return nullptr;
}

BOOL EnumWindows(WNDENUMPROC procedure, LPARAM data)
{
    for (HWND top : TopLevelWindows())
        if (IsWindow(top) && !procedure(top, data)) return FALSE;
    return TRUE;
}

static bool EnumChildren(HWND parent, WNDENUMPROC procedure, LPARAM data)
{
    Window* p = WindowFromHandle(parent);
    if (!p) return true;
    std::vector<HWND> children = p->children;
    for (HWND child : children) {
        if (!IsWindow(child)) continue;
        if (!procedure(child, data) || !EnumChildren(child, procedure, data)) return false;
    }
    return true;
}

BOOL EnumChildWindows(HWND parent, WNDENUMPROC procedure, LPARAM data) { return EnumChildren(parent, procedure, data); }

// ---- Text -------------------------------------------------------------------------------------

void SetWindowText(HWND hwnd, LPCSTR text) { SendMessage(hwnd, WM_SETTEXT, 0, (LPARAM)(text ? text : "")); }

int GetWindowText(HWND hwnd, LPSTR buffer, int size)
{
    if (!buffer || size <= 0) return 0;
    buffer[0] = 0;
    return (int)SendMessage(hwnd, WM_GETTEXT, size, (LPARAM)buffer);
}

int GetWindowTextLength(HWND hwnd) { return (int)SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0); }

// ---- Window words -----------------------------------------------------------------------------

WORD GetWindowWord(HWND hwnd, int index)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (index + 2 > (int)w->extra.size()) return 0;
        return (WORD)(w->extra[index] | w->extra[index + 1] << 8);
    }
    if (index == GWW_ID) return (WORD)w->id;
    return 0;
}

WORD SetWindowWord(HWND hwnd, int index, WORD value)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    WORD old = GetWindowWord(hwnd, index);
    if (index >= 0) {
        if (index + 2 > (int)w->extra.size()) return 0;
        w->extra[index] = (BYTE)value;
        w->extra[index + 1] = (BYTE)(value >> 8);
    } else if (index == GWW_ID) {
        w->id = value;
    }
    return old;
}

static LONG TokenFor(WNDPROC proc)
{
    auto& t = User().procTokens;
    auto it = std::find(t.begin(), t.end(), proc);
    if (it != t.end()) return (LONG)(it - t.begin() + 1);
    t.push_back(proc);
    return (LONG)t.size();
}

static WNDPROC ProcFor(LONG token)
{
    auto& t = User().procTokens;
    return token > 0 && token <= (LONG)t.size() ? t[token - 1] : nullptr;
}

LONG GetWindowLong(HWND hwnd, int index)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    if (index >= 0) {
        if (index + 4 > (int)w->extra.size()) return 0;
        return (LONG)(w->extra[index] | w->extra[index + 1] << 8 | w->extra[index + 2] << 16 |
                      (DWORD)w->extra[index + 3] << 24);
    }
    switch (index) {
    case GWL_WNDPROC: return TokenFor(w->proc);
    case GWL_STYLE: return (LONG)w->style;
    case GWL_EXSTYLE: return (LONG)w->exStyle;
    }
    return GetWindowWord(hwnd, index);
}

LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return 0;
    LONG old = GetWindowLong(hwnd, index);
    if (index >= 0) {
        if (index + 4 > (int)w->extra.size()) return 0;
        for (int i = 0; i < 4; ++i) w->extra[index + i] = (BYTE)((DWORD)value >> (8 * i));
        return old;
    }
    switch (index) {
    case GWL_WNDPROC:
        if (!ProcFor(value)) return 0;
        w->proc = ProcFor(value);
        return old;
    case GWL_STYLE: w->style = (DWORD)value; return old;
    case GWL_EXSTYLE: w->exStyle = (DWORD)value; return old;
    }
    return SetWindowWord(hwnd, index, (WORD)value);
}

WNDPROC GetWindowProc(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w ? w->proc : nullptr;
}

WNDPROC SetWindowProc(HWND hwnd, WNDPROC procedure)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w || !procedure) return nullptr;
    WNDPROC old = w->proc;
    w->proc = procedure;
    return old;
}

LRESULT CallWindowProc(WNDPROC procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!procedure) return 0;
    return procedure(hwnd, message, wParam, lParam);
}

LRESULT CallWindowProc(LONG procedure, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProc(ProcFor(procedure), hwnd, message, wParam, lParam);
}

// ---- Enabling ---------------------------------------------------------------------------------

BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    Window* w = WindowFromHandle(hwnd);
    if (!w) return FALSE;
    BOOL wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable && wasDisabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
        // The active window that was disabled (an owner while its modal popup ran) takes the
        // keyboard back.
        if (IsWindow(hwnd) && User().active == hwnd && !User().focus) SetFocus(hwnd);
    } else if (!enable && !wasDisabled) {
        w->style |= WS_DISABLED;
        if (User().capture == hwnd || IsChild(hwnd, User().capture)) ReleaseCapture();
        if (User().focus == hwnd || IsChild(hwnd, User().focus)) SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    Window* w = WindowFromHandle(hwnd);
    return w && !(w->style & WS_DISABLED);
}
