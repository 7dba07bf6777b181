// The program's numeric identifiers: commands, tools and child windows.
#pragma once

// Commands of the menu that the image model enables and grays.
constexpr int IDM_UNDO = 259;
constexpr int IDM_RESTORE = 261;

// Child windows.
constexpr int IDC_LEFTCOLOR = 512;
constexpr int IDC_RIGHTCOLOR = 513;
constexpr int IDC_SCREENCOLOR = 514;
constexpr int IDC_EDIT = 768;
constexpr int IDC_PREVIEW = 769;  // shared by the screen and the sample window
constexpr int IDC_COLOR0 = 1024;  // colour button i is IDC_COLOR0 + i

// Tools: tool button t is IDT_LINE + t.
constexpr int IDT_LINE = 1280;

constexpr int IDM_CUT = 270;
constexpr int IDM_COPY = 271;
constexpr int IDM_PASTE = 272;
constexpr int IDT_SELECT = 1285;
