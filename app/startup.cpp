// Start-up: the four window classes, instance initialisation step by step with each step's
// message, the early mouse messages, the command-line file and the message loop.
#include "app/startup.h"

#include "app/frame.h"
#include "app/placement.h"
#include "canvas/canvas.h"
#include "files/files.h"
#include "image/image.h"
#include "palette/previews.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "records/state.h"

#include <cstring>

namespace {

const char kMainClass[] = "Morvane";

// The main class's background: the application-workspace colour. Should no brush be made,
// the class paints with the system colour itself.
HBRUSH WorkspaceBrush()
{
    HBRUSH brush = CreateSolidBrush(GetSysColor(COLOR_APPWORKSPACE));
    return brush ? brush : (HBRUSH)(uintptr_t)(COLOR_APPWORKSPACE + 1);
}

struct ClassRow {
    const char* name;
    WNDPROC procedure;
    bool isMain;
    int background;  // a stock brush, or -1 for none
};

const ClassRow kClasses[] = {
    {kMainClass, APPWNDPROC, true, -1},
    {"OrvEdit", ORVEDITPROC, false, WHITE_BRUSH},
    {"OrvSample", ORVSAMPLEPROC, false, WHITE_BRUSH},
    {"OrvScreen", ORVSCREENPROC, false, -1},
};

BOOL RegisterOne(HINSTANCE instance, const ClassRow& row)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = row.procedure;
    wc.hInstance = instance;
    wc.lpszClassName = row.name;
    if (row.isMain) {
        wc.cbClsExtra = sizeof(WORD);  // the use counter of the main windows
        wc.hIcon = LoadIcon(instance, "OrvIcon");
        wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
        wc.hbrBackground = WorkspaceBrush();
        wc.lpszMenuName = "OrvMenu";
    } else if (row.background >= 0) {
        wc.hbrBackground = (HBRUSH)GetStockObject(row.background);
    }
    if (RegisterClass(&wc)) return TRUE;
    if (row.isMain && (uintptr_t)wc.hbrBackground > COLOR_ENDCOLORS + 1) DeleteObject((HGDIOBJ)wc.hbrBackground);
    return FALSE;
}

// ---- Instance initialisation, one procedure per step ---------------------------------------

BOOL CreateMainWindow(HINSTANCE instance)
{
    const MainPlacementRecord& p = MainPlacement;
    MainWindow = CreateWindow(kMainClass, "Morvane", WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, p.XOrg, p.YOrg, p.XSize,
        p.YSize, nullptr, nullptr, instance, nullptr);
    return MainWindow != nullptr;
}

struct ChildRow {
    const char* className;
    int child;  // its place in the layout
    DWORD style;
    HWND* handle;
    const char* failure;
};

const ChildRow kChildren[] = {
    {"OrvEdit", CHILD_EDIT, WS_CHILD | WS_VISIBLE | WS_BORDER, &EditWindow, "Unable to create edit window"},
    {"OrvScreen", CHILD_SCREEN, WS_CHILD | WS_VISIBLE, &ScreenWindow, "Unable to create Screen window"},
    {"OrvSample", CHILD_SAMPLE, WS_CHILD | WS_VISIBLE | WS_BORDER, &SampleWindow, "Unable to create Sample window"},
};

BOOL CreateDrawingChildren(HINSTANCE instance)
{
    for (const ChildRow& row : kChildren) {
        ChildPlace r = ChildRect(LayoutMetrics, row.child);
        *row.handle = CreateWindow(row.className, "", row.style, r.x, r.y, r.width, r.height, MainWindow,
            (HMENU)(intptr_t)ChildControlId(row.child), instance, nullptr);
        if (!*row.handle) {
            ReportError(row.failure);
            return FALSE;
        }
    }
    return TRUE;
}

// The "Screen" label's font; the fixed system font when Helv cannot be made.
void CreateLabelFont()
{
    LabelFont = CreateFont(10, 7, 0, 0, 400, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
        DEFAULT_QUALITY, VARIABLE_PITCH, "HELV");
    if (!LabelFont) LabelFont = (HFONT)GetStockObject(SYSTEM_FIXED_FONT);
}

// Windows 3.0 does not redraw the pointer after a program drew under it outside of
// painting; its display driver's CHECKCURSOR does. Later versions need nothing.
FARPROC CheckCursorRoutine;

void CallCheckCursor() { CheckCursorRoutine(); }

void ChooseCursorRefreshHook()
{
    if (LOWORD(GetVersion()) < 0x100) {
        HMODULE display = GetModuleHandle("DISPLAY");
        CheckCursorRoutine = display ? GetProcAddress(display, "CHECKCURSOR") : nullptr;
        if (CheckCursorRoutine) CursorRefreshHook = CallCheckCursor;
    }
}

// The help file lies beside the program; without it the Help menu has nothing to show. The
// warning names the folder where the file belongs, when the program's path is known.
void WarnIfHelpMissing()
{
    OFSTRUCT info;
    if (HelpPath[0] && OpenFile(HelpPath, &info, OF_EXIST) != HFILE_ERROR) return;
    static const char kMissing[] =
        "An important Morvane file is missing. The file \"MORVANIK.HLP\" should be "
        "located in the same directory as Morvane.";
    static const char kRestore[] =
        "Reinstalling Morvane puts the file back; until then the Help menu cannot "
        "show the manual.";
    char folder[MAX_PATH_CHARS] = "";
    int length = GetModuleFileName(AppInstance, folder, sizeof folder);
    while (length > 0 && folder[length - 1] != '\\') folder[--length] = '\0';
    // The sentence names the folder without its closing backslash, a drive's root with it.
    if (length > 3) folder[--length] = '\0';
    if (length > 0)
        ReportError("%s Morvane is in %s. %s", kMissing, folder, kRestore);
    else
        ReportError("%s %s", kMissing, kRestore);
}

// A failed start frees what it made: destroying the main window frees the objects of the
// run, as closing does.
void ReleasePartialStart(HINSTANCE instance)
{
    if (MainWindow) {
        DestroyWindow(MainWindow);
        MainWindow = nullptr;
    } else {
        WNDCLASS wc;
        if (GetClassInfo(instance, kMainClass, &wc) && (uintptr_t)wc.hbrBackground > COLOR_ENDCOLORS + 1)
            DeleteObject((HGDIOBJ)wc.hbrBackground);
    }
    EditWindow = SampleWindow = ScreenWindow = nullptr;
    EmptyImageSlot(&WorkImage);
    MSG quit;
    while (PeekMessage(&quit, nullptr, 0, 0, PM_REMOVE))
        ;
}

}  // namespace

BOOL RegisterClasses(HINSTANCE instance)
{
    for (const ClassRow& row : kClasses)
        if (!RegisterOne(instance, row)) return FALSE;
    return TRUE;
}

void ResetProgram()
{
    EmptyImageSlot(&WorkImage);
    EmptyImageSlot(&SavedImage);
    if (UndoBits) GlobalFree(UndoBits);
    UndoBits = 0;
    std::memcpy(ColorTable, DefaultColorTable, sizeof ColorTable);
    ResetEditorState();
    ResetFileDefaults();
}

BOOL InitInstance(HINSTANCE instance)
{
    InitPlacement();
    bool made = CreateMainWindow(instance) && CreateDrawingChildren(instance) && CreateBlankImage();
    if (made) {
        DottedPen = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
        made = CreateButtons(instance);
    }
    if (!made) {
        ReleasePartialStart(instance);
        return FALSE;
    }
    CreateLabelFont();
    ChooseCursorRefreshHook();
    WarnIfHelpMissing();
    return TRUE;
}

void DiscardEarlyMouseMessages()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        ;
}

void OpenStartFile(LPCSTR commandLine)
{
    if (!commandLine || !commandLine[0]) return;
    char name[MAX_PATH_CHARS];
    if (std::strlen(commandLine) >= sizeof name) {
        ReportError("Unable to open file:  %s", commandLine);
        return;
    }
    lstrcpy(name, commandLine);
    OpenCommandLineFile(name);
}

int RunMessageLoop(HINSTANCE instance)
{
    HACCEL accelerators = LoadAccelerators(instance, "OrvAccel");
    MSG msg;
    while (KeepRecovery(), GetMessage(&msg, nullptr, 0, 0)) {
        if (accelerators && TranslateAccelerator(MainWindow, accelerators, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // Closed in order: the changes were saved or the user let them go.
    ForgetRecovery();
    return (int)msg.wParam;
}
