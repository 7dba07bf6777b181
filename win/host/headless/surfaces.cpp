// The headless host's surfaces and its window manager.
#include "win/host/headless/headless_state.h"

#include <algorithm>

HostSurface HeadlessCreateSurface(const HostSurfaceDesc& desc)
{
    HeadlessState& h = Headless();
    HeadlessSurface s;
    s.id = h.nextId++;
    s.desc = desc;
    s.outer = desc.outer;
    s.restored = desc.outer;
    h.surfaces.push_back(s);
    return s.id;
}

void HeadlessDestroySurface(HostSurface surface)
{
    auto& list = Headless().surfaces;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const HeadlessSurface& s) { return s.id == surface; }),
        list.end());
    if (Headless().grab == surface) Headless().grab = 0;
}

void HeadlessSetTitle(HostSurface surface, const std::string& title)
{
    if (HeadlessSurface* s = HeadlessFind(surface)) s->desc.title = title;
}

void HeadlessSetShowState(HostSurface surface, HostShowState state)
{
    if (HeadlessSurface* s = HeadlessFind(surface)) s->state = state;
}

void HeadlessMoveSurface(HostSurface surface, const HostRect& outer)
{
    if (HeadlessSurface* s = HeadlessFind(surface)) s->outer = outer;
}

void HeadlessRaiseSurface(HostSurface surface)
{
    auto& list = Headless().surfaces;
    auto it = std::find_if(list.begin(), list.end(), [&](const HeadlessSurface& s) { return s.id == surface; });
    if (it != list.end()) std::rotate(it, it + 1, list.end());
}

HostRect HeadlessFrameExtents(HostSurface) { return {}; }

void HeadlessGetFrameMetrics(HostFrameMetrics* metrics)
{
    const HeadlessOptions& o = Headless().options;
    *metrics = {o.border, o.frame, o.caption, o.menu};
}

void HeadlessAttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer)
{
    if (HeadlessSurface* s = HeadlessFind(surface)) s->framebuffer = framebuffer;
}

void HeadlessPresent(HostSurface, const HostRect*, int count)
{
    if (count > 0) ++Headless().presents;
}

const HeadlessSurfaceInfo* HeadlessSurfaceInfoOf(HostSurface surface)
{
    static HeadlessSurfaceInfo info;
    HeadlessSurface* s = HeadlessFind(surface);
    if (!s) return nullptr;
    info = {s->outer, s->state, s->desc.title, s->desc.minWidth, s->desc.minHeight};
    return &info;
}

HostSurface HeadlessSurfaceTitled(const std::string& title)
{
    HostSurface found = 0;
    for (const HeadlessSurface& s : Headless().surfaces)
        if (s.desc.title == title) found = s.id;
    return found;
}
