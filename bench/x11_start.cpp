// The X11 host's share of the start budget: opening the display, making the main window,
// showing it and presenting its first 400 × 350 frame, until the server has it all (one
// round trip at the end), then closing again. Runs on $DISPLAY, or on a private Xvfb when
// MORVANE_BENCH_XVFB=1; without either it skips with a message.
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_x11_start
#include "bench/bench_display.h"
#include "win/host/x11/x11.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

void StartToFirstFrame(benchmark::State& state)
{
    XvfbServer server;
    std::string why, name = BenchDisplay(server, &why);
    if (name.empty()) {
        state.SkipWithError(why.c_str());
        return;
    }
    const char* display = name.c_str();
    HostFramebuffer fb{400, 350, std::vector<HostPixel>(400 * 350, 0xc0c0c0)};
    for (auto _ : state) {
        std::string error;
        const HostDriver* host = X11Start(display, &error);
        if (!host) {
            state.SkipWithError(error.c_str());
            return;
        }
        HostSurfaceDesc desc;
        desc.outer = {40, 40, 440, 390};
        desc.title = "Morvane";
        HostSurface s = host->CreateSurface(desc);
        host->AttachFramebuffer(s, &fb);
        host->SetShowState(s, HostShowState::Normal);
        HostRect all{0, 0, 400, 350};
        host->Present(s, &all, 1);
        int x, y;
        host->GetPointer(&x, &y);  // a round trip: the server has shown it all
        X11Stop();
    }
}

BENCHMARK(StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
