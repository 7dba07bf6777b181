// Key, character, time and button rules of the X11 host.
#include "win/host/x11/input_rules.h"

namespace {

struct KeyRow {
    unsigned long keysym;
    unsigned vk;
};

// X key symbols (their documented numbers) and the Windows virtual keys they stand for.
constexpr KeyRow kKeys[] = {
    {0xff08, 0x08}, {0xff09, 0x09}, {0xfe20, 0x09}, {0xff0d, 0x0d}, {0xff8d, 0x0d},  // BackSpace Tab ISO_Left_Tab Return KP_Enter
    {0xff13, 0x13}, {0xffe5, 0x14}, {0xff1b, 0x1b}, {0x0020, 0x20},                  // Pause Caps_Lock Escape space
    {0xff55, 0x21}, {0xff56, 0x22}, {0xff57, 0x23}, {0xff50, 0x24},                  // Prior Next End Home
    {0xff51, 0x25}, {0xff52, 0x26}, {0xff53, 0x27}, {0xff54, 0x28},                  // Left Up Right Down
    {0xff61, 0x2c}, {0xff63, 0x2d}, {0xffff, 0x2e},                                  // Print Insert Delete
    {0xff9a, 0x21}, {0xff9b, 0x22}, {0xff9c, 0x23}, {0xff95, 0x24},                  // KP_Prior KP_Next KP_End KP_Home
    {0xff96, 0x25}, {0xff97, 0x26}, {0xff98, 0x27}, {0xff99, 0x28},                  // KP_Left KP_Up KP_Right KP_Down
    {0xff9e, 0x2d}, {0xff9f, 0x2e}, {0xff9d, 0x0c},                                  // KP_Insert KP_Delete KP_Begin
    {0xffaa, 0x6a}, {0xffab, 0x6b}, {0xffad, 0x6d}, {0xffae, 0x6e}, {0xffaf, 0x6f},  // KP * + - . /
    {0xffe1, 0x10}, {0xffe2, 0x10}, {0xffe3, 0x11}, {0xffe4, 0x11},                  // Shift_L/R Control_L/R
    {0xffe9, 0x12}, {0xffea, 0x12}, {0xffe7, 0x12}, {0xffe8, 0x12}, {0xfe03, 0x12},  // Alt_L/R Meta_L/R ISO_Level3_Shift
    {0xff7f, 0x90}, {0xff14, 0x91},                                                  // Num_Lock Scroll_Lock
    {0x003b, 0xba}, {0x003d, 0xbb}, {0x002c, 0xbc}, {0x002d, 0xbd}, {0x002e, 0xbe},  // ; = , - .
    {0x002f, 0xbf}, {0x0060, 0xc0}, {0x005b, 0xdb}, {0x005c, 0xdc}, {0x005d, 0xdd},  // / ` [ \ ]
    {0x0027, 0xde},                                                                  // '
};

// Key symbols that type a control character in Windows though X's text for them is empty.
constexpr KeyRow kControlChars[] = {
    {0xff08, 0x08}, {0xff09, 0x09}, {0xfe20, 0x09}, {0xff0d, 0x0d}, {0xff8d, 0x0d}, {0xff1b, 0x1b},
};

}  // namespace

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
    for (const KeyRow& row : kControlChars)
        if (row.keysym == keysym) return row.vk;
    if (keysym == 0x20ac) return 0x80;  // EuroSign: Windows-1252 puts the euro at 0x80
    if (length != 1) return 0;
    unsigned c = (unsigned char)text[0];
    if (c == 0x7f || (c >= 0x80 && c < 0xa0)) return 0;  // Latin-1 controls type nothing in Windows
    return c;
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
