// The web host's surfaces: top-level windows on the page's screen. The canvas shows them
// as USER draws them, frames included; the page's title follows the main window's.
#include "win/host/web/web_state.h"

#include <emscripten.h>

#include <algorithm>

EM_JS(void, WebSetPageTitle, (const char* utf8), { document.title = UTF8ToString(utf8); });

namespace {

HostRect Union(const HostRect& a, const HostRect& b)
{
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Where a surface shows something on the screen: its outer rect, or its icon.
HostRect Footprint(const WebSurface& s)
{
    if (s.state == HostShowState::Minimized) return WebIconArea(s.id);
    if (s.state == HostShowState::Hidden) return {};
    return s.outer;
}

}  // namespace

WebSurface* WebFind(HostSurface id)
{
    for (WebSurface& s : Web().surfaces)
        if (s.id == id) return &s;
    return nullptr;
}

HostSurface WebSurfaceAt(int x, int y)
{
    auto& list = Web().surfaces;
    for (auto s = list.rbegin(); s != list.rend(); ++s) {
        if (s->state == HostShowState::Hidden || s->state == HostShowState::Minimized) continue;
        if (x >= s->outer.left && x < s->outer.right && y >= s->outer.top && y < s->outer.bottom) return s->id;
    }
    return 0;
}

HostSurface WebCreateSurface(const HostSurfaceDesc& desc)
{
    WebState& w = Web();
    WebSurface s;
    s.id = w.nextId++;
    s.desc = desc;
    s.outer = desc.outer;
    w.surfaces.push_back(s);
    if (desc.kind == HostSurfaceKind::Main && !desc.title.empty()) WebSetPageTitle(desc.title.c_str());
    return s.id;
}

void WebDestroySurface(HostSurface surface)
{
    WebState& w = Web();
    WebSurface* s = WebFind(surface);
    if (!s) return;
    HostRect was = Footprint(*s);
    bool icon = s->state == HostShowState::Minimized;
    w.surfaces.erase(std::remove_if(w.surfaces.begin(), w.surfaces.end(), [&](const WebSurface& t) { return t.id == surface; }),
        w.surfaces.end());
    if (w.grab == surface) w.grab = 0;
    if (w.caretSurface == surface) WebSetTextCaret(0, {});
    if (icon) WebRecomposeAll();  // the icons after it move along
    else WebRecompose(was);
}

void WebSetTitle(HostSurface surface, const std::string& title)
{
    WebSurface* s = WebFind(surface);
    if (!s) return;
    s->desc.title = title;
    if (s->desc.kind == HostSurfaceKind::Main) WebSetPageTitle(title.c_str());
}

void WebSetShowState(HostSurface surface, HostShowState state)
{
    WebSurface* s = WebFind(surface);
    if (!s || s->state == state) return;
    bool icons = s->state == HostShowState::Minimized || state == HostShowState::Minimized;
    HostRect was = Footprint(*s);
    s->state = state;
    if (icons) WebRecomposeAll();
    else WebRecompose(Union(was, Footprint(*s)));
}

void WebMoveSurface(HostSurface surface, const HostRect& outer)
{
    WebSurface* s = WebFind(surface);
    if (!s) return;
    HostRect was = Footprint(*s);
    s->outer = outer;
    WebRecompose(Union(was, Footprint(*s)));
    if (Web().caretSurface == surface) WebShowCaret();
}

void WebRaiseSurface(HostSurface surface)
{
    auto& list = Web().surfaces;
    auto it = std::find_if(list.begin(), list.end(), [&](const WebSurface& s) { return s.id == surface; });
    if (it == list.end()) return;
    std::rotate(it, it + 1, list.end());
    WebRecompose(Footprint(list.back()));
}

// USER draws every frame: the page has no window manager's decoration.
HostRect WebFrameExtents(HostSurface) { return {}; }

// The frames of Windows 3.1 at 96 dots per inch, as the headless host's are by default.
void WebGetFrameMetrics(HostFrameMetrics* metrics) { *metrics = {1, 4, 20, 18}; }

void WebAttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer)
{
    WebSurface* s = WebFind(surface);
    if (!s) return;
    s->framebuffer = framebuffer;
    WebRecompose(Footprint(*s));
}

EM_JS(void, WebPlaceCaret, (int shown, int left, int top, int right, int bottom), {
    Module.web.caret(shown, left, top, right, bottom);
});

// The focused text field's caret: the page raises an on-screen keyboard only while there is
// one, and shows an input method's composition beside it.
void WebSetTextCaret(HostSurface surface, const HostRect& caret)
{
    Web().caretSurface = surface;
    Web().caret = caret;
    WebShowCaret();
}

void WebShowCaret()
{
    const WebSurface* s = WebFind(Web().caretSurface);
    const HostRect& c = Web().caret;
    if (!s) WebPlaceCaret(0, 0, 0, 0, 0);
    else WebPlaceCaret(1, s->outer.left + c.left, s->outer.top + c.top, s->outer.left + c.right, s->outer.top + c.bottom);
}
