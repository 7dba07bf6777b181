// Keys as Windows reports them: virtual keys from the key's symbol or, where the layout
// gives none, from its position; characters through the X input method (dead keys compose),
// as Unicode characters; AltGr as right Alt with left Ctrl, which never opens a menu.
#include "win/host/x11/x11_state.h"

#include <X11/XKBlib.h>
#include <X11/keysym.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

constexpr unsigned kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;

// The first Unicode character of a UTF-8 text when it is the only one; 0 otherwise.
uint32_t OnlyCharacter(const char* text, int length)
{
    if (length <= 0) return 0;
    const auto* b = reinterpret_cast<const unsigned char*>(text);
    uint32_t code = 0;
    int size = 0;
    if (b[0] < 0x80)
        code = b[0], size = 1;
    else if ((b[0] & 0xe0) == 0xc0)
        code = b[0] & 0x1f, size = 2;
    else if ((b[0] & 0xf0) == 0xe0)
        code = b[0] & 0x0f, size = 3;
    else if ((b[0] & 0xf8) == 0xf0)
        code = b[0] & 0x07, size = 4;
    if (size == 0 || size != length) return 0;
    for (int i = 1; i < size; ++i) {
        if ((b[i] & 0xc0) != 0x80) return 0;
        code = code << 6 | (b[i] & 0x3f);
    }
    return code;
}

// The character a press types, as the input method (or, without one, Xlib) looks it up.
unsigned TypedChar(X11Surface& s, XKeyEvent& k)
{
    char text[64];
    KeySym typed = 0;
    if (s.ic && k.type == KeyPress) {
        Status status = 0;
        int length = Xutf8LookupString(s.ic, &k, text, sizeof text, &typed, &status);
        if (status != XLookupChars && status != XLookupBoth) length = 0;
        return X11WindowsCharOf(typed, OnlyCharacter(text, length));
    }
    int length = XLookupString(&k, text, sizeof text, &typed, nullptr);
    return X11WindowsChar(typed, text, length);
}

HostEvent KeyEventOf(X11Surface& s, const XKeyEvent& k, HostEventType type, unsigned vk, unsigned modifiers)
{
    HostEvent e;
    e.type = type;
    e.surface = s.id;
    X11ProgramPoint(&s, k.x_root, k.y_root, &e.x, &e.y);
    e.vk = vk;
    e.modifiers = modifiers;
    e.buttons = X11ButtonBits(k.state);
    return e;
}

// AltGr goes as Windows sends it: left Ctrl, then right Alt, and back in reverse order.
void AltGr(X11Surface& s, const XKeyEvent& k)
{
    unsigned held = X11Modifiers(k.state) & ~(unsigned)(HostControl | HostAlt);
    if (k.type == KeyPress) {
        X11QueueInput(KeyEventOf(s, k, HostEventType::KeyDown, kVkControl, held | HostControl), k.time);
        X11QueueInput(KeyEventOf(s, k, HostEventType::KeyDown, kVkMenu, held | HostControl | HostAlt), k.time);
    } else {
        X11QueueInput(KeyEventOf(s, k, HostEventType::KeyUp, kVkMenu, held | HostControl), k.time);
        X11QueueInput(KeyEventOf(s, k, HostEventType::KeyUp, kVkControl, held), k.time);
    }
}

}  // namespace

void X11KeyEvent(XEvent& ev)
{
    XKeyEvent& k = ev.xkey;
    X11Surface* s = X11FindWindow(k.window);
    if (!s) return;
    X11State& x = X11();
    x.lastTime = k.time;
    bool press = ev.type == KeyPress;
    if (press) X11SetUserTime(*s, k.time);
    // A character the input method composed comes without a key code: it belongs to the
    // key that completed it.
    unsigned keycode = k.keycode ? k.keycode : x.composedKeycode;
    int group = XkbGroupForCoreState(k.state);
    KeySym base = XkbKeycodeToKeysym(x.display, (KeyCode)keycode, group, 0);
    if (base == NoSymbol) base = XkbKeycodeToKeysym(x.display, (KeyCode)keycode, 0, 0);
    if (base == XK_ISO_Level3_Shift || base == XK_Mode_switch) return AltGr(*s, k);
    // The virtual key names the key itself: its symbol without Shift or other levels, or
    // its place where the layout's symbol has no virtual key.
    unsigned vk = X11VirtualKey(base);
    if (!vk) vk = X11VirtualKeyAt(keycode);
    // X reports the modifiers held before the event; Windows shows a modifier key's own
    // press or release already in the state that goes with it.
    unsigned own = vk == kVkShift     ? (unsigned)HostShift
                   : vk == kVkControl ? (unsigned)HostControl
                   : vk == kVkMenu    ? (unsigned)HostAlt
                                      : 0u;
    unsigned modifiers = X11Modifiers(k.state);
    modifiers = press ? modifiers | own : modifiers & ~own;
    HostEvent e = KeyEventOf(*s, k, press ? HostEventType::KeyDown : HostEventType::KeyUp, vk, modifiers);
    unsigned ch = TypedChar(*s, k);
    // Alt with a letter of a non-Latin layout still chooses the menu item of its key.
    bool altOnly = (modifiers & (HostAlt | HostControl)) == HostAlt;
    if ((!ch || !X11Cp1252Of(ch)) && altOnly && ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')))
        ch = vk >= 'A' && vk <= 'Z' ? vk - 'A' + 'a' : vk;
    // A key with neither a virtual key nor a character means nothing to the program; any
    // other key goes out both ways, so that no press is left without its release.
    if (!vk && !ch) return;
    if (press) e.ch = ch;
    X11QueueInput(e, k.time);
}

// The time of the user's latest input, by which window managers decide about focus stealing.
void X11SetUserTime(X11Surface& s, Time time)
{
    X11State& x = X11();
    long value = (long)time;
    XChangeProperty(x.display, s.window, x.atoms.netWmUserTime, XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<unsigned char*>(&value), 1);
}

// Opening an input method costs milliseconds and a megabyte (locale tables, the compose
// table, a server's answer), which a session that types nothing never needs: it waits for
// the first key press, which it then composes from like every later one. The windows made
// before then get their contexts at that moment, and the one the key went to the focus.
void X11OpenInputMethodFor(Window pressed)
{
    X11State& x = X11();
    if (x.imTried) return;
    x.imTried = true;
    // The input method works in the locale's character set: take the user's when it is
    // UTF-8, else C.UTF-8, for the character type only.
    const char* was = std::setlocale(LC_CTYPE, nullptr);
    std::string previous = was ? was : "C";
    bool utf8 = std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!utf8) utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    if (!utf8 || !XSupportsLocale()) {
        std::setlocale(LC_CTYPE, previous.c_str());
        return;
    }
    // The user's input method server first (XMODIFIERS), then the local compose tables.
    if (XSetLocaleModifiers("")) x.im = XOpenIM(x.display, nullptr, nullptr, nullptr);
    if (!x.im && XSetLocaleModifiers("@im=none")) x.im = XOpenIM(x.display, nullptr, nullptr, nullptr);
    for (auto& s : x.surfaces)
        if (s->desc.kind != HostSurfaceKind::Popup && !s->ic) X11CreateInputContext(*s);
    if (X11Surface* s = X11FindWindow(pressed); s && s->ic) XSetICFocus(s->ic);
}

void X11CloseInputMethod()
{
    X11State& x = X11();
    if (x.im) XCloseIM(x.im);
    x.im = nullptr;
}

void X11CreateInputContext(X11Surface& s)
{
    X11State& x = X11();
    if (!x.im) return;
    s.ic = XCreateIC(x.im, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow, s.window, XNFocusWindow,
        s.window, nullptr);
    if (!s.ic) return;
    long wanted = 0;  // the events the input method needs as well
    XGetICValues(s.ic, XNFilterEvents, &wanted, nullptr);
    XWindowAttributes a{};
    if (wanted && XGetWindowAttributes(x.display, s.window, &a))
        XSelectInput(x.display, s.window, a.your_event_mask | wanted);
}
