// The X display a benchmark runs on: a private Xvfb of 1024 x 768 when MORVANE_BENCH_XVFB=1,
// else $DISPLAY.
#pragma once

#include "tests/layer/x11_xvfb.h"

#include <cstdlib>
#include <string>

// The display's name, or an empty text with why set when there is none. The server must
// live as long as the display is used.
inline std::string BenchDisplay(XvfbServer& server, std::string* why)
{
    const char* own = std::getenv("MORVANE_BENCH_XVFB");
    if (own && *own == '1') {
        if (server.Start(1024, 768, 24)) return server.display;
        *why = "Xvfb did not start";
        return "";
    }
    const char* display = std::getenv("DISPLAY");
    if (display && *display) return display;
    *why = "no X display: set DISPLAY or MORVANE_BENCH_XVFB=1";
    return "";
}
