// Plays arbitrary session scripts against a small program in process: the script is read
// whole (its bounds, words, quotes and shapes), and a script that parses runs to its end
// against a window with a menu, a message box and a list box, with the program's end and the
// file checks after it. Nothing may crash, hang or read beyond a buffer, whatever the lines
// say; a refused script says why. Screenshots write files, so scripts naming them are left
// out; every other path is only read.
#include "win/host/headless/headless.h"
#include "win/session/session.h"
#include "win/user/window_internal.h"
#include "win/windows.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

LRESULT CALLBACK FuzzProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        CreateWindow("listbox", "", WS_CHILD | WS_VISIBLE | LBS_STANDARD, 10, 10, 100, 80, hwnd, (HMENU)(intptr_t)7,
            nullptr, nullptr);
        SendDlgItemMessage(hwnd, 7, LB_ADDSTRING, 0, (LPARAM) "one");
        return 0;
    case WM_RBUTTONDOWN: MessageBox(hwnd, "Save?", "Fuzz", MB_YESNOCANCEL | MB_ICONQUESTION); return 0;
    case WM_COMMAND:
        if (wParam == 100) PostMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    case WM_DESTROY: PostQuitMessage(0); return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

int FuzzProgram()
{
    WNDCLASS wc{};
    wc.lpfnWndProc = FuzzProc;
    wc.lpszClassName = "Fuzz";
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
    if (!RegisterClass(&wc)) return 0;
    HMENU menu = CreateMenu(), file = CreatePopupMenu();
    AppendMenu(file, MF_STRING, 100, "E&xit\tAlt+F4");
    AppendMenu(menu, MF_POPUP, (UINT)(uintptr_t)file, "&File");
    HWND w = CreateWindow("Fuzz", "Fuzz", WS_OVERLAPPEDWINDOW, 20, 10, 300, 200, nullptr, menu, nullptr, nullptr);
    if (!w) return 0;
    ShowWindow(w, SW_SHOWNORMAL);
    UpdateWindow(w);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessage(&m);
    }
    return (int)m.wParam;
}

// What the runner says of each failing line would drown the fuzzer's own reports.
struct QuietStderr {
    int saved = dup(2);
    QuietStderr()
    {
        int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, 2), close(null);
    }
    ~QuietStderr()
    {
        if (saved >= 0) dup2(saved, 2), close(saved);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string script((const char*)data, size);
    if (script.find("screenshot") != std::string::npos) return 0;
    UserReset();
    HeadlessStart({320, 240});
    KernelResetFailures();
    std::string error;
    QuietStderr quiet;
    if (SessionLoad(script, &error)) {
        int status = FuzzProgram();
        SessionFinish(status);
    } else if (error.empty()) {
        __builtin_trap();  // a refusal always says why
    }
    HeadlessSetIdleHook(nullptr);
    KernelResetFailures();
    UserReset();
    return 0;
}
