// The main window's placement: the first position and size, the settings file (beside the
// program or in the desktop's settings folder), the minimum tracking size, and moving the
// children when the size changes.
#include "app/placement.h"

#include "palette/palette.h"
#include "palette/tools.h"
#include "records/state.h"

#include <cstdio>
#include <cstring>

MainPlacementRecord MainPlacement;
char SettingsPath[MAX_PATH_CHARS];
char HelpPath[MAX_PATH_CHARS];

namespace {

const char kSection[] = "Morvane";

// The program's directory with the file name appended; a path that would not fit leaves
// the buffer empty, and an empty settings path is neither read nor written.
void BuildPaths()
{
    char module[MAX_PATH_CHARS];
    SettingsPath[0] = HelpPath[0] = '\0';
    if (GetModuleFileName(AppInstance, module, sizeof module) <= 0) return;
    char* cut = std::strrchr(module, '\\');
    if (!cut) return;
    *cut = '\0';
    size_t length = (size_t)(cut - module);
    if (length + sizeof "\\morvanik.hlp" > MAX_PATH_CHARS) return;
    lstrcat(lstrcpy(HelpPath, module), "\\morvanik.hlp");
    // Beside the program when its folder is writable and no installation's, else in the
    // desktop's settings folder.
    char folder[MAX_PATH_CHARS];
    if (KernelSettingsFolder(folder, sizeof folder) && lstrlen(folder) + sizeof "morvanik.ini" <= MAX_PATH_CHARS)
        lstrcat(lstrcpy(SettingsPath, folder), "morvanik.ini");
}

// A value that is present is taken as the profile reader reads it, unchecked.
int ReadSetting(const char* key, int current)
{
    return (int)GetPrivateProfileInt(kSection, key, current, SettingsPath);
}

}  // namespace

HWND ChildWindow(int child)
{
    switch (child) {
    case CHILD_EDIT: return EditWindow;
    case CHILD_SAMPLE: return SampleWindow;
    case CHILD_SCREEN: return ScreenWindow;
    case CHILD_LEFT_INDICATOR: return LeftIndicator;
    case CHILD_RIGHT_INDICATOR: return RightIndicator;
    case CHILD_SCREEN_INDICATOR: return ScreenIndicator;
    }
    if (child >= CHILD_TOOL0) return ToolTable[child - CHILD_TOOL0].window;
    return ColorButtons[child - CHILD_COLOR0];
}

void InitPlacement()
{
    int menu = GetSystemMetrics(SM_CYMENU), frameX = GetSystemMetrics(SM_CXFRAME);
    int frameY = GetSystemMetrics(SM_CYFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    LayoutMetrics.BorderX = GetSystemMetrics(SM_CXBORDER);
    LayoutMetrics.BorderY = GetSystemMetrics(SM_CYBORDER);
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (screenHeight <= 480)
        MainPlacement = {20, 5, screenWidth - 40, screenHeight - 10, 0, 0};
    else
        MainPlacement = {20, 10, 400, 350, 0, 0};
    BuildPaths();
    if (SettingsPath[0]) {
        MainPlacement.XOrg = ReadSetting("XORG", MainPlacement.XOrg);
        MainPlacement.YOrg = ReadSetting("YORG", MainPlacement.YOrg);
        MainPlacement.XSize = ReadSetting("XSIZE", MainPlacement.XSize);
        MainPlacement.YSize = ReadSetting("YSIZE", MainPlacement.YSize);
    }
    // Formed wide: the settings may hold values of any size.
    long long width = (long long)MainPlacement.XSize - 2 * frameX;
    long long height = (long long)MainPlacement.YSize - menu - caption - 2 * frameY;
    ComputeLayout(&LayoutMetrics, (int)width, (int)height);
    MainPlacement.MinTrackWidth = 306;
    MainPlacement.MinTrackHeight =
        caption + 3 * menu + 2 * frameY + LayoutMetrics.ScreenSize + 2 * LayoutMetrics.BorderX + 32;
}

void Relayout(WPARAM sizeType, int width, int height)
{
    if (sizeType != SIZE_RESTORED && sizeType != SIZE_MAXIMIZED) return;
    if (width == LayoutMetrics.ClientWidth && height == LayoutMetrics.ClientHeight) return;
    ComputeLayout(&LayoutMetrics, width, height);
    for (int child = 0; child < CHILD_COUNT; ++child) {
        HWND window = ChildWindow(child);
        ChildPlace r = ChildRect(LayoutMetrics, child);
        if (window) MoveWindow(window, r.x, r.y, r.width, r.height, FALSE);
    }
    InvalidateRect(MainWindow, nullptr, TRUE);
}

void SetMinTrackSize(MINMAXINFO* info)
{
    info->ptMinTrackSize.x = MainPlacement.MinTrackWidth;
    info->ptMinTrackSize.y = MainPlacement.MinTrackHeight;
}

void SavePlacement(HWND mainWindow)
{
    if (IsIconic(mainWindow) || !SettingsPath[0]) return;
    RECT r;
    GetWindowRect(mainWindow, &r);
    // The four keys in one change: another instance closing at the same moment reads all of
    // this placement or none of it.
    const int values[] = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    char text[4][16];
    LPCSTR shown[4];
    for (int i = 0; i < 4; ++i) {
        std::snprintf(text[i], sizeof text[i], "%d", values[i]);
        shown[i] = text[i];
    }
    static const LPCSTR kKeys[] = {"XORG", "YORG", "XSIZE", "YSIZE"};
    KernelWriteProfileKeys(kSection, kKeys, shown, 4, SettingsPath);
}

void SavePlacementIfRestored(HWND mainWindow)
{
    if (!IsIconic(mainWindow) && !IsZoomed(mainWindow)) SavePlacement(mainWindow);
}
