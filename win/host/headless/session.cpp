// Scripted sessions: a script's lines act as the person at the headless host's mouse and
// keyboard and check what the program shows. A line runs when the program waits for input
// with nothing queued (the idle hook), so each input line is handled to its end before the
// next line looks at the result. The end of the script, or a failed check, ends the session
// with the Quit event. This sits above the driver: checks read the program's windows
// through the USER services.
#include "win/host/headless/headless_state.h"
#include "win/kernel/kernel.h"
#include "win/user/user.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Line {
    int number = 0;
    std::vector<std::string> words;  // quoted words keep their text without the quotes
};

struct Session {
    std::vector<Line> lines;
    size_t next = 0;
    bool failed = false;
};

Session session;

// ---- Parsing ------------------------------------------------------------------------------

bool SplitWords(const std::string& text, std::vector<std::string>* words, std::string* error)
{
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t' || text[i] == '\r') {
            ++i;
            continue;
        }
        if (text[i] == '#') break;
        std::string word;
        if (text[i] == '"') {
            ++i;
            while (i < text.size() && text[i] != '"') {
                if (text[i] == '\\' && i + 1 < text.size()) ++i;
                word += text[i++];
            }
            if (i >= text.size()) return *error = "a quoted text does not end", false;
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') word += text[i++];
        }
        words->push_back(word);
    }
    return true;
}

struct CommandShape {
    const char* name;
    int fewest, most;  // words after the command
};

const CommandShape kCommands[] = {
    {"move", 2, 5},     {"press", 0, 1},       {"release", 0, 1}, {"click", 2, 6},  {"doubleclick", 2, 6},
    {"key", 1, 1},      {"type", 1, 1},        {"wait", 0, 1},    {"window", 2, 6}, {"check", 2, 6},
    {"screenshot", 1, 1}, {"endsession", 0, 0},
};

const CommandShape* ShapeOf(const std::string& name)
{
    for (const CommandShape& c : kCommands)
        if (name == c.name) return &c;
    return nullptr;
}

// ---- Reporting ----------------------------------------------------------------------------

void Fail(const Line& line, const std::string& expected, const std::string& seen)
{
    std::fprintf(stderr, "session line %d: expected %s; saw %s\n", line.number, expected.c_str(), seen.c_str());
    session.failed = true;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// ---- Finding windows ------------------------------------------------------------------------

std::string TextOf(HWND hwnd)
{
    char buffer[1024];
    GetWindowText(hwnd, buffer, sizeof buffer);
    return Cp1252ToUtf8(buffer);
}

HWND WindowTitled(const std::string& utf8)
{
    return FindWindow(nullptr, Utf8ToCp1252(utf8).c_str());
}

bool Number(const std::string& s, long* out, int base = 10)
{
    if (s.empty()) return false;
    char* end = nullptr;
    *out = std::strtol(s.c_str(), &end, base);
    return *end == 0;
}

// "X Y" or "in "Title" X Y" from word `at`; the screen position, or false with a failure.
bool Position(const Line& line, size_t at, POINT* p, size_t* after)
{
    const auto& w = line.words;
    HWND hwnd = nullptr;
    if (at < w.size() && w[at] == "in") {
        if (at + 1 >= w.size()) return Fail(line, "in \"Title\" X Y", "too few words"), false;
        hwnd = WindowTitled(w[at + 1]);
        if (!hwnd) return Fail(line, "a window titled " + Quoted(w[at + 1]), "none"), false;
        at += 2;
    }
    long x, y;
    if (at + 1 >= w.size() || !Number(w[at], &x) || !Number(w[at + 1], &y))
        return Fail(line, "two numbers for a position", "something else"), false;
    *p = {(int)x, (int)y};
    if (hwnd) ClientToScreen(hwnd, p);
    *after = at + 2;
    return true;
}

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

bool ParseKey(std::string text, unsigned* vk, unsigned* modifiers)
{
    static const struct { const char* prefix; unsigned bit; } mods[] = {
        {"Ctrl+", HostControl}, {"Alt+", HostAlt}, {"Shift+", HostShift}};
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

// ---- Actions ----------------------------------------------------------------------------------

constexpr uint32_t kPaceMs = 1000;  // between lines that click: a person's pace, never a double click

bool Move(const Line& line)
{
    POINT p;
    size_t after;
    if (!Position(line, 1, &p, &after)) return false;
    HeadlessMoveMouse(p.x, p.y);
    return true;
}

bool Click(const Line& line, bool twice)
{
    POINT p;
    size_t after;
    if (!Position(line, 1, &p, &after)) return false;
    int button = after < line.words.size() ? ButtonNamed(line.words[after]) : HostLeft;
    HeadlessAdvanceClock(kPaceMs);
    if (twice) HeadlessDoubleClick(p.x, p.y, button);
    else HeadlessClick(p.x, p.y, button);
    return true;
}

bool Key(const Line& line)
{
    unsigned vk, modifiers;
    if (!ParseKey(line.words[1], &vk, &modifiers)) return Fail(line, "a key name", Quoted(line.words[1])), false;
    HeadlessPressKey(vk, modifiers);
    return true;
}

bool WindowCommand(const Line& line)
{
    HWND hwnd = WindowTitled(line.words[1]);
    if (!hwnd) return Fail(line, "a window titled " + Quoted(line.words[1]), "none"), false;
    HostSurface s = 0;
    for (const HeadlessSurface& hs : Headless().surfaces)
        if (hs.desc.title == line.words[1]) s = hs.id;
    const std::string& what = line.words[2];
    long v[4];
    bool placed = what == "place" && line.words.size() == 7;
    for (int i = 0; placed && i < 4; ++i) placed = Number(line.words[3 + i], &v[i]);
    if (what == "place" && !placed) return Fail(line, "place X Y WIDTH HEIGHT", "something else"), false;
    if (placed) HeadlessRequestMove(s, {(int)v[0], (int)v[1], (int)(v[0] + v[2]), (int)(v[1] + v[3])});
    else if (what == "close") HeadlessRequestClose(s);
    else if (what == "minimize") HeadlessRequestState(s, HostShowState::Minimized);
    else if (what == "maximize") HeadlessRequestState(s, HostShowState::Maximized);
    else if (what == "restore") HeadlessRequestState(s, HostShowState::Normal);
    else return Fail(line, "close, minimize, maximize, restore or place", Quoted(what)), false;
    return true;
}

// ---- Checks -----------------------------------------------------------------------------------

void CheckTitle(const Line& line)
{
    if (WindowTitled(line.words[2])) return;
    std::string titles;
    EnumWindows([](HWND h, LPARAM out) {
        if (IsWindowVisible(h)) *(std::string*)out += Quoted(TextOf(h)) + " ";
        return TRUE;
    }, (LPARAM)&titles);
    Fail(line, "a window titled " + Quoted(line.words[2]), titles.empty() ? "no window" : titles);
}

void CheckActive(const Line& line)
{
    HWND a = GetActiveWindow();
    std::string seen = a ? TextOf(a) : "";
    if (seen != line.words[2]) Fail(line, "the active window " + Quoted(line.words[2]), Quoted(seen));
}

void CheckMenu(const Line& line)
{
    long id;
    if (line.words.size() < 5 || !Number(line.words[3], &id)) return Fail(line, "menu \"Title\" ID STATE", "too few words");
    HWND hwnd = WindowTitled(line.words[2]);
    HMENU menu = hwnd ? GetMenu(hwnd) : nullptr;
    if (!menu) return Fail(line, "a window titled " + Quoted(line.words[2]) + " with a menu", "none");
    UINT state = GetMenuState(menu, (UINT)id, MF_BYCOMMAND);
    if (state == (UINT)-1) return Fail(line, "menu item " + line.words[3], "no such item");
    static const struct { const char* name; UINT mask, value; } states[] = {
        {"grayed", MF_GRAYED, MF_GRAYED}, {"enabled", MF_GRAYED | MF_DISABLED, 0},
        {"checked", MF_CHECKED, MF_CHECKED}, {"unchecked", MF_CHECKED, 0}};
    for (const auto& s : states)
        if (line.words[4] == s.name) {
            if ((state & s.mask) != s.value)
                Fail(line, "item " + line.words[3] + " " + s.name, "state flags " + std::to_string(state));
            return;
        }
    Fail(line, "grayed, enabled, checked or unchecked", Quoted(line.words[4]));
}

void CheckDialog(const Line& line)
{
    HWND a = GetActiveWindow();
    std::string seen = a ? TextOf(a) : "";
    if (!a || seen != line.words[2]) Fail(line, "a dialog or message box captioned " + Quoted(line.words[2]), a ? Quoted(seen) : "none");
}

void CheckText(const Line& line)
{
    HWND a = GetActiveWindow();
    if (!a) return Fail(line, "a dialog or message box showing " + Quoted(line.words[2]), "no active window");
    std::string texts;
    for (HWND c = GetWindow(a, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        char cls[32];
        GetClassName(c, cls, sizeof cls);
        if (lstrcmpi(cls, "static") != 0) continue;
        std::string t = TextOf(c);
        if (t == line.words[2]) return;
        texts += Quoted(t) + " ";
    }
    Fail(line, "a text " + Quoted(line.words[2]) + " in " + Quoted(TextOf(a)), texts.empty() ? "no text" : texts);
}

void CheckPixel(const Line& line)
{
    POINT p;
    size_t after;
    if (!Position(line, 2, &p, &after)) return;
    long want;
    if (after >= line.words.size() || !Number(line.words[after], &want, 16))
        return Fail(line, "a colour RRGGBB", "none");
    HostPixel seen = HeadlessScreenPixel(p.x, p.y);
    char text[16];
    std::snprintf(text, sizeof text, "%06X", seen);
    if (seen != (HostPixel)want)
        Fail(line, "pixel (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") " + line.words[after], text);
}

bool ReadFile(const std::string& path, std::string* bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string Hex(const std::string& bytes)
{
    std::string out;
    char b[4];
    for (unsigned char c : bytes) std::snprintf(b, sizeof b, "%02X", c), out += b;
    return out;
}

void CheckFile(const Line& line)
{
    const auto& w = line.words;
    std::string bytes;
    bool exists = ReadFile(w[2], &bytes);
    if (w.size() == 4 && w[3] == "missing") {
        if (exists) Fail(line, "no file " + w[2], std::to_string(bytes.size()) + " bytes");
        return;
    }
    if (!exists) return Fail(line, "a file " + w[2], "none");
    long n;
    if (w.size() == 5 && w[3] == "size" && Number(w[4], &n)) {
        if ((long)bytes.size() != n) Fail(line, w[2] + " of " + w[4] + " bytes", std::to_string(bytes.size()));
    } else if (w.size() == 6 && w[3] == "bytes" && Number(w[4], &n, 0)) {
        std::string seen = n <= (long)bytes.size() ? Hex(bytes.substr(n, w[5].size() / 2)) : "";
        std::string want = w[5];
        for (char& c : want) c = (char)std::toupper((unsigned char)c);
        if (seen != want) Fail(line, w[2] + " at " + w[4] + ": " + want, seen.empty() ? "nothing" : seen);
    } else if (w.size() == 5 && w[3] == "same") {
        std::string other;
        if (!ReadFile(w[4], &other)) return Fail(line, "a file " + w[4], "none");
        if (other != bytes) Fail(line, w[2] + " equal to " + w[4], "different bytes");
    } else {
        Fail(line, "size N, bytes OFFSET HEX, same PATH or missing", "something else");
    }
}

void Check(const Line& line)
{
    static const struct { const char* what; void (*check)(const Line&); } checks[] = {
        {"title", CheckTitle}, {"active", CheckActive}, {"menu", CheckMenu},  {"dialog", CheckDialog},
        {"text", CheckText},   {"pixel", CheckPixel},   {"file", CheckFile},
    };
    for (const auto& c : checks)
        if (line.words[1] == c.what) return c.check(line);
    Fail(line, "title, active, menu, dialog, text, pixel or file", Quoted(line.words[1]));
}

// Runs one line; true when it gave the program input to handle.
bool Run(const Line& line)
{
    const std::string& c = line.words[0];
    if (c == "move") return Move(line);
    if (c == "press") return HeadlessPressButton(line.words.size() > 1 ? ButtonNamed(line.words[1]) : HostLeft), true;
    if (c == "release") return HeadlessReleaseButton(line.words.size() > 1 ? ButtonNamed(line.words[1]) : HostLeft), true;
    if (c == "click") return Click(line, false);
    if (c == "doubleclick") return Click(line, true);
    if (c == "key") return Key(line);
    if (c == "type") return HeadlessTypeText(Utf8ToCp1252(line.words[1])), true;
    if (c == "window") return WindowCommand(line);
    if (c == "wait") {
        long ms = 0;
        if (line.words.size() > 1 && Number(line.words[1], &ms)) HeadlessAdvanceClock((uint32_t)ms);
        return false;
    }
    if (c == "check") return Check(line), false;
    if (c == "endsession") return ExitWindows(0, 0), false;
    if (c == "screenshot" && !WritePng(line.words[1], HeadlessScreenshot())) Fail(line, "a screenshot written", "an error");
    return false;
}

void Step()
{
    while (!session.failed && session.next < session.lines.size()) {
        const Line& line = session.lines[session.next++];
        if (Run(line) && !session.failed) return;
    }
    HeadlessEndSession();
}

}  // namespace

bool SessionLoad(const std::string& text, std::string* error)
{
    session = {};
    std::istringstream in(text);
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        Line line;
        line.number = number;
        std::string why;
        if (!SplitWords(raw, &line.words, &why)) return *error = "line " + std::to_string(number) + ": " + why, false;
        if (line.words.empty()) continue;
        const CommandShape* shape = ShapeOf(line.words[0]);
        int args = (int)line.words.size() - 1;
        if (!shape) return *error = "line " + std::to_string(number) + ": unknown command " + Quoted(line.words[0]), false;
        if (args < shape->fewest || args > shape->most)
            return *error = "line " + std::to_string(number) + ": wrong number of words for " + line.words[0], false;
        session.lines.push_back(line);
    }
    HeadlessSetIdleHook(Step);
    return true;
}

int SessionFinish()
{
    HeadlessSetIdleHook(nullptr);
    if (session.failed) return 1;
    if (session.next < session.lines.size()) {
        int number = session.next < session.lines.size() ? session.lines[session.next].number : 0;
        std::fprintf(stderr, "session line %d: expected the program to run the script to its end; saw it end first\n",
                     number);
        return 1;
    }
    return 0;
}
