// The headless host's driver table and its lifetime.
#include "win/host/headless/headless_state.h"

namespace {

HeadlessState* state = nullptr;

// No bell: USER's count of beeps is what the tests read.
const HostDriver headlessDriver = {
    "headless",
    HeadlessGetScreenSize,
    HeadlessReadScreen,
    HeadlessCreateSurface,
    HeadlessDestroySurface,
    HeadlessSetTitle,
    HeadlessSetShowState,
    HeadlessMoveSurface,
    HeadlessRaiseSurface,
    HeadlessFrameExtents,
    HeadlessGetFrameMetrics,
    HeadlessAttachFramebuffer,
    HeadlessPresent,
    HeadlessNextEvent,
    HeadlessTickCount,
    HeadlessGetPointer,
    HeadlessWarpPointer,
    HeadlessGrabPointer,
    HeadlessUngrabPointer,
    HeadlessSetCursorImage,
    HeadlessRefreshPointer,
    HeadlessOfferImage,
    HeadlessOfferText,
    HeadlessClearClipboard,
    HeadlessHasImage,
    HeadlessFetchImage,
    HeadlessFetchText,
    nullptr,
    HeadlessAnswerDrop,
};

}  // namespace

HeadlessState& Headless()
{
    if (!state) HeadlessStart();
    return *state;
}

const HostDriver* HeadlessStart(const HeadlessOptions& options)
{
    delete state;
    state = new HeadlessState;
    state->options = options;
    SetHost(&headlessDriver);
    return &headlessDriver;
}

const HeadlessOptions& HeadlessCurrentOptions() { return Headless().options; }

HeadlessSurface* HeadlessFind(HostSurface id)
{
    for (HeadlessSurface& s : Headless().surfaces)
        if (s.id == id) return &s;
    return nullptr;
}
