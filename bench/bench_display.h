// The X display a benchmark runs on: a private Xvfb of 1024 x 768 when MORVANE_BENCH_XVFB=1,
// else $DISPLAY.
#pragma once

#include "tests/layer/x11_xvfb.h"
#include "win/host/x11/x11.h"

#include <cstdlib>
#include <memory>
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

// The X11 host on that display, started once for the benchmark program; host stays null,
// with why set, when there is no display or the host does not start.
struct X11Bench {
    XvfbServer server;
    const HostDriver* host = nullptr;
    std::string display, why;
};

inline X11Bench* X11Setup()
{
    static std::unique_ptr<X11Bench> b;
    if (b) return b.get();
    b = std::make_unique<X11Bench>();
    b->display = BenchDisplay(b->server, &b->why);
    if (!b->display.empty()) b->host = X11Start(b->display.c_str(), &b->why);
    return b.get();
}
