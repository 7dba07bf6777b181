// The input rules of the X11 host that need no display: X key symbols to Windows virtual
// keys and the characters keys type, the server's time stamps on the host's clock, and the
// button state after a press or release. Key symbols are passed as the plain numbers X defines.
#pragma once

#include <cstdint>

// The Windows virtual key of a key, from the key symbol of its unshifted position; 0: none.
unsigned X11VirtualKey(unsigned long keysym);

// The virtual key of a key from its position, as Windows takes it from the scan code: the
// key of the US layout at that place (X key codes of the evdev driver); 0: none there.
// For keys whose symbol in the active layout has no virtual key (ü, é, Cyrillic letters).
unsigned X11VirtualKeyAt(unsigned keycode);

// The character that a key types, as a Unicode code point, from the key symbol X chose for
// the current modifiers and the Latin-1 text X looked up for it; 0 when it types none.
unsigned X11WindowsChar(unsigned long keysym, const char* text, int length);
// The same from the Unicode character the input method gives (0: none).
unsigned X11WindowsCharOf(unsigned long keysym, uint32_t code);
// The Windows-1252 byte of a Unicode character; 0 when the code page has none.
unsigned X11Cp1252Of(uint32_t code);

// X stamps input with the server's clock (milliseconds since the server started); the host's
// clock has another origin. The offset between them is the smallest gap seen between an
// event's reading and its stamp (the host measures one round trip when it starts), since an
// event is never read before it happened; an event read late after a stall therefore keeps
// the time it was made at.
struct X11Clock {
    bool known = false;
    uint32_t offset = 0;  // host time minus server time
};

// The host time of an event stamped serverTime and read at host time now.
uint32_t X11HostTime(X11Clock* clock, uint32_t serverTime, uint32_t now);

// The HostEvent buttons bits after an event: X reports the state before it.
unsigned X11ButtonsAfter(unsigned buttonsBefore, int button, bool press);
