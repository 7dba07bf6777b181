// The main window's placement: its first position and size, the settings file beside the
// program that keeps them, the help file's path, the minimum tracking size, and the
// relayout of the children on every size notification.
#pragma once

#include "records/layout.h"
#include "win/windows.h"

struct MainPlacementRecord {
    int XOrg, YOrg, XSize, YSize;       // the main window's outer rectangle on the screen
    int MinTrackWidth, MinTrackHeight;  // the smallest outer size the user can drag to
};

extern MainPlacementRecord MainPlacement;
extern char SettingsPath[MAX_PATH_CHARS];
extern char HelpPath[MAX_PATH_CHARS];

// The window of each child, as created (0 where none exists).
HWND ChildWindow(int child);

// Start-up, size notifications, the minimum/maximum query and closing.
void InitPlacement();
void Relayout(WPARAM sizeType, int width, int height);
void SetMinTrackSize(MINMAXINFO* info);
void SavePlacement(HWND mainWindow);
// Closing the main window keeps its placement only when it is neither minimized nor
// maximized: a maximized window leaves the last restored placement in the file.
void SavePlacementIfRestored(HWND mainWindow);
