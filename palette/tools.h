// The tool table: one record for each of the 16 tool buttons, slot k for tool IDT_LINE + k.
#pragma once

#include "win/windows.h"

constexpr BYTE TF_SELECTED = 0x01;
constexpr BYTE TF_LINEWIDTH = 0x02;
constexpr BYTE TF_WIDTHCURSOR = 0x04;
constexpr BYTE TF_COMMAND = 0x08;

struct ToolSlot {
    HWND window;  // the button window; 0 if its creation failed
    HBITMAP face[3];
    HCURSOR cursor[3];
    BYTE flags;
};

extern ToolSlot ToolTable[16];

// Creates the 35 buttons of the palette and the toolbox (indicators, colour buttons, tool
// buttons, in that order), each subclassed by ORVBUTTONPROC; FALSE after the failure's message.
BOOL CreateButtons(HINSTANCE instance);
// The one procedure of all 35 buttons, forwarding every message to the standard button's.
LRESULT CALLBACK ORVBUTTONPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The main window's WM_DRAWITEM for any of the 35 buttons.
void DrawButtonItem(const DRAWITEMSTRUCT* item);
// The line width the current tool draws with: CurrentLineWidth() for a tool that draws
// with the line width (TF_LINEWIDTH), else 0.
int ToolLineWidth();
// Draws a tool's face onto dc from (0, 0) to (ToolButtonSize, ToolButtonSize).
void DrawToolFace(HDC dc, int toolId, BOOL inverted);
