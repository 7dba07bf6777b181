// Choosing the colours of the left and right mouse buttons and the screen colour.
#include "palette/palette.h"

#include "app/ids.h"
#include "app/state.h"
#include "image/image.h"

HWND LeftIndicator, RightIndicator, ScreenIndicator;
HWND ColorButtons[16];

namespace {

void ReplaceBrush(HBRUSH* brush, COLORREF color)
{
    if (*brush)
        DeleteObject((HGDIOBJ)*brush);
    *brush = CreateSolidBrush(color);
}

void Invalidate(HWND window)
{
    if (window)
        InvalidateRect(window, nullptr, FALSE);
}

}  // namespace

void SetLeftColor(int buttonId)
{
    EditorState.LeftColor = (SHORT)(buttonId - IDC_COLOR0);
    EditorState.LeftRGB = ColorTable[EditorState.LeftColor];
    Invalidate(LeftIndicator);
    ReplaceBrush(&EditorState.LeftBrush, EditorState.LeftRGB);
}

void SetRightColor(int buttonId)
{
    EditorState.RightColor = (SHORT)(buttonId - IDC_COLOR0);
    EditorState.RightRGB = ColorTable[EditorState.RightColor];
    Invalidate(RightIndicator);
    ReplaceBrush(&EditorState.RightBrush, EditorState.RightRGB);
}

void SetScreenColor(int buttonId)
{
    EditorState.ScreenColor = (SHORT)(buttonId - IDC_COLOR0);
    EditorState.ScreenRGB = ColorTable[EditorState.ScreenColor];
    ReplaceBrush(&EditorState.ScreenBrush, EditorState.ScreenRGB);
    RecolorTransparent();
    Invalidate(ScreenIndicator);
    Invalidate(ScreenWindow);
    Invalidate(SampleWindow);
    Invalidate(EditWindow);
}

void CreateColorBrushes()
{
    ReplaceBrush(&EditorState.LeftBrush, EditorState.LeftRGB);
    ReplaceBrush(&EditorState.RightBrush, EditorState.RightRGB);
    ReplaceBrush(&EditorState.ScreenBrush, EditorState.ScreenRGB);
}

void DeleteColorBrushes()
{
    for (HBRUSH* brush : {&EditorState.LeftBrush, &EditorState.RightBrush, &EditorState.ScreenBrush}) {
        if (*brush)
            DeleteObject((HGDIOBJ)*brush);
        *brush = nullptr;
    }
}

void ReapplyColors()
{
    SetLeftColor(IDC_COLOR0 + EditorState.LeftColor);
    SetRightColor(IDC_COLOR0 + EditorState.RightColor);
    SetScreenColor(IDC_COLOR0 + EditorState.ScreenColor);
}
