// What a 4096 x 4096 picture that another program offers on the X11 clipboard costs the
// program: fetched as the clipboard's bitmap, read, and the clipboard closed. Runs on
// $DISPLAY, or on a private Xvfb with MORVANE_BENCH_XVFB=1:
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_x11_clipboard_memory
#include "bench/bench_display.h"
#include "bench/resident.h"
#include "win/host/png_image.h"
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

// held: the resident memory that stays for the life of the offer; peak: the most while the
// bitmap was in hand.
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
