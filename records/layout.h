// The geometry of the main window's 38 children: LayoutMetrics, the layout in use, and the
// pure integer functions that compute a layout from the client size and the border metrics,
// with no window.
#pragma once

#include "win/windef.h"

struct LayoutMetricsRecord {
    int ClientWidth, ClientHeight;  // the client size this layout was computed for
    int BorderX, BorderY;           // SM_CXBORDER and SM_CYBORDER, read once at start-up
    int SampleSize, ScreenSize;
    int Margin;
    int CellSize;  // screen pixels per icon pixel in the edit grid
    int EditSize;
    int ToolButtonSize;
    int ColorButtonWidth, ColorButtonHeight;
    int EditX, EditY;
    int ColorButtonsX, ColorButtonsY;
    int IndicatorWidth, IndicatorHeight;
    int IndicatorX, IndicatorY;
    int ScreenIndicatorX, ScreenIndicatorY;
    int ToolButtonsX, ToolButtonsY;
    int SampleX, SampleY;
    int ScreenX, ScreenY;
};

extern LayoutMetricsRecord LayoutMetrics;

// Fills every field of metrics but BorderX and BorderY from the client size and those two.
void ComputeLayout(LayoutMetricsRecord* metrics, int width, int height);

// The children in the order of creation and of relayout.
// clang-format off
enum LayoutChild {
    CHILD_EDIT, CHILD_SAMPLE, CHILD_SCREEN,
    CHILD_LEFT_INDICATOR, CHILD_RIGHT_INDICATOR, CHILD_SCREEN_INDICATOR,
    CHILD_COLOR0,                 // colour buttons 0..15
    CHILD_TOOL0 = CHILD_COLOR0 + 16,  // tool buttons 0..15
    CHILD_COUNT = CHILD_TOOL0 + 16,   // 38
};
// clang-format on

struct ChildPlace {
    int x, y, width, height;  // outer rectangle in the main window's client coordinates
};
ChildPlace ChildRect(const LayoutMetricsRecord& metrics, int child);
int ChildControlId(int child);  // IDC_EDIT, IDC_PREVIEW, IDC_LEFTCOLOR, ... IDT_LINE + t
