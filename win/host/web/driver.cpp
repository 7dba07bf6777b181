// The web host's driver table and its state.
#include "win/host/web/web_state.h"

#include <emscripten.h>

namespace {

const HostDriver webDriver = {
    "web",
    WebGetScreenSize,
    WebReadScreen,
    WebCreateSurface,
    WebDestroySurface,
    WebSetTitle,
    WebSetShowState,
    WebMoveSurface,
    WebRaiseSurface,
    WebFrameExtents,
    WebGetFrameMetrics,
    WebAttachFramebuffer,
    WebPresent,
    WebNextEvent,
    WebTickCount,
    WebGetPointer,
    WebWarpPointer,
    WebGrabPointer,
    WebUngrabPointer,
    WebSetCursorImage,
    WebRefreshPointer,
    WebOfferImage,
    WebOfferText,
    WebClearClipboard,
    WebHasImage,
    WebFetchImage,
    WebFetchText,
    WebBeep,
    nullptr,  // AnswerDrop: the page's drops are files copied onto the drive (input.cpp)
    WebSetTextCaret,
    WebSetIconTitle,
    WebWantFonts,
};

}  // namespace

EM_JS(void, WebBell, (), { Module.web.beep(); });

WebState& Web()
{
    static WebState state;
    return state;
}

const HostDriver& WebDriver() { return webDriver; }

void WebBeep() { WebBell(); }
