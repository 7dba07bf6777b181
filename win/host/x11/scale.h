// The X11 host's integer scale for high-density screens, free of X headers so that its rules
// can be tested on their own. Under a scale N each framebuffer pixel shows as N x N screen
// pixels and the program keeps its Windows 3.x coordinates: program point p covers the
// screen pixels p * N .. p * N + N - 1.
#pragma once

#include "win/host/host.h"
#include "win/host/x11/cursor_planes.h"

#include <string>

constexpr int kMaxScale = 8;

// The scale of a screen of dpi dots per inch (Xft.dpi): 96 gives 1, 192 gives 2; dpi / 96
// rounded down, within 1 .. kMaxScale.
int X11ScaleOfDpi(double dpi);

// The scale from the value of MORVANE_SCALE (nullptr or empty: not set), which wins, else
// from the text of Xft.dpi (nullptr: none; an unreadable one counts as none). A
// MORVANE_SCALE that is not a whole number 1 .. kMaxScale is ignored, and *warning says so
// in one line for the user (left empty otherwise).
int X11ChooseScale(const char* scaleVariable, const char* xftDpi, std::string* warning);

// Screen to program: rounds toward minus infinity, so that a screen pixel left of or above
// the origin belongs to program pixel -1, not 0.
inline int X11DivDown(int v, int n) { return v >= 0 ? v / n : -((-v + n - 1) / n); }
inline int X11DivUp(int v, int n) { return -X11DivDown(-v, n); }

// The program pixels an area of a window's screen pixels touches (an exposure to repaint).
HostRect X11ProgramArea(const HostRect& screen, int n);

// The program's position of a window whose client area lies at screen position at (one
// axis): the first program pixel whose block starts inside the window. *phase is then how
// far the window lies left of that block, 0 .. n - 1, so that screen pixel s of the window
// belongs to program pixel X11DivDown(s + phase, n).
int X11ProgramPosition(int at, int n, int* phase);

// Writes count packed pixels of bytesPerPixel bytes (2, 3 or 4) each n times over into out,
// which holds count * n pixels.
void X11WidenRow(const void* packed, int count, int bytesPerPixel, int n, void* out);

// The cursor's planes with each pixel as an n x n block.
X11CursorPlanes X11ScalePlanes(const X11CursorPlanes& planes, int n);
