// The X11 host's budgets: presenting a 60 × 60 damaged area, a whole 400 × 350 frame, and
// reading one 32 × 32 screen sample. Runs on $DISPLAY, or on a private Xvfb when
// MORVANE_BENCH_XVFB=1; without either it skips with a message.
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_x11_host
// The "Flushed" cases add a round trip to the server after each call, so that they count
// the server's work as well as ours.
#include "bench/bench_display.h"
#include "win/host/x11/x11.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

struct BenchHost {
    XvfbServer server;
    const HostDriver* host = nullptr;
    HostSurface surface = 0;
    HostFramebuffer fb{400, 350, std::vector<HostPixel>(400 * 350, 0x808080)};
    std::string why;
};

BenchHost* Setup()
{
    static std::unique_ptr<BenchHost> b;
    if (b) return b.get();
    b = std::make_unique<BenchHost>();
    std::string name = BenchDisplay(b->server, &b->why);
    if (name.empty()) return b.get();
    const char* display = name.c_str();
    b->host = X11Start(display, &b->why);
    if (!b->host) return b.get();
    HostSurfaceDesc desc;
    desc.kind = HostSurfaceKind::Popup;
    desc.outer = {10, 10, 410, 360};
    b->surface = b->host->CreateSurface(desc);
    b->host->AttachFramebuffer(b->surface, &b->fb);
    b->host->SetShowState(b->surface, HostShowState::Normal);
    return b.get();
}

void Sync(const HostDriver* host)
{
    int x, y;
    host->GetPointer(&x, &y);  // a round trip: the server has done everything before it
}

void Present(benchmark::State& state, HostRect area, bool flushed)
{
    BenchHost* b = Setup();
    if (!b->host) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    HostPixel colour = 0;
    for (auto _ : state) {
        b->fb.pixels[(size_t)area.top * 400 + area.left] = ++colour;  // a real change each time
        b->host->Present(b->surface, &area, 1);
        if (flushed) Sync(b->host);
    }
    state.SetLabel(X11UsesSharedMemory() ? "shared memory available" : "XPutImage only");
}

void PresentDamaged60(benchmark::State& s) { Present(s, {100, 100, 160, 160}, false); }
void PresentDamaged60Flushed(benchmark::State& s) { Present(s, {100, 100, 160, 160}, true); }
void PresentFrame400x350(benchmark::State& s) { Present(s, {0, 0, 400, 350}, false); }
void PresentFrame400x350Flushed(benchmark::State& s) { Present(s, {0, 0, 400, 350}, true); }

void ReadScreen32(benchmark::State& state)
{
    BenchHost* b = Setup();
    if (!b->host) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    HostPixel area[32 * 32];
    for (auto _ : state) {
        benchmark::DoNotOptimize(b->host->ReadScreen({200, 150, 232, 182}, area));
        benchmark::ClobberMemory();
    }
}

BENCHMARK(PresentDamaged60);
BENCHMARK(PresentDamaged60Flushed);
BENCHMARK(PresentFrame400x350);
BENCHMARK(PresentFrame400x350Flushed);
BENCHMARK(ReadScreen32);

}  // namespace
