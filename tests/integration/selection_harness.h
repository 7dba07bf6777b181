// What the selection's and screen capture's integration tests share: the headless host with
// a main window holding the Edit menu, an edit and a sample window, the program's clipboard
// resources, tool buttons that record the click they get, and a driver that acts on a modal
// dialog by input while an operation waits in it.
#pragma once

#include "model_harness.h"

#include "canvas/canvas.h"
#include "harness/run_until_idle.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/marquee.h"
#include "resources/resources.h"
#include "win/host/headless/headless_state.h"
#include "win/user/window_internal.h"

#include <deque>
#include <functional>

namespace selection_test {

using namespace model_test;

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

// The buttons' clicks as the tool buttons receive them: slot of each WM_LBUTTONUP.
inline std::vector<int> ToolClicks;

inline LRESULT CALLBACK ToolButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP) ToolClicks.push_back(GetDlgCtrlID(window) - IDT_LINE);
    return DefWindowProc(window, message, wParam, lParam);
}

// The main window's rows that the selection and capture rely on: deactivation hides a shown
// marquee; in capture mode moves, keys and releases go to the capture procedures.
inline LRESULT CALLBACK MainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && EditorState.SelectionShown == 1) ToggleMarquee(EditWindow);
        return 0;
    case WM_MOUSEMOVE:
        if (EditorState.CaptureMode == 1) CaptureSample(window, (SHORT)LOWORD(lParam), (SHORT)HIWORD(lParam));
        return 0;
    case WM_KEYDOWN:
        if (EditorState.CaptureMode == 1) CaptureKey((int)wParam);
        return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
        if (EditorState.CaptureMode == 1) EndCapture();
        return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
}

// A COLORREF (0x00BBGGRR) as the host carries pixels (0x00RRGGBB).
inline HostPixel HostColor(COLORREF c) { return (HostPixel)((c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF)); }

struct CanvasTest : ::testing::Test {
    static constexpr int kCell = 10;
    static constexpr int kMainX = 400, kMainY = 300;

    void SetUp() override
    {
        UserReset();
        StartModel();
        HINSTANCE instance = KernelProgramInstance();
        AppInstance = instance;
        AddClipboardResources(instance);
        WNDCLASS wc{};
        wc.lpfnWndProc = MainProc;
        wc.hInstance = instance;
        wc.lpszClassName = "CanvasTestMain";
        RegisterClass(&wc);
        wc.lpfnWndProc = DefWindowProc;
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        wc.lpszClassName = "CanvasTestPane";
        RegisterClass(&wc);
        wc.lpfnWndProc = ToolButtonProc;
        wc.lpszClassName = "CanvasTestTool";
        RegisterClass(&wc);

        HMENU menu = CreateMenu();
        HMENU edit = CreatePopupMenu();
        AppendMenu(edit, MF_STRING | MF_GRAYED, IDM_UNDO, "&Undo");
        AppendMenu(edit, MF_STRING | MF_GRAYED, IDM_CUT, "Cu&t");
        AppendMenu(edit, MF_STRING | MF_GRAYED, IDM_COPY, "&Copy");
        AppendMenu(edit, MF_STRING | MF_GRAYED, IDM_PASTE, "&Paste");
        AppendMenu(menu, MF_POPUP, (UINT)(uintptr_t)edit, "&Edit");
        MainWindow = CreateWindow("CanvasTestMain", "Morvane", WS_OVERLAPPEDWINDOW, kMainX, kMainY, 560, 420, nullptr,
            menu, instance, nullptr);
        ShowWindow(MainWindow, SW_SHOWNORMAL);
        LayoutMetrics.CellSize = kCell;
        EditWindow = CreateWindow("CanvasTestPane", "", WS_CHILD | WS_VISIBLE, 10, 10, 32 * kCell, 32 * kCell,
            MainWindow, (HMENU)IDC_EDIT, instance, nullptr);
        SampleWindow = CreateWindow("CanvasTestPane", "", WS_CHILD | WS_VISIBLE, 350, 10, 32, 32, MainWindow,
            (HMENU)IDC_PREVIEW, instance, nullptr);
        for (int slot = 0; slot < 16; ++slot)
            ToolTable[slot].window = CreateWindow("CanvasTestTool", "", WS_CHILD | WS_VISIBLE, 350 + 12 * (slot % 4),
                60 + 12 * (slot / 4), 10, 10, MainWindow, (HMENU)(intptr_t)(IDT_LINE + slot), instance, nullptr);
        DottedPen = CreatePen(PS_DOT, 1, 0);
        ToolClicks.clear();
        SetActiveWindow(MainWindow);
        HeadlessRunUntilIdle();
    }
    void TearDown() override
    {
        if (EditorState.CaptureMode == 1) EndCapture();
        DestroyWindow(MainWindow);
        DeleteObject(DottedPen);
        MainWindow = EditWindow = SampleWindow = ScreenWindow = 0;
        for (ToolSlot& slot : ToolTable) slot.window = 0;
    }

    // A selection of cells (l, t) to (r, b) as the select drag leaves it: the drag began at
    // (l, t)'s corner; shown, with its menu items set.
    static void Select(int l, int t, int r, int b)
    {
        EditorState.CurrentTool = IDT_SELECT;
        SHORT* band = EditorState.RubberBand;
        band[0] = (SHORT)(l <= r ? l * kCell : l * kCell + kCell - 1);
        band[1] = (SHORT)(t <= b ? t * kCell : t * kCell + kCell - 1);
        band[2] = (SHORT)(l <= r ? r * kCell + kCell - 1 : r * kCell);
        band[3] = (SHORT)(t <= b ? b * kCell + kCell - 1 : b * kCell);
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
