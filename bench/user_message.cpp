// A message's round trip through the queue: PostMessage, GetMessage, DispatchMessage to a
// window procedure, on the headless host with a main window and a child shown.
#include "harness/run_until_idle.h"
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"

#include <benchmark/benchmark.h>

namespace {

long handled = 0;

LRESULT CALLBACK CountProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) {
        handled += (long)wParam;
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeWindows()
{
    UserReset();
    HeadlessStart();
    WNDCLASS wc{};
    wc.lpfnWndProc = CountProc;
    wc.lpszClassName = "Count";
    RegisterClass(&wc);
    HWND main = CreateWindow(
        "Count", "Bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 350, nullptr, nullptr, nullptr, nullptr);
    CreateWindow("Count", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 100, 100, main, (HMENU)1, nullptr, nullptr);
    HeadlessRunUntilIdle();
    return main;
}

void BM_PostGetDispatch(benchmark::State& state)
{
    HWND w = MakeWindows();
    MSG m;
    for (auto _ : state) {
        PostMessage(w, WM_USER, 1, 0);
        GetMessage(&m, nullptr, 0, 0);
        DispatchMessage(&m);
    }
    benchmark::DoNotOptimize(handled);
    UserReset();
}
BENCHMARK(BM_PostGetDispatch);

void BM_SendMessage(benchmark::State& state)
{
    HWND w = MakeWindows();
    for (auto _ : state) benchmark::DoNotOptimize(SendMessage(w, WM_USER, 1, 0));
    UserReset();
}
BENCHMARK(BM_SendMessage);

}  // namespace
