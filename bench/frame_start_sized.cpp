// The editor's start on X11 in a large window, its size given in the settings file beside
// the program, on a private Xvfb that holds it: exec to the bottom row of its first picture
// settled (medians of several runs), its resident memory one second after the start, and
// the memory each million window pixels costs above the 400 x 350 window measured in the
// same run. Under MORVANE_SCALE the screen is that many times larger.
#include "bench/start_runs.h"

namespace {

void EditorStartSized(benchmark::State& state)
{
    int width = (int)state.range(0), height = (int)state.range(1);
    // Under MORVANE_SCALE each window pixel is scale x scale screen pixels.
    const char* scaleText = std::getenv("MORVANE_SCALE");
    int scale = std::clamp(scaleText ? std::atoi(scaleText) : 1, 1, 2);
    Session s;
    if (!s.Open(state, (width + 64) * scale, (height + 64) * scale)) return;
    Editor editor;
    std::string program = (editor.folder / "morvane").string();
    auto Size = [&](int w, int h) {
        std::ofstream(editor.folder / "morvanik.ini", std::ios::trunc)
            << "[Morvane]\r\nXORG=0\r\nYORG=0\r\nXSIZE=" << w << "\r\nYSIZE=" << h << "\r\n";
        // The settings are written again at each end; they are rewritten before each start.
    };
    Size(width, height);
    std::string settled;
    StartOnce(s.watcher, s.server.display, editor.folder, {program}, nullptr, &settled, false, BottomRow);
    if (settled.empty()) {
        state.SkipWithError("the editor showed no window");
        return;
    }
    std::vector<double> shown;
    long large = -1, small = -1;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            Size(width, height);
            shown.push_back(
                StartOnce(s.watcher, s.server.display, editor.folder, {program}, &settled, nullptr, false, BottomRow)
                    .presented);
        }
        Size(width, height);
        large = StartOnce(s.watcher, s.server.display, editor.folder, {program}, nullptr, nullptr, true).residentKb;
        Size(400, 350);
        small = StartOnce(s.watcher, s.server.display, editor.folder, {program}, nullptr, nullptr, true).residentKb;
    }
    state.counters["shown_ms"] = Median(shown);
    state.counters["resident_mb"] = large / 1024.0;
    double megapixels = ((double)width * height - 400.0 * 350) / 1e6;
    state.counters["mb_per_megapixel"] = large >= 0 && small >= 0 ? (large - small) / 1024.0 / megapixels : -1;
}
BENCHMARK(EditorStartSized)->Args({1920, 1080})->Args({3840, 2160})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
