// The program's numeric identifiers: commands, tools and child windows.
#pragma once

// Commands of the menu bar, the accelerators and the command buttons.
constexpr int IDM_ABOUT = 256;
constexpr int IDM_EXIT = 258;
constexpr int IDM_UNDO = 259;
constexpr int IDM_CLEAR = 260;
constexpr int IDM_RESTORE = 261;
constexpr int IDM_FLIPHORZ = 262;
constexpr int IDM_FLIPVERT = 263;
constexpr int IDM_ROTATE = 264;
constexpr int IDM_NEW = 265;
constexpr int IDM_OPEN = 266;
constexpr int IDM_SAVE = 267;
constexpr int IDM_SAVEAS = 268;
constexpr int IDM_CAPTURE = 269;
constexpr int IDM_CUT = 270;
constexpr int IDM_COPY = 271;
constexpr int IDM_PASTE = 272;
constexpr int IDM_THICK = 273;
constexpr int IDM_MEDIUM = 274;
constexpr int IDM_THIN = 275;  // LineWidth is always 275 - CheckedLineItem
constexpr int IDM_HELPINDEX = 276;
constexpr int IDM_HELPHELP = 277;

// The About box's controls (the orv_about template): the program's name, the version line
// and the two lines under it.
constexpr int IDC_ABOUT_NAME = 101;
constexpr int IDC_ABOUT_VERSION = 1016;
constexpr int IDC_ABOUT_LINE1 = 1000;
constexpr int IDC_ABOUT_LINE2 = 1001;

// Child windows.
constexpr int IDC_LEFTCOLOR = 512;
constexpr int IDC_RIGHTCOLOR = 513;
constexpr int IDC_SCREENCOLOR = 514;
constexpr int IDC_EDIT = 768;
constexpr int IDC_PREVIEW = 769;  // shared by the screen and the sample window
constexpr int IDC_COLOR0 = 1024;  // colour button i is IDC_COLOR0 + i

// Tools: tool button t is IDT_LINE + t, kept in ToolTable[t].
constexpr int IDT_LINE = 1280;
constexpr int IDT_SLINE = 1281;
constexpr int IDT_PENCIL = 1282;
constexpr int IDT_HYPO = 1283;    // flood fill
constexpr int IDT_LINESZ = 1284;  // command: next line width
constexpr int IDT_SELECT = 1285;
constexpr int IDT_HORZ = 1286;    // command: IDM_FLIPHORZ
constexpr int IDT_VERT = 1287;    // command: IDM_FLIPVERT
constexpr int IDT_ROTATE = 1288;  // command: IDM_ROTATE
constexpr int IDT_CAPTURE = 1289;
constexpr int IDT_SQUARE = 1290;
constexpr int IDT_FSQUARE = 1291;
constexpr int IDT_RNDSQU = 1292;
constexpr int IDT_FRNDSQU = 1293;
constexpr int IDT_CIRCLE = 1294;
constexpr int IDT_FCIRCLE = 1295;
