// Stand-ins for the edit window's and the shape tools' procedures until they are written;
// each goes when its procedure is written.
#include "canvas/canvas.h"

LRESULT CALLBACK ORVEDITPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
void RubberBandStart(HWND, int, int, int) {}
void RubberBandTrack(HWND, int, int) {}
void RubberBandFinish(HWND, int, int, int, int) {}
void NormalizeRect(SHORT*) {}
