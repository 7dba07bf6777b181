// What the start benchmarks share: the editor copied into a folder of its own, each start a
// fresh process on a private Xvfb, timed from exec to its window mapped and to its picture
// settled, and its resident memory one second after the start.
#pragma once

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

inline constexpr int kRuns = 15;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double Median(std::vector<double> v)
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

inline pid_t Spawn(const std::string& display, const fs::path& folder, const std::vector<std::string>& args)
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

inline void End(pid_t child)
{
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// Waits for the next top-level window mapped on the screen; 0 after two seconds.
inline Window NextMap(Display* watcher)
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
inline std::string Picture(Display* watcher, Window window)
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
inline std::string BottomRow(Display* watcher, Window window)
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
inline Run StartOnce(Display* watcher, const std::string& display, const fs::path& folder,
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
