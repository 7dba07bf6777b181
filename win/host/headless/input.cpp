// The headless host's input queue, clock and pointer, and the calls by which tests and
// session scripts act as the person at its keyboard and mouse.
#include "win/host/headless/headless_state.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr uint32_t kButtonStepMs = 10;  // between a press and the next input

unsigned ModifierOf(unsigned vk)
{
    switch (vk) {
    case 0x10: return HostShift;    // VK_SHIFT
    case 0x11: return HostControl;  // VK_CONTROL
    case 0x12: return HostAlt;      // VK_MENU
    }
    return 0;
}

HostSurface SurfaceAt(int x, int y)
{
    auto& list = Headless().surfaces;
    for (auto s = list.rbegin(); s != list.rend(); ++s) {
        if (s->state == HostShowState::Hidden || s->state == HostShowState::Minimized) continue;
        if (x >= s->outer.left && x < s->outer.right && y >= s->outer.top && y < s->outer.bottom) return s->id;
    }
    return 0;
}

void ButtonEvent(HostEventType type, int button)
{
    HeadlessState& h = Headless();
    unsigned bit = 1u << (button - 1);
    h.buttons = type == HostEventType::ButtonDown ? h.buttons | bit : h.buttons & ~bit;
    HostEvent e;
    e.type = type;
    e.button = button;
    HeadlessPush(e);
    h.clock += kButtonStepMs;
}

// The key and Shift that type a character on a US keyboard; vk 0 when no key does.
struct KeyFor {
    unsigned vk;
    bool shift;
};

KeyFor KeyForChar(unsigned char c)
{
    static const char* const plain = "`-=[]\\;',./";
    static const char* const shifted = "~_+{}|:\"<>?";
    static const unsigned vks[] = {0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF};
    static const char* const digitsShifted = ")!@#$%^&*(";
    if (c >= 'a' && c <= 'z') return {(unsigned)std::toupper(c), false};
    if (c >= 'A' && c <= 'Z') return {c, true};
    if (c >= '0' && c <= '9') return {c, false};
    if (c == ' ') return {0x20, false};
    if (c == '\n' || c == '\r') return {0x0D, false};
    if (c == '\t') return {0x09, false};
    if (const char* p = std::strchr(digitsShifted, c); p && c) return {(unsigned)('0' + (p - digitsShifted)), true};
    for (int i = 0; plain[i]; ++i) {
        if (plain[i] == c) return {vks[i], false};
        if (shifted[i] == c) return {vks[i], true};
    }
    return {0, false};
}

// The character a key types with the modifiers held (0 for none).
unsigned CharForKey(unsigned vk, unsigned modifiers)
{
    bool shift = modifiers & HostShift, control = modifiers & HostControl;
    if (vk >= 'A' && vk <= 'Z') {
        if (control) return vk & 0x1f;
        return shift ? vk : vk + 32;
    }
    if (control) return 0;
    if (vk >= '0' && vk <= '9') return shift ? (unsigned char)")!@#$%^&*("[vk - '0'] : vk;
    switch (vk) {
    case 0x08: return 8;
    case 0x09: return 9;
    case 0x0D: return 13;
    case 0x1B: return 27;
    case 0x20: return ' ';
    }
    for (unsigned char c = 33; c < 127; ++c) {
        KeyFor k = KeyForChar(c);
        if (k.vk == vk && k.shift == shift && !std::isalnum(c)) return c;
    }
    return 0;
}

// The next character of UTF-8 text, as a code point; a byte that begins no well-formed
// sequence types itself.
unsigned NextTypedChar(const std::string& text, size_t* at)
{
    unsigned char lead = (unsigned char)text[(*at)++];
    int extra = lead >= 0xF5 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : 0;
    if (lead < 0x80 || !extra || *at + extra > text.size()) return lead;
    unsigned code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        unsigned char next = (unsigned char)text[*at + i];
        if ((next & 0xC0) != 0x80) return lead;
        code = code << 6 | (next & 0x3F);
    }
    *at += extra;
    return code;
}

}  // namespace

void HeadlessPush(HostEvent e)
{
    HeadlessState& h = Headless();
    e.time = h.clock;
    e.x = h.pointerX;
    e.y = h.pointerY;
    e.buttons = h.buttons;
    e.modifiers = h.modifiers;
    if (!e.surface) e.surface = h.grab ? h.grab : SurfaceAt(e.x, e.y);
    h.events.push_back(e);
}

bool HeadlessNextEvent(HostEvent* event, int timeoutMs)
{
    HeadlessState& h = Headless();
    if (h.events.empty() && timeoutMs != 0 && h.idleHook && !HostTakeEndSession(false)) h.idleHook();
    if (HostTakeEndSession()) {
        *event = HostEvent{};
        event->type = HostEventType::EndSession;
        return true;
    }
    if (h.events.empty()) {
        if (timeoutMs > 0) {
            h.clock += (uint32_t)timeoutMs;
            return false;
        }
        if (timeoutMs == 0) return false;
        // Waiting for ever with nothing left to come: the session is over.
        HostEvent quit;
        quit.type = HostEventType::Quit;
        *event = quit;
        return true;
    }
    *event = h.events.front();
    h.events.pop_front();
    return true;
}

uint32_t HeadlessTickCount() { return Headless().clock; }

void HeadlessGetPointer(int* x, int* y)
{
    *x = Headless().pointerX;
    *y = Headless().pointerY;
}

// As on a real display, moving the pointer is reported like any other move.
void HeadlessWarpPointer(int x, int y) { HeadlessMoveMouse(x, y); }

bool HeadlessGrabPointer(HostSurface surface)
{
    Headless().grab = surface;
    return true;
}

void HeadlessUngrabPointer() { Headless().grab = 0; }

void HeadlessSetCursorImage(const HostCursor* cursor)
{
    Headless().cursor = cursor;
    Headless().cursorVisible = cursor != nullptr;
}

void HeadlessRefreshPointer() {}

// ---- Driving -------------------------------------------------------------------------------

void HeadlessMoveMouse(int x, int y)
{
    HeadlessState& h = Headless();
    h.pointerX = x;
    h.pointerY = y;
    HostEvent e;
    e.type = HostEventType::MouseMove;
    e.x = x;
    e.y = y;
    HeadlessPush(e);
}

void HeadlessPressButton(int button) { ButtonEvent(HostEventType::ButtonDown, button); }
void HeadlessReleaseButton(int button) { ButtonEvent(HostEventType::ButtonUp, button); }

void HeadlessClick(int x, int y, int button)
{
    HeadlessMoveMouse(x, y);
    HeadlessPressButton(button);
    HeadlessReleaseButton(button);
}

void HeadlessDoubleClick(int x, int y, int button)
{
    HeadlessClick(x, y, button);
    HeadlessPressButton(button);
    HeadlessReleaseButton(button);
}

void HeadlessKeyDown(unsigned vk, unsigned ch)
{
    HeadlessState& h = Headless();
    h.modifiers |= ModifierOf(vk);
    HostEvent e;
    e.type = HostEventType::KeyDown;
    e.vk = vk;
    e.ch = ch;
    HeadlessPush(e);
    h.clock += 1;
}

void HeadlessKeyUp(unsigned vk)
{
    HeadlessState& h = Headless();
    h.modifiers &= ~ModifierOf(vk);
    HostEvent e;
    e.type = HostEventType::KeyUp;
    e.vk = vk;
    HeadlessPush(e);
    h.clock += 1;
}

void HeadlessPressKey(unsigned vk, unsigned modifiers)
{
    static const unsigned order[][2] = {{HostControl, 0x11}, {HostAlt, 0x12}, {HostShift, 0x10}};
    for (const auto& m : order)
        if (modifiers & m[0]) HeadlessKeyDown(m[1]);
    HeadlessKeyDown(vk, CharForKey(vk, Headless().modifiers));
    HeadlessKeyUp(vk);
    for (int i = 2; i >= 0; --i)
        if (modifiers & order[i][0]) HeadlessKeyUp(order[i][1]);
}

void HeadlessTypeText(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        unsigned c = NextTypedChar(text, &at);
        KeyFor k = KeyForChar(c < 0x80 ? (unsigned char)c : 0);
        if (k.shift) HeadlessKeyDown(0x10);
        HeadlessKeyDown(k.vk, c == '\n' ? 13 : c);
        HeadlessKeyUp(k.vk);
        if (k.shift) HeadlessKeyUp(0x10);
    }
}

void HeadlessAdvanceClock(uint32_t ms) { Headless().clock += ms; }

static void SurfaceEvent(HostEventType type, HostSurface surface)
{
    HostEvent e;
    e.type = type;
    e.surface = surface;
    HeadlessPush(e);
}

void HeadlessRequestClose(HostSurface surface) { SurfaceEvent(HostEventType::Close, surface); }

void HeadlessRequestState(HostSurface surface, HostShowState state)
{
    HostEvent e;
    e.type = HostEventType::StateChanged;
    e.surface = surface;
    e.state = state;
    HeadlessPush(e);
}

// The window manager moves the surface, within the size limits it was given, and reports
// where it is now, as a real one does.
void HeadlessRequestMove(HostSurface surface, const HostRect& outer)
{
    HostEvent e;
    e.type = HostEventType::Configured;
    e.surface = surface;
    e.rect = outer;
    if (HeadlessSurface* s = HeadlessFind(surface)) {
        const HostSurfaceDesc& d = s->desc;
        int w = outer.right - outer.left, h = outer.bottom - outer.top;
        if (d.minWidth > 0) w = std::max(w, d.minWidth);
        if (d.minHeight > 0) h = std::max(h, d.minHeight);
        if (d.maxWidth > 0) w = std::min(w, d.maxWidth);
        if (d.maxHeight > 0) h = std::min(h, d.maxHeight);
        e.rect.right = e.rect.left + w;
        e.rect.bottom = e.rect.top + h;
        s->outer = e.rect;
    }
    HeadlessPush(e);
}

void HeadlessOtherProgramCopiesImage(const HostImage& image)
{
    HeadlessOfferImage(image);
    SurfaceEvent(HostEventType::ClipboardChanged, 0);
}

void HeadlessOtherProgramCopiesText(const std::string& utf8)
{
    HeadlessOfferText(utf8);
    SurfaceEvent(HostEventType::ClipboardChanged, 0);
}

void HeadlessOtherProgramClearsClipboard()
{
    HeadlessClearClipboard();
    SurfaceEvent(HostEventType::ClipboardChanged, 0);
}

void HeadlessEndSession() { SurfaceEvent(HostEventType::Quit, 0); }

void HeadlessDragFiles(const std::vector<std::string>& files)
{
    Headless().dropAnswer = -1;
    HostEvent e;
    e.type = HostEventType::DragOver;
    e.files = files;
    HeadlessPush(e);
}

void HeadlessDropFiles(const std::vector<std::string>& files)
{
    HostEvent e;
    e.type = HostEventType::Drop;
    e.files = files;
    HeadlessPush(e);
}

void HeadlessAnswerDrop(HostSurface, bool accept) { Headless().dropAnswer = accept ? 1 : 0; }

int HeadlessDropAnswer() { return Headless().dropAnswer; }

void HeadlessWake() { SurfaceEvent(HostEventType::None, 0); }

void HeadlessSetIdleHook(void (*hook)()) { Headless().idleHook = hook; }

const HostCursor* HeadlessCursor() { return Headless().cursorVisible ? Headless().cursor : nullptr; }
HostSurface HeadlessGrab() { return Headless().grab; }
int HeadlessPresentCount() { return Headless().presents; }
