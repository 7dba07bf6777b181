// The two windows that show the icon at its real size: the backdrop in the screen colour
// and the sample over it.
#pragma once

#include "win/windows.h"

LRESULT CALLBACK ORVSAMPLEPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ORVSCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
