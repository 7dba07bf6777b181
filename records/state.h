// The program-wide records of the editor: the editor state, the windows and the objects
// made at start-up that the program keeps, and its one warning box.
#pragma once

#include "win/windows.h"

struct EditorStateRecord {
    SHORT CurrentTool, SelectedSlot, CaptureReturnSlot;
    SHORT LineWidth, CheckedLineItem;
    SHORT LeftColor, RightColor, ScreenColor;
    SHORT ScreenMode;
    COLORREF LeftRGB, RightRGB, ScreenRGB;
    HBRUSH LeftBrush, RightBrush, ScreenBrush;
    SHORT LeftButtonDown, RightButtonDown;
    SHORT RubberBand[4];
    SHORT DragButton, SelectionShown;
    SHORT PasteMode;
    SHORT CaptureMode;
};

extern EditorStateRecord EditorState;
// The values every field holds when the message loop starts, the brushes aside.
void ResetEditorState();
// LineWidth as everything reads it: 0 (thin), 1 (medium) or 2 (thick); any other value
// reads as thin.
int CurrentLineWidth();

// The windows of the program: the main window owns every message box.
extern HINSTANCE AppInstance;
extern HWND MainWindow;
extern HWND EditWindow, SampleWindow, ScreenWindow;
// The dotted pen of the selection marquee, made at start-up.
extern HPEN DottedPen;
// The font of the "Screen" label on the screen-colour indicator, made at start-up.
extern HFONT LabelFont;
// Called right after the program drew straight onto the screen outside of painting (the
// pencil, screen capture): the display driver's CHECKCURSOR on Windows 3.0, else nothing.
extern void (*CursorRefreshHook)();

// Asks window, when it exists, to repaint its whole client area, without erasing.
void Invalidate(HWND window);

// The program's one warning box: formats printf-style (%s and %d) and shows the text with
// the caption "Morvane" until the user presses OK. A text already composed is passed as
// the argument of "%s" and is never taken as a format again.
void ReportError(LPCSTR format, ...);
