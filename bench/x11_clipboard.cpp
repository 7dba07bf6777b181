// The X11 host's fetch of a 1024 x 768 picture from another program on the same machine:
// the targets asked, the picture sent through the server and decoded. The other program
// offers the PNG alone, or a BMP beside it, which the host then takes. Runs on $DISPLAY, or
// on a private Xvfb with MORVANE_BENCH_XVFB=1:
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_x11_clipboard
#include "bench/bench_display.h"
#include "bench/resident.h"
#include "win/host/png_image.h"
#include "win/host/x11/bmp_image.h"
#include "win/host/x11/x11.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <memory>
#include <string>

#include "tests/layer/x11_offer.h"  // last: Xlib's macros clash with the headers above

namespace {

struct X11Bench {
    XvfbServer server;
    const HostDriver* host = nullptr;
    std::string display, why;
};

X11Bench* X11Setup()
{
    static std::unique_ptr<X11Bench> b;
    if (b) return b.get();
    b = std::make_unique<X11Bench>();
    b->display = BenchDisplay(b->server, &b->why);
    if (!b->display.empty()) b->host = X11Start(b->display.c_str(), &b->why);
    return b.get();
}

// Left half red, right half blue, as the paste benchmarks use.
HostImage BigPicture()
{
    HostImage big{1024, 768, std::vector<HostPixel>(1024 * 768)};
    for (size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = (i % 1024) < 512 ? 0xFF0000 : 0x0000FF;
    return big;
}

void Fetch(benchmark::State& state, bool withBmp)
{
    X11Bench* b = X11Setup();
    if (!b->host) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    X11Offers offers{{"image/png", {}}};
    EncodePng(BigPicture(), &offers.back().second);
    if (withBmp) {
        offers.push_back({"image/bmp", {}});
        X11EncodeBmp(BigPicture(), &offers.back().second);
    }
    pid_t owner = StartClipboardOffers(b->display, offers);
    HostImage image;
    for (int i = 0; i < 300 && !b->host->FetchImage(&image, 4096 * 4096); ++i) usleep(10000);  // until it owns
    for (auto _ : state) {
        if (!b->host->FetchImage(&image, 4096 * 4096) || image.width != 1024) {
            state.SkipWithError("the other program's picture did not arrive");
            break;
        }
    }
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
}

void BM_FetchImage1024x768PngOnly(benchmark::State& state) { Fetch(state, false); }
BENCHMARK(BM_FetchImage1024x768PngOnly);
void BM_FetchImage1024x768PngAndBmp(benchmark::State& state) { Fetch(state, true); }
BENCHMARK(BM_FetchImage1024x768PngAndBmp);

// What a 4096 x 4096 picture that another program offers costs us: held is the resident
// memory that stays after it was fetched as the clipboard's bitmap, read and the clipboard
// closed (for the life of the offer); peak is the most while the bitmap was open.
long PeakKb()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long kb = -1;
    while (in >> key && key != "VmHWM:") std::getline(in, key);
    in >> kb;
    return kb;
}

void BM_ClipboardPicture4096x4096(benchmark::State& state)
{
    X11Bench* b = X11Setup();
    if (!b->host) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    X11Offers offers{{"image/png", {}}};
    {
        HostImage big{4096, 4096, std::vector<HostPixel>(4096 * 4096)};
        for (size_t i = 0; i < big.pixels.size(); ++i) big.pixels[i] = (HostPixel)((i % 4096) * 0x010203 ^ (i / 4096) * 0x030201);
        EncodePng(big, &offers.back().second);
    }
    pid_t owner = StartClipboardOffers(b->display, offers);
    offers.clear();
    offers.shrink_to_fit();
    SetHost(b->host);
    for (int i = 0; i < 300 && !b->host->HasImage(); ++i) usleep(10000);  // until it owns
    long before = ResidentKb(), held = 0, peak = 0;
    for (auto _ : state) {
        std::ofstream("/proc/self/clear_refs") << "5";  // the peak from here
        if (!OpenClipboard(nullptr)) break;
        BITMAP info{};
        HBITMAP picture = (HBITMAP)GetClipboardData(CF_BITMAP);
        if (!picture || !GetObject(picture, sizeof info, &info) || info.bmWidth != 4096) {
            CloseClipboard();
            state.SkipWithError("the other program's picture did not arrive");
            break;
        }
        CloseClipboard();
        held = std::max(held, ResidentKb() - before);
        peak = std::max(peak, PeakKb() - before);
    }
    state.counters["held_mb"] = held / 1024.0;
    state.counters["peak_mb"] = peak / 1024.0;
    kill(owner, SIGKILL);
    waitpid(owner, nullptr, 0);
}
BENCHMARK(BM_ClipboardPicture4096x4096)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
