// The two windows that show the icon at its real size: the screen window, a field in the
// screen colour, and the sample lying centred on it. Transparent pixels hold the screen
// colour in their colour nibbles, so the sample draws the colour plane alone.
#include "palette/buttons.h"
#include "palette/previews.h"

#include "image/image.h"
#include "records/state.h"

namespace {

// The whole 32 x 32 colour plane in one call, through the image's own header and palette;
// line 0 of the block is the bottom row, as the header's positive height says.
void PaintSample(HWND window)
{
    PAINTSTRUCT ps;
    if (!WorkImage.bits || !WorkImage.header) {
        BeginPaint(window, &ps);  // validates: the request is not repeated
        EndPaint(window, &ps);
        return;
    }
    LockedBlock bits(WorkImage.bits);
    LockedBlock header(WorkImage.header);
    HDC dc = BeginPaint(window, &ps);
    if (dc && bits.bytes && header.bytes)
        SetDIBitsToDevice(dc, 0, 0, ICON_SIDE, ICON_SIDE, 0, 0, 0, ICON_SIDE, bits.bytes,
            (const BITMAPINFO*)header.bytes, DIB_RGB_COLORS);
    EndPaint(window, &ps);
}

// The sample stays on top of the field because the field never paints where the sample
// lies: its rectangle is cut from the clip, whatever order the two paint in.
void PaintScreen(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (dc) {
        if (SampleWindow && IsWindowVisible(SampleWindow)) {
            RECT sample;
            GetWindowRect(SampleWindow, &sample);
            POINT corners[2] = {{sample.left, sample.top}, {sample.right, sample.bottom}};
            ScreenToClient(window, &corners[0]);
            ScreenToClient(window, &corners[1]);
            ExcludeClipRect(dc, corners[0].x, corners[0].y, corners[1].x, corners[1].y);
        }
        RECT field;
        GetClientRect(window, &field);
        FillSolid(dc, &field, EditorState.ScreenBrush, EditorState.ScreenRGB);
    }
    EndPaint(window, &ps);
}

}  // namespace

LRESULT CALLBACK ORVSAMPLEPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PaintSample(window);
    return 0;
}

LRESULT CALLBACK ORVSCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
    PaintScreen(window);
    return 0;
}
