// The editor's start on X11, each run a fresh process on a private Xvfb, measured against a
// bare Xlib window program (bench/bare) started the same way in the same run:
//   - exec to the first window mapped (medians of several runs, and their ratio);
//   - exec to the whole first picture presented, blank and with an icon on the command line
//     (the window's pixels equal to those it settles on);
//   - the editor's resident memory one second after its start;
//   - the same for a window of 1920 x 1080 and of 3840 x 2160 (its size in the settings file),
//     and the memory each million window pixels costs above the 400 x 350 window.
// Budgets: within 2.5 x the bare window and under 20 ms; with an icon under 25 ms; under 8 MB.
#include "bench/resident.h"
#include "tests/layer/x11_xvfb.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr int kRuns = 15;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The program's own folder, so that its settings file is written there.
struct Editor {
    fs::path folder;
    Editor()
    {
        std::string pattern = (fs::temp_directory_path() / "morvane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            folder = pattern;
            fs::copy_file(fs::path(MORVANE_BINARY_DIR) / "morvane", folder / "morvane");
            fs::copy_file(fs::path(MORVANE_BINARY_DIR) / "morvanik.hlp", folder / "morvanik.hlp");
            fs::copy_file(
                fs::path(MORVANE_CORPUS_DIR) / "files" / "checker.ico", folder / "checker.ico");
        }
    }
    ~Editor()
    {
        std::error_code ignored;
        if (!folder.empty()) fs::remove_all(folder, ignored);
    }
};

pid_t Spawn(const std::string& display, const fs::path& folder, const std::vector<std::string>& args)
{
    pid_t child = fork();
    if (child == 0) {
        setenv("DISPLAY", display.c_str(), 1);
        if (chdir(folder.c_str()) != 0) _exit(126);
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

void End(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Waits for the next top-level window mapped on the screen; 0 after two seconds.
Window NextMap(Display* watcher)
{
    Clock::time_point limit = Clock::now() + std::chrono::seconds(2);
    while (Clock::now() < limit) {
        while (XPending(watcher)) {
            XEvent e;
            XNextEvent(watcher, &e);
            if (e.type == MapNotify) return e.xmap.window;
        }
        usleep(50);
    }
    return 0;
}

// The window's pixels as the server holds them, row by row without padding. Compared as
// bytes, so that each look costs little more than the copy from the server: the time to the
// settled picture is known to within one look.
std::string Picture(Display* watcher, Window window)
{
    XWindowAttributes a;
    std::string pixels;
    if (!XGetWindowAttributes(watcher, window, &a)) return pixels;
    XImage* image = XGetImage(watcher, window, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image) return pixels;
    size_t row = (size_t)a.width * image->bits_per_pixel / 8;
    pixels.reserve(row * a.height);
    for (int y = 0; y < a.height; ++y) pixels.append(image->data + (size_t)y * image->bytes_per_line, row);
    XDestroyImage(image);
    return pixels;
}

// The bottom row of the window only: a large window's whole picture costs more to read than
// its start, and the first present reaches the bottom row last.
std::string BottomRow(Display* watcher, Window window)
{
    XWindowAttributes a;
    std::string pixels;
    if (!XGetWindowAttributes(watcher, window, &a) || a.height < 1) return pixels;
    XImage* image = XGetImage(watcher, window, 0, a.height - 1, a.width, 1, AllPlanes, ZPixmap);
    if (!image) return pixels;
    pixels.assign(image->data, (size_t)a.width * image->bits_per_pixel / 8);
    XDestroyImage(image);
    return pixels;
}

struct Run {
    double mapped = -1, presented = -1;
    long residentKb = -1;
};

// One start: exec to the map, then (when a settled picture is given) to that picture.
Run StartOnce(Display* watcher, const std::string& display, const fs::path& folder,
    const std::vector<std::string>& args, const std::string* settled, std::string* settledOut = nullptr,
    bool memory = false, std::string (*look)(Display*, Window) = Picture)
{
    Run run;
    Clock::time_point start = Clock::now();
    pid_t child = Spawn(display, folder, args);
    Window window = NextMap(watcher);
    if (window) {
        run.mapped = Ms(Clock::now() - start);
        if (settled) {
            Clock::time_point limit = Clock::now() + std::chrono::seconds(2);
            while (Clock::now() < limit && look(watcher, window) != *settled)
                ;
            if (Clock::now() < limit) run.presented = Ms(Clock::now() - start);
        }
        if (settledOut) {
            usleep(500 * 1000);
            *settledOut = look(watcher, window);
        }
        if (memory) {
            usleep(1000 * 1000);
            run.residentKb = ResidentKb(child);
        }
    }
    End(child);
    XSync(watcher, True);
    return run;
}

struct Session {
    XvfbServer server;
    Display* watcher = nullptr;
    bool Open(benchmark::State& state, int width = 1024, int height = 768)
    {
        if (!server.Start(width, height, 24)) {
            state.SkipWithError("Xvfb did not start");
            return false;
        }
        watcher = XOpenDisplay(server.display.c_str());
        if (!watcher) {
            state.SkipWithError("cannot open the private Xvfb");
            return false;
        }
        XSelectInput(watcher, DefaultRootWindow(watcher), SubstructureNotifyMask);
        XSync(watcher, True);
        return true;
    }
    ~Session()
    {
        if (watcher) XCloseDisplay(watcher);
    }
};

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

// A large window: its size given in the settings file beside the program, on a screen that
// holds it. Resident memory at 400 x 350 is measured in the same run, for the cost per pixel.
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
