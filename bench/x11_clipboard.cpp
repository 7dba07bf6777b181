// The X11 host's fetch of a 1024 x 768 picture from another program on the same machine:
// the targets asked, the picture sent through the server and decoded. The other program
// offers the PNG alone, or a BMP beside it, which the host then takes. Runs on $DISPLAY, or
// on a private Xvfb with MORVANE_BENCH_XVFB=1:
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_x11_clipboard
#include "bench/bench_display.h"
#include "win/host/png_image.h"
#include "win/host/x11/bmp_image.h"
#include "win/host/x11/x11.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>

#include <csignal>
#include <memory>
#include <string>

#include "tests/layer/x11_offer.h"  // last: Xlib's macros clash with the headers above

namespace {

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

}  // namespace
