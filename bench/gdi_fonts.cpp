// What the first text of a start costs: realising the faces of the first picture (the
// system font and MS Sans Serif) from their known files, and the same faces when the known
// files are missing and fontconfig finds them instead (its configuration read each time, as
// at a start). The second is the cost the first picture would carry if fontconfig were asked
// first; the resident memory it adds is given beside it.
#include "win/gdi/text_internal.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

namespace {

const char kWineFonts[] = "/usr/share/wine/fonts";
const char kLiberationSans[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

long ResidentKb()
{
    std::ifstream in("/proc/self/status");
    std::string key;
    long kb = -1;
    while (in >> key) {
        if (key == "VmRSS:") {
            in >> kb;
            break;
        }
        std::getline(in, key);
    }
    return kb;
}

// Realises the first picture's two faces in a fresh context; false when either gave no font.
bool FirstText()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT sans = CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS,
                            "MS Sans Serif");
    TEXTMETRIC tm{};
    bool ok = GetTextMetrics(dc, &tm);
    HGDIOBJ old = SelectObject(dc, sans);
    ok = GetTextMetrics(dc, &tm) && ok;
    SelectObject(dc, old);
    DeleteObject(sans);
    DeleteDC(dc);
    return ok;
}

void FirstTextFromKnownFiles(benchmark::State& state)
{
    for (auto _ : state) {
        GdiSetFontPaths(kWineFonts, kLiberationSans);  // forgets every realised face
        if (!FirstText()) {
            state.SkipWithError("fonts-wine and fonts-liberation are needed");
            return;
        }
    }
    state.counters["fontconfig_read"] = GdiFontconfigRead();
}
BENCHMARK(FirstTextFromKnownFiles)->Unit(benchmark::kMicrosecond);

void FirstTextThroughFontconfig(benchmark::State& state)
{
    static long firstAddedKb = -1;  // what the process's first reading of fontconfig added
    for (auto _ : state) {
        GdiSetFontPaths("/nonexistent", "/nonexistent.ttf");  // fontconfig's answers forgotten too
        long before = firstAddedKb < 0 ? ResidentKb() : 0;
        if (!FirstText()) {
            state.SkipWithError("fontconfig finds no font here");
            return;
        }
        if (firstAddedKb < 0) firstAddedKb = ResidentKb() - before;
    }
    state.counters["fontconfig_read"] = GdiFontconfigRead();
    state.counters["first_resident_added_mb"] = firstAddedKb / 1024.0;
    GdiSetFontPaths(kWineFonts, kLiberationSans);
}
BENCHMARK(FirstTextThroughFontconfig)->Unit(benchmark::kMillisecond);

}  // namespace
