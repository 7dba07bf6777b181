// What the selection's and screen capture's integration tests share: the editor started as
// WinMain starts it (the canvas's fixture), a selection made on its grid's real cells, the
// image's pixels read and set, and a driver that acts on a modal dialog by input while an
// operation waits in it.
#pragma once

#include "canvas_harness.h"

#include "records/marquee.h"
#include "win/host/headless/headless_state.h"

#include <deque>
#include <functional>

namespace selection_test {

using namespace canvas_test;

// Runs the next steps each time the program waits for input, in order, until one of them
// gives input (a wait with none ends the session); steps act as a user would.
inline std::deque<std::function<void()>> Steps;
inline int UnexpectedWaits = 0;  // waits after the last step: a dialog nobody expected

inline void RunNextStep()
{
    while (!Steps.empty() && Headless().events.empty()) {
        auto step = Steps.front();
        Steps.pop_front();
        step();
    }
    if (Headless().events.empty()) {
        ++UnexpectedWaits;
        HeadlessPressKey(VK_ESCAPE);  // ends it, so that the test ends and says so
    }
}

// Runs operation with the steps given; returns how many were left unused.
inline size_t RunWithSteps(const std::function<void()>& operation, std::deque<std::function<void()>> steps)
{
    Steps = std::move(steps);
    UnexpectedWaits = 0;
    HeadlessSetIdleHook(RunNextStep);
    operation();
    HeadlessSetIdleHook(nullptr);
    size_t left = Steps.size();
    Steps.clear();
    return left;
}

struct SelectionTest : CanvasTest {
    void TearDown() override
    {
        if (EditorState.CaptureMode == 1) EndCapture();
        CanvasTest::TearDown();
    }

    // A selection of cells (l, t) to (r, b) as the select drag leaves it: the drag began at
    // (l, t)'s corner; shown, with its menu items set.
    static void Select(int l, int t, int r, int b)
    {
        Use(IDT_SELECT);
        const int cell = LayoutMetrics.CellSize;
        SHORT* band = EditorState.RubberBand;
        band[0] = (SHORT)(l <= r ? l * cell : l * cell + cell - 1);
        band[1] = (SHORT)(t <= b ? t * cell : t * cell + cell - 1);
        band[2] = (SHORT)(l <= r ? r * cell + cell - 1 : r * cell);
        band[3] = (SHORT)(t <= b ? b * cell + cell - 1 : b * cell);
        ToggleMarquee(EditWindow);
        FinishSelection(EditWindow);
    }

    // One pixel of WorkImage, its index and whether it is transparent.
    static void SetPixelAt(int x, int y, int index, bool transparent = false)
    {
        LockedBlock bits(WorkImage.bits);
        SetColorIndex(x, y, bits.bytes, index);
        SetMaskBit(x, y, bits.bytes, transparent ? 1 : 0);
    }
    static int IndexAt(int x, int y)
    {
        LockedBlock bits(WorkImage.bits);
        return GetColorIndex(x, y, bits.bytes);
    }
    static int MaskAt(int x, int y)
    {
        LockedBlock bits(WorkImage.bits);
        return GetMaskBit(x, y, bits.bytes);
    }
    // A different index at every pixel, some of them transparent.
    static void FillPattern()
    {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) SetPixelAt(x, y, (x + 3 * y) % 16, (x * 7 + y) % 5 == 0);
    }

    static bool Enabled(UINT item) { return !Grayed(item); }
    static HostImage HostClipboardImage()
    {
        HostImage image;
        HeadlessFetchImage(&image, 1 << 24);
        return image;
    }
};

}  // namespace selection_test
