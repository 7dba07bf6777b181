// A pencil move on X11, measured as on the headless host: from the input event (a pointer
// motion the X server makes, injected through its test extension over a connection of its
// own) to the presented pixels (our present and a round trip to the server), at the scale
// MORVANE_SCALE chooses (1 without it). Runs on a
// private Xvfb when MORVANE_BENCH_XVFB=1, else on $DISPLAY; skips with a message when there
// is neither, or when the server has no test extension.
//   MORVANE_BENCH_XVFB=1 build/bench/bench/bench_canvas_x11
#include "bench/bench_display.h"
#include "canvas/canvas.h"
#include "image/image.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"
#include "tests/support/edit_window_classes.h"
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
    XvfbServer server;
    Injector input;
    std::string why;
    bool ready = false;
};

LRESULT CALLBACK SampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    LockedBlock bits(WorkImage.bits), header(WorkImage.header);
    SetDIBitsToDevice(dc, 0, 0, 32, 32, 0, 0, 0, 32, bits.bytes, (const BITMAPINFO*)header.bytes, DIB_RGB_COLORS);
    EndPaint(window, &paint);
    return 0;
}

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

Bench* Setup()
{
    static std::unique_ptr<Bench> b;
    if (b) return b.get();
    b = std::make_unique<Bench>();
    std::string name = BenchDisplay(b->server, &b->why);
    if (name.empty()) return b.get();
    const char* display = name.c_str();
    if (!X11Start(display, &b->why) || !b->input.Open(display, &b->why)) return b.get();
    KernelStartup("/tmp/morvane-bench/morvane", "/tmp");
    CreateBlankImage();
    RegisterEditWindowClasses("BenchMain", SampleProc, "BenchSample");
    MainWindow = CreateWindow("BenchMain", "Morvane", WS_OVERLAPPEDWINDOW, 0, 0, 400, 350, nullptr, nullptr,
        KernelProgramInstance(), nullptr);
    RECT client;
    GetClientRect(MainWindow, &client);
    LayoutMetrics.BorderX = LayoutMetrics.BorderY = 1;
    ComputeLayout(&LayoutMetrics, client.right, client.bottom);
    ChildPlace e = ChildRect(LayoutMetrics, CHILD_EDIT), s = ChildRect(LayoutMetrics, CHILD_SAMPLE);
    EditWindow = CreateWindow("OrvEdit", "", WS_CHILD | WS_VISIBLE | WS_BORDER, e.x, e.y, e.width, e.height, MainWindow,
        nullptr, KernelProgramInstance(), nullptr);
    SampleWindow = CreateWindow("BenchSample", "", WS_CHILD | WS_VISIBLE | WS_BORDER, s.x, s.y, s.width, s.height,
        MainWindow, nullptr, KernelProgramInstance(), nullptr);
    ToolTable[2].flags = TF_SELECTED | TF_LINEWIDTH | TF_WIDTHCURSOR;
    EditorState.CurrentTool = IDT_PENCIL;
    EditorState.SelectedSlot = 2;
    EditorState.LeftBrush = CreateSolidBrush(ColorTable[0]);
    ShowWindow(MainWindow, SW_SHOWNORMAL);
    UpdateWindow(MainWindow);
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
