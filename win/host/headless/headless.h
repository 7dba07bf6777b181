// The headless host: a virtual screen of a chosen size with a known picture on it, top-level
// surfaces placed on it, a pointer, a keyboard, a clock, an in-memory clipboard and a window
// manager that can minimise and maximise. Tests drive it in process; session scripts drive
// it through the program. It records what happens instead of pretending.
#pragma once

#include "win/host/host.h"
#include "win/host/png_image.h"  // screenshots and pictures as PNG files

#include <string>

struct HeadlessOptions {
    int screenWidth = 1024, screenHeight = 768;
    // The window frames this host's window manager leaves to USER to draw.
    int border = 1, frame = 4, caption = 20, menu = 18;
};

// A surface as the host shows it.
struct HeadlessSurfaceInfo {
    HostRect outer;
    HostShowState state = HostShowState::Hidden;
    std::string title;
    int minWidth = 0, minHeight = 0;  // the size hints USER gave
};

// Makes a fresh headless host (discarding any earlier one) and returns its driver.
const HostDriver* HeadlessStart(const HeadlessOptions& options = {});
const HeadlessOptions& HeadlessCurrentOptions();

// The desktop at a screen position, where no window covers it: a known picture until
// another program paints it (below).
HostPixel HeadlessDesktopPixel(int x, int y);
// Another program paints the desktop, under every window: all of it one colour, or a
// picture with its top-left corner at (x, y), clipped to the screen.
void HeadlessFillDesktop(HostPixel colour);
void HeadlessPaintDesktop(int x, int y, const HostImage& image);

// The screen as it shows now: the desktop with every shown surface over it, in stacking order.
HostImage HeadlessScreenshot();

// ---- Driving the host in process (tests), as a person at its keyboard and mouse would -------
// Every event is stamped with the host's clock, which moves only when told or when the
// program waits with a timeout; presses and releases move it by a few milliseconds, so that
// two presses in a row are a double click only when they are meant to be.

void HeadlessMoveMouse(int x, int y);
void HeadlessPressButton(int button = HostLeft);
void HeadlessReleaseButton(int button = HostLeft);
void HeadlessClick(int x, int y, int button = HostLeft);  // move, press, release
void HeadlessDoubleClick(int x, int y, int button = HostLeft);
// A key going down and up; ch is the character it types, a Unicode code point (0 for none).
void HeadlessKeyDown(unsigned vk, unsigned ch = 0);
void HeadlessKeyUp(unsigned vk);
// A key pressed with modifiers (HostShift, HostControl, HostAlt) held around it; the
// character follows the key and the modifiers as a US keyboard types it.
void HeadlessPressKey(unsigned vk, unsigned modifiers = 0);
// Types UTF-8 text key by key (Shift held for capitals and shifted signs); a character no
// key of the US layout has is typed by a key without a virtual key, as an input method does.
void HeadlessTypeText(const std::string& text);
void HeadlessAdvanceClock(uint32_t ms);
// The window manager's own controls: its close request, minimise/maximise/restore, a move.
void HeadlessRequestClose(HostSurface surface);
void HeadlessRequestState(HostSurface surface, HostShowState state);
void HeadlessRequestMove(HostSurface surface, const HostRect& outer);
// Another program puts something on the clipboard.
void HeadlessOtherProgramCopiesImage(const HostImage& image);
void HeadlessOtherProgramCopiesText(const std::string& utf8);
void HeadlessOtherProgramClearsClipboard();  // takes the clipboard and offers nothing
void HeadlessEndSession();                   // the Quit event
// Another program drags files (host paths) over the surface under the pointer, or drops
// them there; HeadlessDropAnswer is USER's answer to the latest drag: 1 it takes them, 0 it
// refuses, -1 no answer yet.
void HeadlessDragFiles(const std::vector<std::string>& files);
void HeadlessDropFiles(const std::vector<std::string>& files);
int HeadlessDropAnswer();
// An event that carries nothing: a program waiting for input runs its queue once more
// (paints, timers that fell due) before it waits again.
void HeadlessWake();

// Runs when the program waits for input (NextEvent with a timeout other than 0) and the
// queue is empty; it may push events. Null removes it.
void HeadlessSetIdleHook(void (*hook)());

// What the host holds, for checks.
const HostCursor* HeadlessCursor();  // nullptr: no visible cursor
HostSurface HeadlessGrab();
int HeadlessPresentCount();
HostPixel HeadlessScreenPixel(int x, int y);  // 0 off the screen
bool HeadlessOnScreen(int x, int y);
const HeadlessSurfaceInfo* HeadlessSurfaceInfoOf(HostSurface surface);
HostSurface HeadlessSurfaceTitled(const std::string& title);  // the topmost so titled; 0: none
// What the clipboard offers now (whoever put it there); nullptr for none.
const HostImage* HeadlessOfferedImage();
const std::string* HeadlessOfferedText();
