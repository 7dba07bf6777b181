// The editor's start on X11, each run a fresh process on a private Xvfb, measured against a
// bare Xlib window program (bench/bare) started the same way in the same run:
//   - exec to the first window mapped (medians of several runs, and their ratio);
//   - exec to the whole first picture presented, blank and with an icon on the command line
//     (the window's pixels equal to those it settles on), and its ratio to the bare window;
//   - the editor's resident memory one second after its start.
// Budgets: within 2.5 x the bare window and under 20 ms; with an icon under 25 ms.
#include "bench/start_runs.h"

namespace {

void EditorStart(benchmark::State& state)
{
    Session s;
    if (!s.Open(state)) return;
    Editor editor;
    std::string program = (editor.folder / "morvane").string();
    std::string bare = std::string(MORVANE_BENCH_DIR) + "/bare_window";
    std::string blank, icon;
    StartOnce(s.watcher, s.server.display, editor.folder, {program}, nullptr, &blank);
    StartOnce(s.watcher, s.server.display, editor.folder, {program, "checker.ico"}, nullptr, &icon);
    if (blank.empty() || icon.empty()) {
        state.SkipWithError("the editor showed no window");
        return;
    }
    std::vector<double> bareMap, editorMap, editorShown, iconShown;
    long resident = -1;
    for (auto _ : state) {
        for (int i = 0; i < kRuns; ++i) {
            bareMap.push_back(StartOnce(s.watcher, s.server.display, editor.folder, {bare}, nullptr).mapped);
            Run r = StartOnce(s.watcher, s.server.display, editor.folder, {program}, &blank);
            editorMap.push_back(r.mapped);
            editorShown.push_back(r.presented);
            iconShown.push_back(
                StartOnce(s.watcher, s.server.display, editor.folder, {program, "checker.ico"}, &icon).presented);
        }
        resident = StartOnce(s.watcher, s.server.display, editor.folder, {program}, nullptr, nullptr, true).residentKb;
    }
    double bareMs = Median(bareMap), editorMs = Median(editorMap);
    state.counters["bare_map_ms"] = bareMs;
    state.counters["editor_map_ms"] = editorMs;
    state.counters["ratio"] = bareMs > 0 ? editorMs / bareMs : 0;
    state.counters["shown_ratio"] = bareMs > 0 ? Median(editorShown) / bareMs : 0;
    state.counters["editor_shown_ms"] = Median(editorShown);
    state.counters["icon_shown_ms"] = Median(iconShown);
    state.counters["resident_mb"] = resident / 1024.0;
    bool held = editorMs < 20 && editorMs <= 2.5 * bareMs && Median(iconShown) >= 0 && Median(iconShown) < 25 &&
                resident >= 0 && resident < 8 * 1024;
    state.counters["within_budget"] = held;
}
BENCHMARK(EditorStart)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
