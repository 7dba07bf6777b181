// Reading a session script of the most lines allowed: every line is split, shaped and
// checked before the program starts, so a long script must still load in moments.
#include "win/host/headless/headless.h"
#include "win/session/session.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LongScript()
{
    static const char* const lines[] = {
        "click in \"Morvane\" 120 80\n",
        "check pixel in \"Morvane\" 120 80 000000\n",
        "key Ctrl+Z\n",
        "check menutext \"Morvane\" 259 \"&Undo\\tCtrl+Z\"\n",
        "type \"icon.ico\"\n",
    };
    std::string script;
    for (size_t i = 0; i < kSessionMaxLines; ++i) script += lines[i % 5];
    return script;
}

void BM_LoadLongestScript(benchmark::State& state)
{
    HeadlessStart();
    std::string script = LongScript();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(SessionLoad(script, &error));
    HeadlessSetIdleHook(nullptr);
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)script.size());
}
BENCHMARK(BM_LoadLongestScript)->Unit(benchmark::kMillisecond);

}  // namespace
