// The test program's window procedures and commands. What it shows (title "USER Test", the
// menu, the accelerators, the dialog) is fixed and described at the top of testapp.h.
#include "tests/testapp/testapp.h"

#include <cstdio>
#include <cstring>
#include <string>

TestAppState TestApp;

namespace {

HINSTANCE g_instance;
WNDPROC g_buttonProc;  // the standard button procedure under the subclassed "Draw"
const RECT kPicture{10, 100, 42, 132};

void Status(const std::string& text) { SetDlgItemText(TestApp.main, IDC_T_STATUS, text.c_str()); }

std::string HelpPath()
{
    char path[MAX_PATH_CHARS];
    int n = GetModuleFileName(g_instance, path, sizeof path);
    std::string dir(path, n > 0 ? n : 0);
    size_t cut = dir.find_last_of("\\:");
    return (cut == std::string::npos ? std::string() : dir.substr(0, cut + 1)) + "testapp.hlp";
}

// ---- The dialog ------------------------------------------------------------------------

const char* const kFruit[] = {"Mango", "Apple", "Lemon", "Cherry", "Banana", "Kiwi", "Date", "Fig", "Grape", "Elder"};

void FillDialog(HWND dialog)
{
    SendDlgItemMessage(dialog, IDC_T_NAME, EM_LIMITTEXT, 20, 0);
    SetDlgItemText(dialog, IDC_T_NAME, "Hello");
    for (const char* fruit : kFruit)
        SendDlgItemMessage(dialog, IDC_T_ITEMS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fruit));
    char pattern[16] = "*.*";
    DlgDirList(dialog, pattern, IDC_T_FILES, IDC_T_DIR, DDL_DIRECTORY | DDL_DRIVES);
    CheckDlgButton(dialog, IDC_T_ONE, 1);
}

void ReportDialog(HWND dialog)
{
    char name[32], item[64] = "";
    GetDlgItemText(dialog, IDC_T_NAME, name, sizeof name);
    int selected = static_cast<int>(SendDlgItemMessage(dialog, IDC_T_ITEMS, LB_GETCURSEL, 0, 0));
    if (selected >= 0) SendDlgItemMessage(dialog, IDC_T_ITEMS, LB_GETTEXT, selected, reinterpret_cast<LPARAM>(item));
    char text[256];
    std::snprintf(text, sizeof text, "Dialog OK: name=%s, manual=%u, auto=%u, radio=%s, item=%s", name,
        IsDlgButtonChecked(dialog, IDC_T_MANUAL), IsDlgButtonChecked(dialog, IDC_T_AUTO),
        IsDlgButtonChecked(dialog, IDC_T_TWO) ? "Two" : "One", item);
    Status(text);
}

void FileListCommand(HWND dialog, WORD code)
{
    char text[MAX_PATH_CHARS];
    if (code == LBN_SELCHANGE) {
        if (DlgDirSelectEx(dialog, text, sizeof text, IDC_T_FILES)) std::strcat(text, "*.*");
        SetDlgItemText(dialog, IDC_T_NAME, text);
    } else if (code == LBN_DBLCLK && DlgDirSelectEx(dialog, text, sizeof text, IDC_T_FILES)) {
        std::strcat(text, "*.*");
        DlgDirList(dialog, text, IDC_T_FILES, IDC_T_DIR, DDL_DIRECTORY | DDL_DRIVES);
    }
}

BOOL CALLBACK TESTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        FillDialog(dialog);
        SetFocus(GetDlgItem(dialog, IDC_T_NAME));
        SendDlgItemMessage(dialog, IDC_T_NAME, EM_SETSEL, 0, MAKELPARAM(0, 0x7FFF));
        return FALSE;  // the focus is set
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            ReportDialog(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            Status("Dialog cancelled");
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_T_MANUAL: CheckDlgButton(dialog, IDC_T_MANUAL, !IsDlgButtonChecked(dialog, IDC_T_MANUAL)); return TRUE;
        case IDC_T_ITEMS:
            if (HIWORD(lParam) == LBN_DBLCLK) ReportDialog(dialog), EndDialog(dialog, IDOK);
            return TRUE;
        case IDC_T_FILES: FileListCommand(dialog, HIWORD(lParam)); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// ---- Commands ----------------------------------------------------------------------------

void CopyText()
{
    char text[256];
    int n = GetDlgItemText(TestApp.main, IDC_T_EDIT, text, sizeof text);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, n + 1);
    if (!block) return Status("No memory for the text");
    std::memcpy(GlobalLock(block), text, n + 1);
    GlobalUnlock(block);
    if (!OpenClipboard(TestApp.main)) return (void)GlobalFree(block);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, (HANDLE)block);
    CloseClipboard();
    Status(std::string("Copied text: ") + text);
}

void PasteText()
{
    if (!OpenClipboard(TestApp.main)) return;
    HANDLE data = GetClipboardData(CF_TEXT);
    std::string text;
    if (data) {
        const char* bytes = static_cast<const char*>(GlobalLock((HGLOBAL)data));
        if (bytes) text = bytes;
        GlobalUnlock((HGLOBAL)data);
    }
    CloseClipboard();
    if (!data) return Status("No text on the clipboard");
    SetDlgItemText(TestApp.main, IDC_T_EDIT, text.c_str());
    Status("Pasted text: " + text);
}

void CopyPicture()
{
    HDC window = GetDC(TestApp.main);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP copy = CreateCompatibleBitmap(window, 32, 32);
    HGDIOBJ old = SelectObject(memory, (HGDIOBJ)copy);
    BitBlt(memory, 0, 0, 32, 32, window, kPicture.left, kPicture.top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(TestApp.main, window);
    if (!OpenClipboard(TestApp.main)) return (void)DeleteObject((HGDIOBJ)copy);
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, (HANDLE)copy);
    CloseClipboard();
    Status("Copied picture");
}

void PastePicture()
{
    if (!OpenClipboard(TestApp.main)) return;
    HBITMAP pasted = (HBITMAP)GetClipboardData(CF_BITMAP);
    BITMAP info{};
    if (pasted && GetObject((HGDIOBJ)pasted, sizeof info, &info)) {
        HDC window = GetDC(TestApp.main);
        HDC source = CreateCompatibleDC(window), target = CreateCompatibleDC(window);
        HBITMAP picture = CreateCompatibleBitmap(window, 32, 32);
        HGDIOBJ oldSource = SelectObject(source, (HGDIOBJ)pasted), oldTarget = SelectObject(target, (HGDIOBJ)picture);
        SetStretchBltMode(target, COLORONCOLOR);
        StretchBlt(target, 0, 0, 32, 32, source, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(source, oldSource);
        SelectObject(target, oldTarget);
        DeleteDC(source);
        DeleteDC(target);
        ReleaseDC(TestApp.main, window);
        if (TestApp.picture) DeleteObject((HGDIOBJ)TestApp.picture);
        TestApp.picture = picture;
        InvalidateRect(TestApp.main, &kPicture, FALSE);
        char text[64];
        std::snprintf(text, sizeof text, "Pasted picture %dx%d", info.bmWidth, info.bmHeight);
        Status(text);
    } else {
        Status("No picture on the clipboard");
    }
    CloseClipboard();
}

void ToggleChecked()
{
    HMENU menu = GetMenu(TestApp.main);
    UINT state = GetMenuState(menu, IDM_T_CHECKED, MF_BYCOMMAND);
    CheckMenuItem(menu, IDM_T_CHECKED, MF_BYCOMMAND | ((state & MF_CHECKED) ? MF_UNCHECKED : MF_CHECKED));
}

void MessageBoxCommand()
{
    static const char* const kAnswers[] = {"", "OK", "Cancel", "Abort", "Retry", "Ignore", "Yes", "No"};
    int answer =
        MessageBox(TestApp.main, "Save the changes to the test?", "USER Test", MB_YESNOCANCEL | MB_ICONQUESTION);
    Status(std::string("Answer: ") + (answer >= 0 && answer <= 7 ? kAnswers[answer] : "?"));
}

void Command(HWND window, WPARAM id)
{
    TestApp.lastCommand = static_cast<int>(id);
    switch (id) {
    case IDM_T_DIALOG: DialogBox(g_instance, "TestDialog", window, TESTDLGPROC); break;
    case IDM_T_MESSAGE: MessageBoxCommand(); break;
    case IDM_T_HELPINDEX: WinHelp(window, HelpPath().c_str(), HELP_INDEX, 0); break;
    case IDM_T_HELPHELP: WinHelp(window, nullptr, HELP_HELPONHELP, 0); break;
    case IDM_T_EXIT: PostMessage(window, WM_CLOSE, 0, 0); break;
    case IDM_T_COPYTEXT: CopyText(); break;
    case IDM_T_PASTETEXT: PasteText(); break;
    case IDM_T_GRAYED: Status("The grayed item ran"); break;
    case IDM_T_CHECKED: ToggleChecked(); break;
    case IDM_T_COPYPICTURE: CopyPicture(); break;
    case IDM_T_PASTEPICTURE: PastePicture(); break;
    default: break;
    }
}

// ---- The owner-drawn button ----------------------------------------------------------------

void DrawButton(const DRAWITEMSTRUCT* item)
{
    TestApp.drawItemActions |= item->itemAction;
    COLORREF fill = (item->itemState & ODS_SELECTED) ? RGB(255, 0, 0) : RGB(0, 0, 255);
    HBRUSH brush = CreateSolidBrush(fill);
    FillRect(item->hDC, &item->rcItem, brush);
    DeleteObject((HGDIOBJ)brush);
    SetBkMode(item->hDC, TRANSPARENT);
    SetTextColor(item->hDC, RGB(255, 255, 255));
    RECT r = item->rcItem;
    DrawText(item->hDC, "Draw", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

LRESULT CALLBACK DRAWBUTTONPROC(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_LBUTTONUP && GetCapture() == button) {
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        RECT r;
        GetClientRect(button, &r);
        if (PtInRect(&r, p)) {
            char text[32];
            std::snprintf(text, sizeof text, "Clicks: %d", ++TestApp.clicks);
            SetDlgItemText(TestApp.main, IDC_T_CLICKS, text);
        }
    }
    return CallWindowProc(g_buttonProc, button, message, wParam, lParam);
}

void CreateChildren(HWND window)
{
    TestApp.drawButton = CreateWindow("button", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 64, 32, window,
        (HMENU)(intptr_t)IDC_T_DRAW, g_instance, nullptr);
    LONG standard = GetWindowLong(TestApp.drawButton, GWL_WNDPROC);
    g_buttonProc = GetWindowProc(TestApp.drawButton);
    SetWindowProc(TestApp.drawButton, DRAWBUTTONPROC);
    (void)standard;
    CreateWindow("static", "Clicks: 0", WS_CHILD | WS_VISIBLE | SS_LEFT, 84, 10, 200, 16, window,
        (HMENU)(intptr_t)IDC_T_CLICKS, g_instance, nullptr);
    CreateWindow("static", "Ready", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 84, 30, 300, 16, window,
        (HMENU)(intptr_t)IDC_T_STATUS, g_instance, nullptr);
    CreateWindow("edit", "Hello", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 60, 200, 22,
        window, (HMENU)(intptr_t)IDC_T_EDIT, g_instance, nullptr);
    TestApp.picture = LoadBitmap(g_instance, "TestBitmap");
}

void PaintPicture(HWND window)
{
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    if (TestApp.picture) {
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, (HGDIOBJ)TestApp.picture);
        BitBlt(dc, kPicture.left, kPicture.top, 32, 32, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    EndPaint(window, &ps);
}

LRESULT CALLBACK TESTWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        TestApp.main = window;
        CreateChildren(window);
        return 0;
    case WM_PAINT: PaintPicture(window); return 0;
    case WM_DRAWITEM: DrawButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    case WM_COMMAND: Command(window, wParam); return 0;
    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == window && LOWORD(lParam) == HTCLIENT) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(window, &p);
            if (PtInRect(&kPicture, p)) return SetCursor(LoadCursor(g_instance, "TestCursor")), TRUE;
        }
        return DefWindowProc(window, message, wParam, lParam);
    case WM_DESTROY:
        if (TestApp.picture) DeleteObject((HGDIOBJ)TestApp.picture);
        TestApp.picture = nullptr;
        WinHelp(window, nullptr, HELP_QUIT, 0);
        PostQuitMessage(0);
        return 0;
    default: return DefWindowProc(window, message, wParam, lParam);
    }
}

}  // namespace

int TestAppMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show)
{
    g_instance = instance;
    TestApp = TestAppState{};
    AddTestAppResources(instance);
    WNDCLASS wc{};
    wc.lpfnWndProc = TESTWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIcon(instance, "TestIcon");
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszMenuName = "TestMenu";
    wc.lpszClassName = "TestApp";
    if (!previous && !RegisterClass(&wc)) return 0;
    HWND window = CreateWindow(
        "TestApp", "USER Test", WS_OVERLAPPEDWINDOW, 40, 40, 400, 350, nullptr, nullptr, instance, nullptr);
    if (!window) return 0;
    ShowWindow(window, show);
    UpdateWindow(window);
    HACCEL accelerators = LoadAccelerators(instance, "TestAccel");
    MSG msg;
    while (GetMessage(&msg, nullptr, 0, 0)) {
        if (accelerators && TranslateAccelerator(window, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return static_cast<int>(msg.wParam);
}
