// The input rules of the X11 host that need no display: X key symbols to Windows virtual
// keys and Windows-1252 characters, double clicks from time and distance, and the button
// state after a press or release. Key symbols are passed as the plain numbers X defines.
#pragma once

#include <cstdint>

// The Windows virtual key of a key, from the key symbol of its unshifted position; 0: none.
unsigned X11VirtualKey(unsigned long keysym);

// The Windows-1252 character that a key types, from the key symbol X chose for the current
// modifiers and the Latin-1 text X looked up for it; 0 when it types none.
unsigned X11WindowsChar(unsigned long keysym, const char* text, int length);

// Windows makes a double click of a second press of the same button within the double-click
// time and inside a rectangle of the double-click size centred on the first press; the press
// after a double click starts afresh.
struct X11DoubleClick {
    static constexpr uint32_t kTimeMs = 500;
    static constexpr int kWidth = 4, kHeight = 4;
    int button = 0, x = 0, y = 0;
    uint32_t time = 0;
    bool armed = false;
};

// Records a press (server time in ms, screen position) and says whether it is a double click.
bool X11IsDoubleClick(X11DoubleClick* state, int button, int x, int y, uint32_t time);

// The HostEvent buttons bits after an event: X reports the state before it.
unsigned X11ButtonsAfter(unsigned buttonsBefore, int button, bool press);
