// The web host: the browser's page is the screen. A <canvas> shows a desktop with the
// program's top-level surfaces over it, composed here from their framebuffers; the page's
// script (page/host.js) turns pointer and keyboard events into host events, sets CSS cursors,
// carries the clipboard through the Clipboard API and keeps the drive in IndexedDB. USER draws
// every frame, caption and menu, as on the headless host; this host is the window manager
// only for what lies outside a window: minimised windows shown as icons on the desktop.
#pragma once

#include "win/host/host.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct WebSurface {
    HostSurface id = 0;
    HostSurfaceDesc desc;
    HostRect outer;
    HostShowState state = HostShowState::Hidden;
    const HostFramebuffer* framebuffer = nullptr;
    HostImage iconTitle;  // shown under its icon while it is minimised (USER draws it)
};

struct WebState {
    int screenWidth = 0, screenHeight = 0;  // in the program's pixels
    std::vector<uint32_t> screen;           // RGBA bytes as the canvas takes them, row by row
    std::vector<WebSurface> surfaces;       // stacking order: last is on top
    HostSurface nextId = 1;
    HostPixel desktopColour = 0x008080;
    HostImage desktopPicture;  // centred over the colour when the user chose one
    int pointerX = 0, pointerY = 0;
    unsigned buttons = 0, modifiers = 0;
    HostSurface grab = 0;
    const HostCursor* cursor = nullptr;
    std::deque<HostEvent> events;  // made here (icons, warps) ahead of the page's
    bool clipboardMayHaveImage = true;
    HostSurface caretSurface = 0;  // the focused text field's caret, in that surface's pixels
    HostRect caret;
};

WebState& Web();
WebSurface* WebFind(HostSurface id);
HostSurface WebSurfaceAt(int x, int y);
// Screen areas whose composition changed: composed again and shown on the canvas.
void WebRecompose(const HostRect& area);
void WebRecomposeAll();
// Where a minimised surface's icon lies on the desktop (empty when it is not minimised), and
// its icon with the title under it.
HostRect WebIconRect(HostSurface id);
HostRect WebIconArea(HostSurface id);
void WebResizeScreen(int width, int height);

// The driver's entries, one family per file.
void WebGetScreenSize(int* width, int* height);
bool WebReadScreen(const HostRect& area, HostPixel* out);
HostSurface WebCreateSurface(const HostSurfaceDesc& desc);
void WebDestroySurface(HostSurface surface);
void WebSetTitle(HostSurface surface, const std::string& title);
void WebSetShowState(HostSurface surface, HostShowState state);
void WebMoveSurface(HostSurface surface, const HostRect& outer);
void WebRaiseSurface(HostSurface surface);
HostRect WebFrameExtents(HostSurface surface);
void WebGetFrameMetrics(HostFrameMetrics* metrics);
void WebAttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer);
void WebPresent(HostSurface surface, const HostRect* rects, int count);
bool WebNextEvent(HostEvent* event, int timeoutMs);
uint32_t WebTickCount();
void WebGetPointer(int* x, int* y);
void WebWarpPointer(int x, int y);
bool WebGrabPointer(HostSurface surface);
void WebUngrabPointer();
void WebSetCursorImage(const HostCursor* cursor);
void WebRefreshPointer();
void WebOfferImage(const HostImage& image);
void WebOfferText(const std::string& utf8);
void WebClearClipboard();
bool WebHasImage();
bool WebFetchImage(HostImage* out, int maxPixels);
bool WebFetchText(std::string* utf8, size_t maxBytes);
void WebBeep();
void WebSetTextCaret(HostSurface surface, const HostRect& caret);
void WebSetIconTitle(HostSurface surface, const HostImage& title);
void WebWantFonts();
// Tells the page where the caret is on the screen now (after a move of its surface too).
void WebShowCaret();

// The host table, for the page's loader.
const HostDriver& WebDriver();
