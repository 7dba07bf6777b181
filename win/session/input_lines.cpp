// The lines that act: the person at the mouse and keyboard, the window manager's buttons,
// other programs (the clipboard, the desktop, the system colours), the end of the Windows
// session and the signals that end a process, screenshots, and planned failures of
// platform calls.
#include "win/host/headless/headless.h"
#include "win/session/session_internal.h"

#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cstring>

namespace {

constexpr uint32_t kPaceMs = 1000;  // between lines that click: a person's pace, never a double click

int ButtonNamed(const std::string& s)
{
    if (s == "right") return HostRight;
    if (s == "middle") return HostMiddle;
    return HostLeft;
}

// ---- Keys -------------------------------------------------------------------------------------

struct KeyName {
    const char* name;
    unsigned vk;
};

// clang-format off
const KeyName kKeys[] = {
    {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE}, {"Tab", VK_TAB},        {"Space", VK_SPACE},
    {"Backspace", VK_BACK}, {"Delete", VK_DELETE}, {"Insert", VK_INSERT},  {"Home", VK_HOME},
    {"End", VK_END},        {"PageUp", VK_PRIOR},  {"PageDown", VK_NEXT},  {"Left", VK_LEFT},
    {"Right", VK_RIGHT},    {"Up", VK_UP},         {"Down", VK_DOWN},      {"Alt", VK_MENU},
    {"Shift", VK_SHIFT},    {"Ctrl", VK_CONTROL},  {"F1", VK_F1},          {"F2", VK_F2},
    {"F3", VK_F3},          {"F4", VK_F4},         {"F5", VK_F5},          {"F6", VK_F6},
    {"F7", VK_F7},          {"F8", VK_F8},         {"F9", VK_F9},          {"F10", VK_F10},
    {"F11", VK_F11},        {"F12", VK_F12},
};
// clang-format on

bool ParseKey(std::string text, unsigned* vk, unsigned* modifiers)
{
    static const struct {
        const char* prefix;
        unsigned bit;
    } mods[] = {{"Ctrl+", HostControl}, {"Alt+", HostAlt}, {"Shift+", HostShift}};
    *modifiers = 0;
    for (bool again = true; again;) {
        again = false;
        for (const auto& m : mods)
            if (text.rfind(m.prefix, 0) == 0 && text.size() > std::strlen(m.prefix)) {
                *modifiers |= m.bit;
                text = text.substr(std::strlen(m.prefix));
                again = true;
            }
    }
    for (const KeyName& k : kKeys)
        if (lstrcmpi(text.c_str(), k.name) == 0) return *vk = k.vk, true;
    if (text.size() == 1 && std::isalnum((unsigned char)text[0])) return *vk = (unsigned)std::toupper(text[0]), true;
    return false;
}

// ---- The person -------------------------------------------------------------------------------

bool Move(const SessionLine& line)
{
    POINT p;
    size_t after;
    if (!ReadPosition(line, 1, &p, &after)) return false;
    HeadlessMoveMouse(p.x, p.y);
    return true;
}

bool Click(const SessionLine& line, bool twice)
{
    POINT p;
    size_t after;
    if (!ReadPosition(line, 1, &p, &after)) return false;
    int button = after < line.words.size() ? ButtonNamed(line.words[after]) : HostLeft;
    HeadlessAdvanceClock(kPaceMs);
    if (twice)
        HeadlessDoubleClick(p.x, p.y, button);
    else
        HeadlessClick(p.x, p.y, button);
    return true;
}

bool Key(const SessionLine& line)
{
    unsigned vk, modifiers;
    if (!ParseKey(line.words[1], &vk, &modifiers)) return SessionFail(line, "a key name", Quoted(line.words[1])), false;
    HeadlessPressKey(vk, modifiers);
    return true;
}

// `wait MS` moves the clock on and lets the program run what fell due (timers) before the
// next line looks.
bool Wait(const SessionLine& line)
{
    long ms = 0;
    if (line.words.size() < 2) return false;
    if (!ReadNumber(line.words[1], &ms) || ms < 0)
        return SessionFail(line, "a number of milliseconds", Quoted(line.words[1])), false;
    HeadlessAdvanceClock((uint32_t)ms);
    HeadlessWake();
    return true;
}

// `window active ACTION` acts on whichever top-level window is active, whatever its title
// (random sessions cannot know it); with none active the line does nothing.
bool WindowCommand(const SessionLine& line)
{
    std::string title = line.words[1];
    if (title == "active" && !WindowTitled(title)) {
        HWND active = GetActiveWindow();  // a top-level window: the main one, a dialog or a box
        if (!active) return false;
        title = TextOf(active);
    }
    HWND hwnd = WindowTitled(title);
    if (!hwnd) return SessionFail(line, "a window titled " + Quoted(title), "none"), false;
    HostSurface s = HeadlessSurfaceTitled(title);
    const std::string& what = line.words[2];
    long v[4];
    bool placed = what == "place" && line.words.size() == 7;
    for (int i = 0; placed && i < 4; ++i)
        placed = ReadNumber(line.words[3 + i], &v[i]) && v[i] > -32768 && v[i] < 32768;
    if (what == "place" && !placed) return SessionFail(line, "place X Y WIDTH HEIGHT", "something else"), false;
    if (placed)
        HeadlessRequestMove(s, {(int)v[0], (int)v[1], (int)(v[0] + v[2]), (int)(v[1] + v[3])});
    else if (what == "close")
        HeadlessRequestClose(s);
    else if (what == "minimize")
        HeadlessRequestState(s, HostShowState::Minimized);
    else if (what == "maximize")
        HeadlessRequestState(s, HostShowState::Maximized);
    else if (what == "restore")
        HeadlessRequestState(s, HostShowState::Normal);
    else
        return SessionFail(line, "close, minimize, maximize, restore or place", Quoted(what)), false;
    return true;
}

// ---- Other programs ---------------------------------------------------------------------------

bool Desktop(const SessionLine& line)
{
    const auto& w = line.words;
    if (w[1] == "fill") {
        HostPixel colour;
        ReadColour(w[2], &colour);
        HeadlessFillDesktop(colour);
        return false;
    }
    long x, y;
    ReadNumber(w[2], &x);
    ReadNumber(w[3], &y);
    HostImage image;
    if (!ReadPng(w[4], &image)) return SessionRefuse(line, "cannot read " + Quoted(w[4]) + " as a PNG picture"), false;
    HeadlessPaintDesktop((int)x, (int)y, image);
    return false;
}

bool Clipboard(const SessionLine& line)
{
    const auto& w = line.words;
    if (w[1] == "clear") {
        HeadlessOtherProgramClearsClipboard();
        return true;
    }
    if (w.size() == 4) {  // put text "..."
        HeadlessOtherProgramCopiesText(w[3]);
        return true;
    }
    HostImage image;
    if (!ReadPng(w[2], &image)) return SessionRefuse(line, "cannot read " + Quoted(w[2]) + " as a PNG picture"), false;
    HeadlessOtherProgramCopiesImage(image);
    return true;
}

// clang-format off
const char* const kColourNames[] = {
    "COLOR_SCROLLBAR",     "COLOR_BACKGROUND",    "COLOR_ACTIVECAPTION",    "COLOR_INACTIVECAPTION",
    "COLOR_MENU",          "COLOR_WINDOW",        "COLOR_WINDOWFRAME",      "COLOR_MENUTEXT",
    "COLOR_WINDOWTEXT",    "COLOR_CAPTIONTEXT",   "COLOR_ACTIVEBORDER",     "COLOR_INACTIVEBORDER",
    "COLOR_APPWORKSPACE",  "COLOR_HIGHLIGHT",     "COLOR_HIGHLIGHTTEXT",    "COLOR_BTNFACE",
    "COLOR_BTNSHADOW",     "COLOR_GRAYTEXT",      "COLOR_BTNTEXT",          "COLOR_INACTIVECAPTIONTEXT",
    "COLOR_BTNHIGHLIGHT",
};
// clang-format on
static_assert(sizeof kColourNames / sizeof kColourNames[0] == COLOR_ENDCOLORS + 1);

// Another program (the Control Panel) changes a system colour: SetSysColors tells every
// top-level window, and the program then repaints what it invalidated.
bool SysColor(const SessionLine& line)
{
    int index = -1;
    for (int i = 0; i <= COLOR_ENDCOLORS; ++i)
        if (lstrcmpi(line.words[1].c_str(), kColourNames[i]) == 0) index = i;
    if (index < 0) return SessionRefuse(line, "no system colour is named " + Quoted(line.words[1])), false;
    HostPixel rgb;
    ReadColour(line.words[2], &rgb);
    COLORREF colour = RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
    SetSysColors(1, &index, &colour);
    HeadlessWake();
    return true;
}

bool Fail(const SessionLine& line)
{
    KernelFailure failure;
    std::string why;
    if (!ParseFailureWords(std::vector<std::string>(line.words.begin() + 1, line.words.end()), &failure, &why))
        return SessionRefuse(line, why), false;
    KernelPlanFailure(failure);
    return false;
}

bool Screenshot(const SessionLine& line)
{
    if (!WritePng(line.words[1], HeadlessScreenshot()))
        SessionRefuse(line, "cannot write the screenshot " + Quoted(line.words[1]));
    return false;
}

struct InputLine {
    const char* command;
    bool (*run)(const SessionLine&);
};

// clang-format off
const InputLine kInputLines[] = {
    {"move", Move},
    {"press", [](const SessionLine& l) { return HeadlessPressButton(l.words.size() > 1 ? ButtonNamed(l.words[1]) : HostLeft), true; }},
    {"release", [](const SessionLine& l) { return HeadlessReleaseButton(l.words.size() > 1 ? ButtonNamed(l.words[1]) : HostLeft), true; }},
    {"click", [](const SessionLine& l) { return Click(l, false); }},
    {"doubleclick", [](const SessionLine& l) { return Click(l, true); }},
    {"key", Key},
    // An empty text types nothing: no input for the program to answer, so the script goes on.
    {"type", [](const SessionLine& l) { return HeadlessTypeText(l.words[1]), !l.words[1].empty(); }},
    {"wait", Wait},
    {"window", WindowCommand},
    // When every window agreed, the program gets to reach its quit before the next line
    // (a `check ended`) looks; when one refused, the script goes on at once.
    {"endsession", [](const SessionLine&) { return ExitWindows(0, 0) != FALSE; }},
    // Another program (a session manager, a closed terminal) signals the process; the
    // program has something to answer only when the signal asked to end the session.
    {"signal", [](const SessionLine& l) {
        int sig = l.words[1] == "TERM" ? SIGTERM : l.words[1] == "HUP" ? SIGHUP : SIGINT;
        return kill(getpid(), sig) == 0 && HostTakeEndSession(false);
    }},
    {"screenshot", Screenshot},
    {"desktop", Desktop},
    {"clipboard", Clipboard},
    {"syscolor", SysColor},
    {"fail", Fail},
};
// clang-format on

}  // namespace

bool RunInputLine(const SessionLine& line)
{
    for (const InputLine& l : kInputLines)
        if (line.words[0] == l.command) return l.run(line);
    SessionRefuse(line, "unknown command " + Quoted(line.words[0]));
    return false;
}
