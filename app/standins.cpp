// Stand-ins for the frame's procedures until they are written; each goes when its
// procedure is written.
#include "app/frame.h"
#include "resources/resources.h"

LRESULT CALLBACK APPWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
void DispatchCommand(HWND, int) {}
void SetLineWidth(int, int) {}
BOOL CALLBACK APPABOUT(HWND, UINT, WPARAM, LPARAM) { return FALSE; }
static void DoNothing() {}
void (*CursorRefreshHook)() = DoNothing;
HFONT LabelFont;
void AddFrameResources(HINSTANCE) {}
