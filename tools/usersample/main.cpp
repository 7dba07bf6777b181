// The smallest Windows program on our services: a main window with a menu whose title counts
// the clicks on its client area and shows the command line; File Exit (Alt+F4) closes it.
#include "win/windows.h"

#include <cstdio>

namespace {

int clicks = 0;
char commandLine[80];

void ShowTitle(HWND hwnd)
{
    char title[160];
    wsprintf(title, "Sample %d [%s]", clicks, commandLine);
    SetWindowText(hwnd, title);
}

LRESULT CALLBACK SAMPLEPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: ShowTitle(hwnd); return 0;
    case WM_LBUTTONDOWN:
        ++clicks;
        ShowTitle(hwnd);
        return 0;
    case WM_COMMAND:
        if (wParam == 100) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(3); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace

int PASCAL WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR line, int show)
{
    lstrcpyn(commandLine, line, sizeof commandLine);
    WNDCLASS wc{};
    wc.lpfnWndProc = SAMPLEPROC;
    wc.hInstance = instance;
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = "Sample";
    if (!RegisterClass(&wc)) return 0;
    HMENU menu = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "E&xit");
    AppendMenu(menu, MF_POPUP, (UINT)(uintptr_t)file, "&File");
    HWND hwnd =
        CreateWindow("Sample", "Sample", WS_OVERLAPPEDWINDOW, 20, 10, 400, 350, nullptr, menu, instance, nullptr);
    if (!hwnd) return 0;
    ShowWindow(hwnd, show);
    UpdateWindow(hwnd);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return (int)m.wParam;
}
