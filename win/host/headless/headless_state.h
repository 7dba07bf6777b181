// The headless host's state, shared by the files that implement its driver.
#pragma once

#include "win/host/headless/headless.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

struct HeadlessSurface {
    HostSurface id = 0;
    HostSurfaceDesc desc;
    HostRect outer;
    HostShowState state = HostShowState::Hidden;
    HostRect restored;  // the outer rect to return to from minimised or maximised
    const HostFramebuffer* framebuffer = nullptr;
};

struct HeadlessState {
    HeadlessOptions options;
    std::vector<HeadlessSurface> surfaces;  // stacking order: last is on top
    HostSurface nextId = 1;
    int pointerX = 0, pointerY = 0;
    HostSurface grab = 0;
    const HostCursor* cursor = nullptr;
    bool cursorVisible = true;
    unsigned buttons = 0, modifiers = 0;
    uint32_t clock = 0;
    std::deque<HostEvent> events;
    int dropAnswer = -1;  // USER's answer to the latest drag: 1 takes, 0 refuses, -1 none yet
    void (*idleHook)() = nullptr;
    int presents = 0;
    // The desktop as another program painted it (screen width x height); empty: the known picture.
    std::vector<HostPixel> desktop;
    // The clipboard, shared with "other programs" that tests stand in for.
    bool clipboardHasImage = false, clipboardHasText = false;
    HostImage clipboardImage;
    std::string clipboardText;
};

HeadlessState& Headless();
void HeadlessPush(HostEvent event);  // stamps the time, pointer, buttons and modifiers
HeadlessSurface* HeadlessFind(HostSurface id);

// The driver's entries, one family per file.
void HeadlessGetScreenSize(int* width, int* height);
bool HeadlessReadScreen(const HostRect& area, HostPixel* out);

HostSurface HeadlessCreateSurface(const HostSurfaceDesc& desc);
void HeadlessDestroySurface(HostSurface surface);
void HeadlessSetTitle(HostSurface surface, const std::string& title);
void HeadlessSetShowState(HostSurface surface, HostShowState state);
void HeadlessMoveSurface(HostSurface surface, const HostRect& outer);
void HeadlessRaiseSurface(HostSurface surface);
HostRect HeadlessFrameExtents(HostSurface surface);
void HeadlessGetFrameMetrics(HostFrameMetrics* metrics);
void HeadlessAttachFramebuffer(HostSurface surface, const HostFramebuffer* framebuffer);
void HeadlessPresent(HostSurface surface, const HostRect* rects, int count);

bool HeadlessNextEvent(HostEvent* event, int timeoutMs);
uint32_t HeadlessTickCount();
void HeadlessGetPointer(int* x, int* y);
void HeadlessWarpPointer(int x, int y);
bool HeadlessGrabPointer(HostSurface surface);
void HeadlessUngrabPointer();
void HeadlessSetCursorImage(const HostCursor* cursor);
void HeadlessRefreshPointer();

void HeadlessOfferImage(const HostImage& image);
void HeadlessOfferText(const std::string& utf8);
void HeadlessClearClipboard();
bool HeadlessHasImage();
bool HeadlessFetchImage(HostImage* out, int maxPixels);
bool HeadlessFetchText(std::string* utf8, size_t maxBytes);
void HeadlessAnswerDrop(HostSurface surface, bool accept);
