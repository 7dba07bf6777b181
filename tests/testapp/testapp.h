// The USER test program: a small Windows 3.x program that exercises the menus, the
// accelerators, an owner-drawn button, a dialog with every standard control, message boxes,
// the clipboard (text and bitmaps) and the help viewer. Scripts and tests drive it by input.
//
// What it shows, fixed so that sessions and the X11 tests can rely on it:
// - The main window: class "TestApp", title "USER Test", at (40, 40), 400 × 350 outside.
//   In its client area: the owner-drawn button "Draw" (id 300) at (10, 10), 64 × 32, blue,
//   red while pressed; the static "Clicks: N" (301) at (84, 10); the status line (302) at
//   (84, 30), which says what the last command did; an edit field (303) at (10, 60),
//   200 × 22, holding "Hello"; a 32 × 32 picture at (10, 100), the bitmap "TestBitmap" at
//   first, the pasted bitmap after Paste picture.
// - The menu "TestMenu":
//     "&File":  "&Dialog...\tCtrl+D" (101), "&Message box...\tCtrl+M" (102), separator,
//               "Help &index" (103), "&Using help" (104), separator, "E&xit" (105)
//     "&Edit":  "&Copy text\tCtrl+Ins" (201), "&Paste text\tShift+Ins" (202), separator,
//               "Copy pictu&re" (205), "Paste p&icture" (206), separator,
//               "&Grayed item\tCtrl+G" (203, grayed), "C&hecked item" (204, checked; each
//               choice toggles the check)
//     "E&mpty": a pop-up without items
// - The accelerators "TestAccel": Ctrl+D 101, Ctrl+M 102, Ctrl+Insert 201, Shift+Insert 202,
//   Ctrl+G 203 (silent while its item is grayed).
// - The dialog "TestDialog", caption "Test Dialog" (Helv 8): "&Name:" and its edit field
//   (401, limit 20 characters, "Hello" selected), the check box "&Manual check" (402,
//   BS_CHECKBOX: the program checks it), "&Auto check" (403), the group "Choice" with the
//   radio buttons "&One" (405) and "&Two" (406), the list "&Items:" (407, sorted fruit names),
//   the file list (408) with its directory text (409), statics centred (410) and right-aligned
//   (411), the icon "TestIcon" (412), OK (1, default) and Cancel (2). OK writes what it holds
//   to the status line: "Dialog OK: name=..., manual=0|1, auto=0|1, radio=One|Two,
//   item=...". Cancel writes "Dialog cancelled".
// - "Message box..." asks "Save the changes to the test?" (caption "USER Test",
//   MB_YESNOCANCEL | MB_ICONQUESTION) and writes "Answer: Yes|No|Cancel".
// - "Copy text" puts the edit field's text on the clipboard, "Paste text" replaces the edit
//   field's text with the clipboard's; "Copy picture" puts the picture as a bitmap there,
//   "Paste picture" draws the clipboard's bitmap, stretched, into the picture.
// - "Help index" opens the help file "testapp.hlp" beside the program; "Using help" the
//   viewer's own help.
#pragma once

#include "win/windows.h"

enum TestAppIds {
    IDM_T_DIALOG = 101,
    IDM_T_MESSAGE = 102,
    IDM_T_HELPINDEX = 103,
    IDM_T_HELPHELP = 104,
    IDM_T_EXIT = 105,
    IDM_T_COPYTEXT = 201,
    IDM_T_PASTETEXT = 202,
    IDM_T_GRAYED = 203,
    IDM_T_CHECKED = 204,
    IDM_T_COPYPICTURE = 205,
    IDM_T_PASTEPICTURE = 206,
    IDC_T_DRAW = 300,
    IDC_T_CLICKS = 301,
    IDC_T_STATUS = 302,
    IDC_T_EDIT = 303,
    IDC_T_NAME = 401,
    IDC_T_MANUAL = 402,
    IDC_T_AUTO = 403,
    IDC_T_GROUP = 404,
    IDC_T_ONE = 405,
    IDC_T_TWO = 406,
    IDC_T_ITEMS = 407,
    IDC_T_FILES = 408,
    IDC_T_DIR = 409,
    IDC_T_CENTRED = 410,
    IDC_T_RIGHT = 411,
    IDC_T_ICON = 412,
};

// What the program holds, for the in-process tests to read.
struct TestAppState {
    HWND main = nullptr;
    HWND drawButton = nullptr;
    int clicks = 0;
    int drawItemActions = 0;  // WM_DRAWITEM actions seen, ODA_* bits or'ed together
    int lastCommand = 0;
    HBITMAP picture = nullptr;
};
extern TestAppState TestApp;

// The program's WinMain (the executable's WinMain calls it).
int TestAppMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int show);
void AddTestAppResources(HINSTANCE instance);
