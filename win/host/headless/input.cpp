// The headless host's input queue, clock and pointer.
#include "win/host/headless/headless_state.h"

bool HeadlessNextEvent(HostEvent* event, int timeoutMs)
{
    HeadlessState& h = Headless();
    if (h.events.empty()) return false;
    *event = h.events.front();
    h.events.pop_front();
    return true;
}

uint32_t HeadlessTickCount() { return Headless().clock; }

void HeadlessGetPointer(int* x, int* y)
{
    *x = Headless().pointerX;
    *y = Headless().pointerY;
}

void HeadlessWarpPointer(int x, int y)
{
    Headless().pointerX = x;
    Headless().pointerY = y;
}

bool HeadlessGrabPointer(HostSurface surface)
{
    Headless().grab = surface;
    return true;
}

void HeadlessUngrabPointer() { Headless().grab = 0; }

void HeadlessSetCursorImage(const HostCursor* cursor)
{
    Headless().cursor = cursor;
    Headless().cursorVisible = cursor != nullptr;
}

void HeadlessRefreshPointer() {}
