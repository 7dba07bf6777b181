// Key, character, time and button rules of the X11 host.
#include "win/host/x11/input_rules.h"

namespace {

struct KeyRow {
    unsigned long keysym;
    unsigned vk;
};

// X key symbols (their documented numbers) and the Windows virtual keys they stand for.
constexpr KeyRow kKeys[] = {
    {0xff08, 0x08}, {0xff09, 0x09}, {0xfe20, 0x09}, {0xff0d, 0x0d},
    {0xff8d, 0x0d},                                                  // BackSpace Tab ISO_Left_Tab Return KP_Enter
    {0xff13, 0x13}, {0xffe5, 0x14}, {0xff1b, 0x1b}, {0x0020, 0x20},  // Pause Caps_Lock Escape space
    {0xff55, 0x21}, {0xff56, 0x22}, {0xff57, 0x23}, {0xff50, 0x24},  // Prior Next End Home
    {0xff51, 0x25}, {0xff52, 0x26}, {0xff53, 0x27}, {0xff54, 0x28},  // Left Up Right Down
    {0xff61, 0x2c}, {0xff63, 0x2d}, {0xffff, 0x2e},                  // Print Insert Delete
    {0xff9a, 0x21}, {0xff9b, 0x22}, {0xff9c, 0x23}, {0xff95, 0x24},  // KP_Prior KP_Next KP_End KP_Home
    {0xff96, 0x25}, {0xff97, 0x26}, {0xff98, 0x27}, {0xff99, 0x28},  // KP_Left KP_Up KP_Right KP_Down
    {0xff9e, 0x2d}, {0xff9f, 0x2e}, {0xff9d, 0x0c},                  // KP_Insert KP_Delete KP_Begin
    {0xffaa, 0x6a}, {0xffab, 0x6b}, {0xffad, 0x6d}, {0xffae, 0x6e}, {0xffaf, 0x6f},  // KP * + - . /
    {0xffe1, 0x10}, {0xffe2, 0x10}, {0xffe3, 0x11}, {0xffe4, 0x11},                  // Shift_L/R Control_L/R
    {0xffe9, 0x12}, {0xffea, 0x12}, {0xffe7, 0x12}, {0xffe8, 0x12},
    {0xfe03, 0x12},                  // Alt_L/R Meta_L/R ISO_Level3_Shift
    {0xff7f, 0x90}, {0xff14, 0x91},  // Num_Lock Scroll_Lock
    {0x003b, 0xba}, {0x003d, 0xbb}, {0x002c, 0xbc}, {0x002d, 0xbd}, {0x002e, 0xbe},  // ; = , - .
    {0x002f, 0xbf}, {0x0060, 0xc0}, {0x005b, 0xdb}, {0x005c, 0xdc}, {0x005d, 0xdd},  // / ` [ \ ]
    {0x0027, 0xde},                                                                  // '
};

// Key symbols that type a control character in Windows though X's text for them is empty.
// clang-format off
constexpr KeyRow kControlChars[] = {
    {0xff08, 0x08}, {0xff09, 0x09}, {0xfe20, 0x09}, {0xff0d, 0x0d}, {0xff8d, 0x0d}, {0xff1b, 0x1b},
};
// clang-format on

// The keys of the main block by position: X key code (evdev) and the US layout's virtual key.
// clang-format off
constexpr KeyRow kPositions[] = {
    {10, '1'},  {11, '2'},  {12, '3'},  {13, '4'},  {14, '5'},  {15, '6'},  {16, '7'},  {17, '8'},
    {18, '9'},  {19, '0'},  {20, 0xbd}, {21, 0xbb}, {24, 'Q'},  {25, 'W'},  {26, 'E'},  {27, 'R'},
    {28, 'T'},  {29, 'Y'},  {30, 'U'},  {31, 'I'},  {32, 'O'},  {33, 'P'},  {34, 0xdb}, {35, 0xdd},
    {38, 'A'},  {39, 'S'},  {40, 'D'},  {41, 'F'},  {42, 'G'},  {43, 'H'},  {44, 'J'},  {45, 'K'},
    {46, 'L'},  {47, 0xba}, {48, 0xde}, {49, 0xc0}, {51, 0xdc}, {52, 'Z'},  {53, 'X'},  {54, 'C'},
    {55, 'V'},  {56, 'B'},  {57, 'N'},  {58, 'M'},  {59, 0xbc}, {60, 0xbe}, {61, 0xbf}, {94, 0xe2},
};
// clang-format on

// Windows-1252's characters at 0x80..0x9f (0: none there).
// clang-format off
constexpr uint16_t kCp1252High[32] = {
    0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017d, 0,      0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022,
    0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178,
};
// clang-format on

}  // namespace

unsigned X11VirtualKeyAt(unsigned keycode)
{
    for (const KeyRow& row : kPositions)
        if (row.keysym == keycode) return row.vk;
    return 0;
}

unsigned X11Cp1252Of(uint32_t code)
{
    if (code == 0 || code == 0x7f) return 0;
    if (code < 0x80 || (code >= 0xa0 && code <= 0xff)) return code;  // Latin-1 controls type nothing
    for (unsigned i = 0; i < 32; ++i)
        if (kCp1252High[i] == code) return 0x80 + i;
    return 0;
}

unsigned X11WindowsCharOf(unsigned long keysym, uint32_t code)
{
    for (const KeyRow& row : kControlChars)
        if (row.keysym == keysym) return row.vk;
    // Ctrl with a letter types its control code; Delete and the Latin-1 controls type nothing.
    bool nothing = code == 0 || code == 0x7f || (code >= 0x80 && code < 0xa0);
    if (!nothing && code <= 0x10ffff && (code < 0xd800 || code >= 0xe000)) return code;
    if (keysym == 0x20ac) return 0x20ac;  // EuroSign
    return 0;
}

unsigned X11VirtualKey(unsigned long keysym)
{
    if (keysym >= 'a' && keysym <= 'z') return (unsigned)(keysym - 'a' + 'A');
    if (keysym >= 'A' && keysym <= 'Z') return (unsigned)keysym;
    if (keysym >= '0' && keysym <= '9') return (unsigned)keysym;
    if (keysym >= 0xffb0 && keysym <= 0xffb9) return (unsigned)(0x60 + keysym - 0xffb0);  // KP_0..KP_9
    if (keysym >= 0xffbe && keysym <= 0xffc9) return (unsigned)(0x70 + keysym - 0xffbe);  // F1..F12
    for (const KeyRow& row : kKeys)
        if (row.keysym == keysym) return row.vk;
    return 0;
}

unsigned X11WindowsChar(unsigned long keysym, const char* text, int length)
{
    return X11WindowsCharOf(keysym, length == 1 ? (unsigned char)text[0] : 0);
}

uint32_t X11HostTime(X11Clock* c, uint32_t serverTime, uint32_t now)
{
    uint32_t gap = now - serverTime;
    // Wrapping arithmetic: a smaller gap is one that lies before the offset known so far.
    if (!c->known || (int32_t)(gap - c->offset) < 0) *c = {true, gap};
    return serverTime + c->offset;
}

unsigned X11ButtonsAfter(unsigned before, int button, bool press)
{
    if (button < 1 || button > 3) return before;
    unsigned bit = 1u << (button - 1);
    return press ? before | bit : before & ~bit;
}
