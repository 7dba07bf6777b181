// Opening a message box and closing it by a key, on the headless host: the box is laid out,
// created with its icon, text and buttons, drawn, answered by Enter and destroyed.
#include "win/host/headless/headless.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <benchmark/benchmark.h>

namespace {

void PushEnter()
{
    HeadlessKeyDown(VK_RETURN, '\r');
    HeadlessKeyUp(VK_RETURN);
}

void BM_MessageBoxOpenAndClose(benchmark::State& state)
{
    SetHost(HeadlessStart());
    UserReset();
    int answer = 0;
    for (auto _ : state) {
        PushEnter();
        answer = MessageBox(nullptr, "Overwrite existing file ?", "Morvane", MB_OKCANCEL | MB_ICONSTOP);
        benchmark::DoNotOptimize(answer);
    }
    if (answer != IDOK) state.SkipWithError("the box was not answered by Enter");
    UserReset();
}
BENCHMARK(BM_MessageBoxOpenAndClose)->Unit(benchmark::kMicrosecond);

}  // namespace
