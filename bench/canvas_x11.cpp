// A pencil move on X11 on the editor's own frame at 400 x 350, measured as on the headless
// host: from the input event (a pointer motion the X server makes, injected through its test
// extension over a connection of its own) to the presented pixels (our present and a round
// trip to the server), at the scale MORVANE_SCALE chooses (1 without it). Runs on a private
// Xvfb when MORVANE_BENCH_XVFB=1, else on $DISPLAY; skips with a message when there is
// neither, or when the server has no test extension.
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_canvas_x11
#include "bench/bench_display.h"
#include "bench/placed_editor.h"
#include "image/image.h"
#include "records/layout.h"
#include "records/state.h"
#include "win/host/x11/x11.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <dlfcn.h>
#include <memory>

namespace {

// The injecting connection, through the libraries' own entry points.
struct Injector {
    void* display = nullptr;
    int (*fakeMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*fakeButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*flush)(void*) = nullptr;
    int (*sync)(void*, int) = nullptr;
    bool Open(const char* name, std::string* why)
    {
        // Looked up through the test extension's own object, which brings the shared libX11 it
        // needs: the editor's Xlib may be linked in, and then exports nothing.
        void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
        if (!xtst) {
            *why = "libXtst.so.6 is not installed";
            return false;
        }
        auto open = (void* (*)(const char*))dlsym(xtst, "XOpenDisplay");
        fakeMotion = (int (*)(void*, int, int, int, unsigned long))dlsym(xtst, "XTestFakeMotionEvent");
        fakeButton = (int (*)(void*, unsigned, int, unsigned long))dlsym(xtst, "XTestFakeButtonEvent");
        flush = (int (*)(void*))dlsym(xtst, "XFlush");
        sync = (int (*)(void*, int))dlsym(xtst, "XSync");
        display = open ? open(name) : nullptr;
        if (!display || !fakeMotion || !fakeButton || !flush || !sync) {
            *why = "the display's test extension cannot be used";
            return false;
        }
        return true;
    }
    // At a program point: on the screen, the first pixel of its block under the host's scale.
    void Motion(int x, int y)
    {
        fakeMotion(display, -1, x * X11Scale(), y * X11Scale(), 0);
        flush(display);
    }
    void Button(bool down)
    {
        fakeButton(display, 1, down, 0);
        sync(display, 0);
    }
};

struct Bench {
    Injector input;
    std::string why;
    bool ready = false;
};

// Dispatches what has come until done() holds; false after a second without it.
template <class Done>
bool PumpUntil(Done done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    MSG m;
    while (!done()) {
        if (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessage(&m);
        } else if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
    }
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    return true;
}

// The X11 host, the injecting connection and the editor at (0, 0), started once; the pencil
// is its current tool.
Bench* Setup()
{
    static std::unique_ptr<Bench> b;
    if (b) return b.get();
    b = std::make_unique<Bench>();
    X11Bench* x11 = X11Setup();
    if (!x11->host) {
        b->why = x11->why;
        return b.get();
    }
    if (!b->input.Open(x11->display.c_str(), &b->why)) return b.get();
    StartUserOn(x11->host);
    if (!StartPlacedEditor(0, 0, 400, 350)) {
        b->why = "the editor did not start";
        return b.get();
    }
    PumpUntil([] { return false; });  // a second for the window to be mapped and drawn
    b->ready = true;
    return b.get();
}

POINT ScreenOfCell(int cx, int cy)
{
    int cell = LayoutMetrics.CellSize;
    POINT p{cx * cell + cell / 2, cy * cell + cell / 2};
    ClientToScreen(EditWindow, &p);
    return p;
}

int CellIndex(int cx, int cy)
{
    LockedBlock bits(WorkImage.bits);
    return GetColorIndex(cx, cy, bits.bytes);
}

}  // namespace

static void BM_PencilMoveX11_400x350(benchmark::State& state)
{
    Bench* b = Setup();
    if (!b->ready) {
        state.SkipWithError(b->why.c_str());
        return;
    }
    POINT start = ScreenOfCell(2, 2);
    b->input.Motion(start.x, start.y);
    b->input.Button(true);
    if (!PumpUntil([] { return EditorState.LeftButtonDown == 1 && CellIndex(2, 2) == 0; })) {
        state.SkipWithError("the press did not reach the edit window");
        b->input.Button(false);
        return;
    }
    int i = 0;
    for (auto _ : state) {
        int cx = 4 + i % 26, cy = 4 + (i / 26) % 26;
        if (++i % (26 * 26) == 0) {
            state.PauseTiming();
            FillBlankBits((BYTE*)GlobalLock(WorkImage.bits));
            GlobalUnlock(WorkImage.bits);
            state.ResumeTiming();
        }
        POINT p = ScreenOfCell(cx, cy);
        b->input.Motion(p.x, p.y);
        if (!PumpUntil([&] { return CellIndex(cx, cy) == 0; })) {
            state.SkipWithError("a move did not paint");
            break;
        }
        POINT round;
        GetCursorPos(&round);  // a round trip: the server has taken the present
    }
    b->input.Button(false);
    PumpUntil([] { return EditorState.LeftButtonDown == 0; });
}
BENCHMARK(BM_PencilMoveX11_400x350)->Unit(benchmark::kMicrosecond);
