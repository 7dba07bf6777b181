// What the first text of a start costs: realising the faces of the first picture (the
// system font and MS Sans Serif) from their known files, and the same faces when the known
// files are missing and fontconfig finds them instead (its configuration read each time, as
// at a start). The second is the cost the first picture would carry if fontconfig were asked
// first; the resident memory it adds is given beside it.
#include "bench/resident.h"
#include "win/gdi/text_internal.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const char kWineFonts[] = "/usr/share/wine/fonts";
const char kLiberationSans[] = "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// Realises the first picture's two faces in a fresh context; false when either gave no font.
bool FirstText()
{
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT sans =
        CreateFont(-8, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    TEXTMETRIC tm{};
    bool ok = GetTextMetrics(dc, &tm);
    HGDIOBJ old = SelectObject(dc, sans);
    ok = GetTextMetrics(dc, &tm) && ok;
    SelectObject(dc, old);
    DeleteObject(sans);
    DeleteDC(dc);
    return ok;
}

// Realises the first text again and again from the given places, forgetting every realised
// face (and fontconfig's answers) each time, as a new start would. Both report the same
// counters: whether fontconfig was read, and the resident memory the process's first such
// realisation added.
void FirstTextFrom(benchmark::State& state, const char* bitmapDir, const char* fallback, long* firstAddedKb)
{
    for (auto _ : state) {
        GdiSetFontPaths(bitmapDir, fallback);
        long before = *firstAddedKb < 0 ? ResidentKb() : 0;
        if (!FirstText()) {
            state.SkipWithError("no font found: fonts-wine, fonts-liberation and fontconfig are needed");
            break;
        }
        if (*firstAddedKb < 0) *firstAddedKb = ResidentKb() - before;
    }
    state.counters["fontconfig_read"] = GdiFontconfigRead();
    state.counters["first_resident_added_mb"] = *firstAddedKb / 1024.0;
    GdiSetFontPaths(kWineFonts, kLiberationSans);
}

void FirstTextFromKnownFiles(benchmark::State& state)
{
    static long firstAddedKb = -1;
    FirstTextFrom(state, kWineFonts, kLiberationSans, &firstAddedKb);
}
BENCHMARK(FirstTextFromKnownFiles)->Unit(benchmark::kMicrosecond);

// The known files missing: fontconfig's configuration is read at each realisation.
void FirstTextThroughFontconfig(benchmark::State& state)
{
    static long firstAddedKb = -1;
    FirstTextFrom(state, "/nonexistent", "/nonexistent.ttf", &firstAddedKb);
}
BENCHMARK(FirstTextThroughFontconfig)->Unit(benchmark::kMillisecond);

}  // namespace
