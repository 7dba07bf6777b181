// The headless host: a virtual screen of a chosen size with a known picture on it, top-level
// surfaces placed on it, a pointer, a keyboard, a clock, an in-memory clipboard and a window
// manager that can minimise and maximise. Tests drive it in process; session scripts drive
// it through the program. It records what happens instead of pretending.
#pragma once

#include "win/host/host.h"

#include <string>

struct HeadlessOptions {
    int screenWidth = 1024, screenHeight = 768;
    // The window frames this host's window manager leaves to USER to draw.
    int border = 1, frame = 4, caption = 20, menu = 18;
};

// Makes a fresh headless host (discarding any earlier one) and returns its driver.
const HostDriver* HeadlessStart(const HeadlessOptions& options = {});
const HeadlessOptions& HeadlessCurrentOptions();

// The known picture of the desktop at a screen position, where no window covers it.
HostPixel HeadlessDesktopPixel(int x, int y);

// The screen as it shows now: the desktop with every shown surface over it, in stacking order.
HostImage HeadlessScreenshot();

// Writes an image as a PNG file; false when the file cannot be written.
bool WritePng(const std::string& path, const HostImage& image);
bool WritePng(const std::string& path, const HostFramebuffer& framebuffer);
// Reads a PNG file (any colour type libpng can expand to 8-bit RGB); false when it cannot.
bool ReadPng(const std::string& path, HostImage* image);
