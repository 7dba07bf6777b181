// Reading a script: its size bound, its lines split into words, and the shape of every line
// checked before the program starts, so that a script that cannot run is refused whole
// rather than failing half-way.
#include "win/host/headless/headless.h"
#include "win/session/session_internal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

std::string LineError(int number, const std::string& why) { return "line " + std::to_string(number) + ": " + why; }

}  // namespace

bool SessionSplitWords(const std::string& text, std::vector<std::string>* words, std::string* error)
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
                bool escaped = text[i] == '\\' && i + 1 < text.size();
                if (escaped) ++i;
                if (text[i] == 0) return *error = "a quoted text holds a NUL character", false;
                word += escaped && text[i] == 't' ? '\t' : text[i];
                ++i;
            }
            if (i >= text.size()) return *error = "a quoted text does not end", false;
            ++i;
        } else {
            while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r') {
                if (text[i] == 0) return *error = "a NUL character outside quotes", false;
                word += text[i++];
            }
        }
        words->push_back(word);
    }
    return true;
}

namespace {

// ---- Shapes: how many words follow a command (and its second word, where it has one) ------

constexpr int kAny = -1;

struct Shape {
    const char* command;
    const char* second;  // nullptr: the command alone decides
    int fewest, most;    // words after the command (after the second word where there is one)
};

// clang-format off
const Shape kShapes[] = {
    {"move", nullptr, 2, 6},        {"press", nullptr, 0, 1},
    {"release", nullptr, 0, 1},     {"click", nullptr, 2, 7},
    {"doubleclick", nullptr, 2, 7}, {"key", nullptr, 1, 1},
    {"type", nullptr, 1, 1},        {"wait", nullptr, 0, 1},
    {"window", nullptr, 2, 6},      {"screenshot", nullptr, 1, 1},
    {"endsession", nullptr, 0, 0},  {"syscolor", nullptr, 2, 2},
    {"signal", nullptr, 1, 1},
    {"fail", nullptr, 1, kAny},
    {"desktop", "fill", 1, 1},      {"desktop", "image", 3, 3},
    {"clipboard", "put", 1, 2},     {"clipboard", "clear", 0, 0},
    {"queue", "click", 2, 2},
    {"check", "title", 1, 1},       {"check", "active", 1, 1},
    {"check", "menu", 3, 3},        {"check", "dialog", 1, 1},
    {"check", "text", 1, 2},        {"check", "pixel", 3, 7},
    {"check", "file", 2, 4},        {"check", "clipboard", 1, 4},
    {"check", "cursor", 1, 1},      {"check", "pointer", 2, 2},
    {"check", "icon", 1, 1},        {"check", "buttons", 1, kAny},
    {"check", "item", 2, 2},        {"check", "button", 2, 2},
    {"check", "focus", 1, 1},       {"check", "list", 1, kAny},
    {"check", "menutext", 3, 3},    {"check", "menubar", 1, kAny},
    {"check", "ended", 0, 1},
};
// clang-format on

// The line's shape, or nullptr with the reason.
const Shape* ShapeOf(const SessionLine& line, std::string* why)
{
    const auto& w = line.words;
    bool known = false;
    for (const Shape& s : kShapes) {
        if (w[0] != s.command) continue;
        known = true;
        if (!s.second) return &s;
        if (w.size() > 1 && w[1] == s.second) return &s;
    }
    if (!known) return *why = "unknown command " + Quoted(w[0]), nullptr;
    if (w.size() < 2) return *why = "wrong number of words for " + w[0], nullptr;
    return *why = "unknown " + w[0] + " " + Quoted(w[1]), nullptr;
}

bool WordCountFits(const SessionLine& line, const Shape& s)
{
    int after = (int)line.words.size() - 1 - (s.second ? 1 : 0);
    return after >= s.fewest && (s.most == kAny || after <= s.most);
}

// ---- The words of particular lines ----------------------------------------------------------

bool NonNegative(const std::string& s)
{
    long n;
    return ReadNumber(s, &n) && n >= 0;
}

bool IsHexBytes(const std::string& s)
{
    if (s.empty() || s.size() % 2) return false;
    for (char c : s)
        if (!std::isxdigit((unsigned char)c)) return false;
    return true;
}

// The forms of `check file PATH ...`.
bool FileCheckWords(const std::vector<std::string>& w, std::string* why)
{
    if (w.size() == 4 && w[3] == "missing") return true;
    if (w.size() == 5 && w[3] == "same") return true;
    if (w.size() == 5 && w[3] == "size") return NonNegative(w[4]) || (*why = "a size is a number from 0", false);
    if (w.size() == 6 && w[3] == "bytes") {
        if (!NonNegative(w[4])) return *why = "a byte offset is a number from 0", false;
        return IsHexBytes(w[5]) || (*why = "the bytes are pairs of hexadecimal digits", false);
    }
    return *why = "check file PATH takes size N, bytes OFFSET HEX, same PATH or missing", false;
}

bool OneOf(const std::string& word, std::initializer_list<const char*> choices)
{
    for (const char* c : choices)
        if (word == c) return true;
    return false;
}

// What the shape alone cannot tell: words that must be numbers, colours or names.
bool LineWordsFit(const SessionLine& line, std::string* why)
{
    const auto& w = line.words;
    const std::string& c = w[0];
    HostPixel colour;
    long n;
    if (c == "fail") {
        KernelFailure failure;
        return ParseFailureWords(std::vector<std::string>(w.begin() + 1, w.end()), &failure, why);
    }
    if (c == "syscolor") {
        if (!ReadColour(w[2], &colour)) return *why = "a colour is RRGGBB", false;
        return true;  // the name is looked up when the line runs, against USER's table
    }
    if (c == "signal" && !OneOf(w[1], {"TERM", "HUP", "INT"})) return *why = "signal takes TERM, HUP or INT", false;
    if (c == "desktop" && w[1] == "fill" && !ReadColour(w[2], &colour)) return *why = "a colour is RRGGBB", false;
    if ((c == "desktop" && w[1] == "image") || (c == "queue"))
        if (!ReadNumber(w[2], &n) || !ReadNumber(w[3], &n)) return *why = "a position is two numbers", false;
    if (c == "clipboard" && w[1] == "put" && w.size() == 4 && w[2] != "text")
        return *why = "clipboard put takes FILE.png or text \"...\"", false;
    if (c != "check") return true;
    const std::string& what = w[1];
    if (what == "file") return FileCheckWords(w, why);
    if (what == "clipboard") {
        bool fits = (w.size() == 3 && w[2] == "empty") || (w.size() == 5 && w[2] == "image") ||
                    (w.size() == 6 && w[2] == "pixel" && ReadColour(w[5], &colour));
        return fits || (*why = "check clipboard takes image W H, pixel X Y RRGGBB or empty", false);
    }
    if (what == "icon" && !OneOf(w[2], {"exclamation", "information", "stop", "question", "none"}))
        return *why = "check icon takes exclamation, information, stop, question or none", false;
    if (what == "button" && !OneOf(w[3], {"checked", "unchecked"}))
        return *why = "check button ID takes checked or unchecked", false;
    if (OneOf(what, {"item", "button", "focus", "list"}) && !ReadNumber(w[2], &n))
        return *why = "a control ID is a number", false;
    if ((what == "menutext" || what == "menu") && !ReadNumber(w[3], &n))
        return *why = "a menu item ID is a number", false;
    if (what == "ended" && w.size() == 3 && !ReadNumber(w[2], &n)) return *why = "an exit status is a number", false;
    if (what == "text" && w.size() == 4 && w[2] != "prefix")
        return *why = "check text takes \"Text\" or prefix \"Text\"", false;
    return true;
}

// What the lines read so far allow of the next: `queue` lines come first, and after
// `check ended` only file checks.
struct Order {
    bool othersBefore = false, afterEnded = false;
};

bool LineOrderFits(const SessionLine& line, Order* order, std::string* why)
{
    if (line.words[0] == "queue" && order->othersBefore)
        return *why = "queue lines come before every other line", false;
    bool fileCheck = line.words[0] == "check" && line.words[1] == "file";
    if (order->afterEnded && !fileCheck) return *why = "after check ended only check file lines may follow", false;
    if (line.words[0] != "queue") order->othersBefore = true;
    if (line.words[0] == "check" && line.words[1] == "ended") order->afterEnded = true;
    return true;
}

bool ParseLine(SessionLine* line, Order* order, std::string* why)
{
    const Shape* shape = ShapeOf(*line, why);
    if (!shape) return false;
    if (!WordCountFits(*line, *shape)) {
        std::string name = line->words[0] + (shape->second ? std::string(" ") + shape->second : "");
        return *why = "wrong number of words for " + name, false;
    }
    return LineWordsFit(*line, why) && LineOrderFits(*line, order, why);
}

void QueueLine(const SessionLine& line)
{
    long x, y;
    ReadNumber(line.words[2], &x);
    ReadNumber(line.words[3], &y);
    HeadlessClick((int)x, (int)y);
}

}  // namespace

bool SessionLoad(const std::string& text, std::string* error)
{
    Session() = {};
    HeadlessSetIdleHook(nullptr);
    if (text.size() > kSessionMaxScriptBytes) return *error = "the script is larger than 16 MiB", false;
    std::vector<SessionLine> lines;
    Order order;
    size_t at = 0;
    for (int number = 1; at < text.size(); ++number) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        SessionLine line;
        line.number = number;
        std::string why;
        if (!SessionSplitWords(text.substr(at, end - at), &line.words, &why))
            return *error = LineError(number, why), false;
        at = end + 1;
        if (line.words.empty()) continue;
        if (lines.size() >= kSessionMaxLines) return *error = "the script has more than 100000 lines", false;
        if (!ParseLine(&line, &order, &why)) return *error = LineError(number, why), false;
        lines.push_back(std::move(line));
    }
    size_t first = 0;
    for (; first < lines.size() && lines[first].words[0] == "queue"; ++first) QueueLine(lines[first]);
    SessionState& s = Session();
    s.lines = std::move(lines);
    s.next = first;
    SessionInstall();
    return true;
}

bool SessionLoadFile(const std::string& path, std::string* error)
{
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return *error = "cannot read the session script " + path + ": " + std::strerror(errno), false;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        close(fd);
        return *error = "the session script " + path + " is a folder, not a file", false;
    }
    // Read one byte past the bound, so that a larger script (or an endless device) is told
    // apart from one of exactly the bound.
    std::string text;
    char buffer[65536];
    bool failed = false;
    while (text.size() <= kSessionMaxScriptBytes) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        text.append(buffer, (size_t)n);
    }
    int readError = errno;
    close(fd);
    if (failed) return *error = "cannot read the session script " + path + ": " + std::strerror(readError), false;
    if (text.size() > kSessionMaxScriptBytes)
        return *error = "the session script " + path + " is larger than 16 MiB", false;
    if (!SessionLoad(text, error)) return *error = path + ": " + *error, false;
    return true;
}
