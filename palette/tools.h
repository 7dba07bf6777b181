// The tool table: one record for each of the 16 tool buttons, slot k for tool IDT_LINE + k.
#pragma once

#include "win/windows.h"

constexpr BYTE TF_SELECTED = 0x01;
constexpr BYTE TF_LINEWIDTH = 0x02;
constexpr BYTE TF_WIDTHCURSOR = 0x04;
constexpr BYTE TF_COMMAND = 0x08;

struct ToolSlot {
    HWND window;         // the button window; 0 if its creation failed
    HBITMAP face[3];
    HCURSOR cursor[3];
    BYTE flags;
};

extern ToolSlot ToolTable[16];
