// Running a script: a line runs when the program waits for input with nothing queued (the
// headless host's idle hook), so each input line is handled to its end before the next
// line looks at the result. The end of the script, or a failure, ends the session with the
// host's Quit event; what is left for an ended program runs when WinMain has returned.
#include "win/host/headless/headless.h"
#include "win/session/session_internal.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

SessionState state;

constexpr size_t kShownChars = 160;  // echoed texts longer than this are cut

bool IsEndedCheck(const SessionLine& line) { return line.words[0] == "check" && line.words[1] == "ended"; }

void Step()
{
    SessionState& s = Session();
    while (!SessionStopped() && s.next < s.lines.size()) {
        const SessionLine& line = s.lines[s.next];
        if (IsEndedCheck(line)) {
            HWND active = GetActiveWindow();
            SessionFail(line, "the program to have ended",
                "it still runs" + (active ? ", with " + Quoted(TextOf(active)) + " active" : std::string()));
            break;
        }
        ++s.next;
        if (line.words[0] == "check") {
            RunCheck(line);
            continue;
        }
        if (RunInputLine(line) && !SessionStopped()) return;
    }
    HeadlessEndSession();
}

void CheckEnded(const SessionLine& line)
{
    long want;
    if (line.words.size() == 3 && ReadNumber(line.words[2], &want) && want != Session().programStatus)
        SessionFail(line, "the program to end with status " + line.words[2],
            "status " + std::to_string(Session().programStatus));
}

}  // namespace

SessionState& Session() { return state; }

void SessionInstall() { HeadlessSetIdleHook(Step); }

bool SessionStopped() { return Session().status != kSessionPassed; }

void SessionFail(const SessionLine& line, const std::string& expected, const std::string& seen)
{
    std::fprintf(stderr, "session line %d: expected %s; saw %s\n", line.number, expected.c_str(), seen.c_str());
    if (!SessionStopped()) Session().status = kSessionFailed;
}

void SessionRefuse(const SessionLine& line, const std::string& why)
{
    std::fprintf(stderr, "session line %d: cannot run: %s\n", line.number, why.c_str());
    if (!SessionStopped()) Session().status = kSessionRefused;
}

std::string Shown(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (out.size() >= kShownChars) return out + "...";
        unsigned char c = (unsigned char)text[i];
        if (c < 0x20 || c == 0x7f) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += (char)c;
        }
    }
    return out;
}

std::string Quoted(const std::string& text) { return "\"" + Shown(text) + "\""; }

bool ReadNumber(const std::string& s, long* out)
{
    if (s.empty() || s.size() > 20) return false;
    bool hex = s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    char* end = nullptr;
    errno = 0;
    *out = std::strtol(s.c_str(), &end, hex ? 16 : 10);
    return *end == 0 && errno == 0 && !std::isspace((unsigned char)s[0]);
}

bool ReadColour(const std::string& s, HostPixel* out)
{
    if (s.size() != 6) return false;
    for (char c : s)
        if (!std::isxdigit((unsigned char)c)) return false;
    *out = (HostPixel)std::strtoul(s.c_str(), nullptr, 16);
    return true;
}

std::string ColourText(HostPixel p)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06X", p & 0xffffff);
    return text;
}

std::string TextOf(HWND hwnd)
{
    char buffer[1024];
    GetWindowText(hwnd, buffer, sizeof buffer);
    return TextToUtf8(buffer);
}

// Titles are matched as they show: a lone byte of a title reads as its Windows-1252 character.
HWND WindowTitled(const std::string& utf8)
{
    if (HWND exact = FindWindow(nullptr, utf8.c_str())) return exact;
    struct Search {
        const std::string* title;
        HWND found;
    } search{&utf8, nullptr};
    EnumWindows(
        [](HWND h, LPARAM data) {
            auto* s = (Search*)data;
            if (TextOf(h) != *s->title) return TRUE;
            s->found = h;
            return FALSE;
        },
        (LPARAM)&search);
    return search.found;
}

// `in "Title" child ID`: the child window of that control ID (the first one created, where
// two share it) directly inside the window so titled.
HWND ChildNamed(const SessionLine& line, HWND parent, size_t at)
{
    const auto& w = line.words;
    long id;
    if (at + 1 >= w.size() || !ReadNumber(w[at + 1], &id) || id < 0 || id > 0xFFFF)
        return SessionFail(line, "a control ID after child", at + 1 < w.size() ? Quoted(w[at + 1]) : "none"), nullptr;
    HWND child = GetDlgItem(parent, (int)id);
    if (!child)
        return SessionFail(line, "a child window " + w[at + 1] + " in " + Quoted(TextOf(parent)), "none"), nullptr;
    return child;
}

bool ReadPosition(const SessionLine& line, size_t at, POINT* p, size_t* after)
{
    const auto& w = line.words;
    HWND hwnd = nullptr;
    if (at < w.size() && w[at] == "in") {
        if (at + 1 >= w.size()) return SessionFail(line, "in \"Title\" X Y", "too few words"), false;
        hwnd = WindowTitled(w[at + 1]);
        if (!hwnd) return SessionFail(line, "a window titled " + Quoted(w[at + 1]), "none"), false;
        at += 2;
        if (at < w.size() && w[at] == "child") {
            hwnd = ChildNamed(line, hwnd, at);
            if (!hwnd) return false;
            at += 2;
        }
    }
    long x, y;
    if (at + 1 >= w.size() || !ReadNumber(w[at], &x) || !ReadNumber(w[at + 1], &y) || x < -32768 || x > 32767 ||
        y < -32768 || y > 32767)
        return SessionFail(line, "two numbers for a position", "something else"), false;
    *p = {(int)x, (int)y};
    if (hwnd) ClientToScreen(hwnd, p);
    *after = at + 2;
    return true;
}

void RunCheck(const SessionLine& line)
{
    const std::string& what = line.words[1];
    if (what == "file") return CheckFile(line);
    if (what == "ended") return;  // handled where the program's end is known
    if (IsScreenCheck(what)) return CheckScreenLine(line, what);
    if (IsWindowCheck(what)) return CheckWindowLine(line, what);
    SessionRefuse(line, "unknown check " + Quoted(what));
}

int SessionFinish(int programStatus)
{
    HeadlessSetIdleHook(nullptr);
    SessionState& s = Session();
    s.programEnded = true;
    s.programStatus = programStatus;
    if (SessionStopped()) return s.status;
    if (s.next < s.lines.size() && IsEndedCheck(s.lines[s.next])) {
        CheckEnded(s.lines[s.next++]);
        for (; s.next < s.lines.size() && !SessionStopped(); ++s.next) RunCheck(s.lines[s.next]);
        return SessionStopped() ? s.status : programStatus;
    }
    if (s.next < s.lines.size()) {
        std::fprintf(stderr, "session line %d: expected the program to run the script to its end; saw it end first\n",
            s.lines[s.next].number);
        return kSessionFailed;
    }
    return kSessionPassed;
}
