// Stand-ins for the toolbox's and previews' procedures until they are written; each goes
// when its procedure is written.
#include "palette/previews.h"
#include "palette/tools.h"
#include "resources/resources.h"

BOOL CreateButtons(HINSTANCE) { return TRUE; }
LRESULT CALLBACK ORVBUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
void DrawButtonItem(const DRAWITEMSTRUCT*) {}
void DrawToolFace(HDC, int, BOOL) {}
LRESULT CALLBACK ORVSAMPLEPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
LRESULT CALLBACK ORVSCREENPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProc(window, message, wParam, lParam);
}
void AddToolResources(HINSTANCE) {}
