// Seeded random sessions over the whole editor: a seed makes a script of random input (clicks,
// drags and releases anywhere on the screen, keys and accelerators, typing into dialogs,
// the window manager's buttons, other programs' clipboard offers, desktop pictures and
// system colours), and the real morvane runs it on the headless host in a fresh folder that
// holds real files (icons of the corpus, damaged ones, junk, a folder). A run passes when
//   - the program ran the script to its end, or ended on its own before it (Exit, a close,
//     the end of the session) with nothing else said on stderr: no sanitizer report, no leak;
//   - it ended within a bound (every input answered; a hang is killed and reported);
//   - every file that changed or appeared is one the program saved (a whole 766-byte icon)
//     or its settings file, and no file vanished.
// A failing run keeps its folder and names its seed: rerun it with
//   MORVANE_RANDOM_SEEDS=SEED:1 MORVANE_RANDOM_EVENTS=N tests/integration_random_sessions_test
// The test command runs a short slice; scripts/random.sh runs the full count. What a seed
// once found is kept as a session script (tests/sessions/random/).
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = MORVANE_BINARY_DIR;
const fs::path kCorpus = fs::path(MORVANE_CORPUS_DIR) / "files";
const fs::path kPictures = fs::path(MORVANE_SOURCE_DIR) / "tests" / "fixtures" / "selection";

constexpr int kScreenW = 800, kScreenH = 600;
constexpr int kBoundSeconds = 240;  // a run that has not ended by then hangs

// ---- The generator ----------------------------------------------------------------------

// splitmix64: the same script from the same seed on every machine and library.
struct Random {
    uint64_t state;
    uint64_t Next()
    {
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int Below(int n) { return (int)(Next() % (uint64_t)n); }
    int Between(int lo, int hi) { return lo + Below(hi - lo + 1); }
    template <class T, size_t N>
    const T& Pick(const T (&table)[N])
    {
        return table[Below((int)N)];
    }
};

// clang-format off
const char* const kKeys[] = {
    // the accelerators and the menus by keyboard
    "Shift+Delete", "Ctrl+Insert", "Shift+Insert", "Delete", "Alt+Backspace", "Ctrl+R", "Alt+F", "Alt+E", "Alt+I",
    "Alt+O", "Alt+H", "Alt", "F10", "F1", "Shift+F1",
    // what menus and dialogs take
    "Enter", "Escape", "Tab", "Shift+Tab", "Space", "Backspace", "Left", "Right", "Up", "Down", "Home", "End",
    "PageUp", "PageDown", "Insert",
    // menu mnemonics and letters typed anywhere
    "N", "O", "S", "A", "E", "U", "C", "P", "H", "V", "L", "R", "T", "M", "K", "I", "X", "Y", "1", "Ctrl+C",
    "Ctrl+V", "Ctrl+X", "Ctrl+Z", "Alt+F4", "Ctrl+F4", "Alt+Space", "Alt+Tab", "Ctrl+Escape", "F2", "F12",
};
// clang-format on

// The menu commands as their keys: the menu's mnemonic, then the item's. Exit is there once.
// clang-format off
const char* const kCommands[] = {
    "FN", "FO", "FO", "FS", "FA", "FA", "FE", "EU", "EA", "ET", "EC", "EP", "IH", "IV", "IL",
    "IC", "IR", "OT", "OM", "OK", "HI", "HU", "HA",
};
// clang-format on

// What a person types into a file dialog: the folder's own files, damaged and missing ones,
// patterns, folders, long and odd names.
// clang-format off
const char* const kTexts[] = {
    "blank.ico", "checker.ico", "damaged.ico", "junk.ico", "empty.ico", "missing.ico", "sub", "sub\\inner.ico",
    "..", "*.ico", "*.*", "?", "new.ico", "saved", "saved.ico", "Z:\\", "a:\\x.ico", "nothere\\x.ico",
    "CON", "aux.ico", "x.ico.ico", "\\\\server\\share", "LONGNAMEOFAFILETHATGOESON.ICO", "a b.ico", "%s%d%n",
    "\t\"", "ico-b8-32x32.ico", "cur-b4-32x32.cur", "sub\\..\\blank.ico", "",
};
// clang-format on

const char* const kPicturesUsed[] = {
    "red1x1.png", "green2x2.png", "green16.png", "blocks32.png", "cells4x6.png", "desktop64.png", "halves1024x768.png"};

const char* const kSysColors[] = {"COLOR_APPWORKSPACE", "COLOR_BTNFACE", "COLOR_WINDOW", "COLOR_HIGHLIGHT",
    "COLOR_BTNSHADOW", "COLOR_WINDOWTEXT", "COLOR_MENU"};

// A text as a script line quotes it.
std::string Quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) out += c == '"' ? "\\\"" : c == '\\' ? "\\\\" : c == '\t' ? "\\t" : std::string(1, c);
    return out + "\"";
}

std::string Colour(Random& r)
{
    // Often a palette colour, so that captures and pastes map exactly; sometimes any colour.
    static const char* const kPalette[] = {"000000", "800000", "008000", "808000", "000080", "800080", "008080",
        "C0C0C0", "808080", "FF0000", "00FF00", "FFFF00", "0000FF", "FF00FF", "00FFFF", "FFFFFF"};
    if (r.Below(3)) return r.Pick(kPalette);
    char text[8];
    std::snprintf(text, sizeof text, "%06X", (unsigned)(r.Next() & 0xffffff));
    return text;
}

// A screen position: mostly where the editor's window and its dialogs lie, sometimes anywhere,
// off the screen included.
std::string Position(Random& r)
{
    int x, y;
    switch (r.Below(8)) {
    case 0:
        x = r.Between(-40, kScreenW + 40);
        y = r.Between(-40, kScreenH + 40);
        break;
    case 1:
    case 2:
        x = r.Between(0, 420);
        y = r.Between(0, 60);
        break;  // caption, menu bar, menus
    default:
        x = r.Between(0, 500);
        y = r.Between(0, 420);
        break;
    }
    return std::to_string(x) + " " + std::to_string(y);
}

std::string Button(Random& r) { return r.Below(4) ? "" : " right"; }

// One event: a line, or a few for a drag. Returns the number of events it holds.
int Event(Random& r, std::string* out)
{
    int kind = r.Below(100);
    if (kind < 20) {
        *out += "click " + Position(r) + Button(r) + "\n";
        return 1;
    }
    if (kind < 36) {
        std::string b = Button(r);
        *out += "move " + Position(r) + "\npress" + b + "\n";
        int moves = r.Between(1, 5);
        for (int i = 0; i < moves; ++i) *out += "move " + Position(r) + "\n";
        if (r.Below(10)) *out += "release" + b + "\n";  // sometimes a button stays down
        return moves + 3;
    }
    if (kind < 39) {
        *out += "doubleclick " + Position(r) + "\n";
        return 1;
    }
    if (kind < 44) {
        *out += "move " + Position(r) + "\n";
        return 1;
    }
    if (kind < 62) {
        *out += std::string("key ") + r.Pick(kKeys) + "\n";
        return 1;
    }
    if (kind < 70) {
        // A menu command by its keys, often followed by what its dialog takes.
        const char* command = r.Pick(kCommands);
        *out += std::string("key Alt+") + command[0] + "\nkey " + command[1] + "\n";
        if (r.Below(2)) return 2;
        *out += "type " + Quoted(r.Pick(kTexts)) + "\nkey " + (r.Below(4) ? "Enter" : "Escape") + "\n";
        return 4;
    }
    if (kind < 77) {
        *out += "type " + Quoted(r.Pick(kTexts)) + "\n";
        return 1;
    }
    if (kind < 80) {
        static const int kWaits[] = {0, 10, 100, 1000, 5000};
        *out += "wait " + std::to_string(r.Pick(kWaits)) + "\n";
        return 1;
    }
    if (kind < 83) {
        static const char* const kActions[] = {"minimize", "maximize", "restore", "restore", "close"};
        if (r.Below(4))
            *out += std::string("window active ") + r.Pick(kActions) + "\n";
        else
            *out += "window active place " + std::to_string(r.Between(-50, 600)) + " " +
                    std::to_string(r.Between(-50, 500)) + " " + std::to_string(r.Between(0, 900)) + " " +
                    std::to_string(r.Between(0, 700)) + "\n";
        return 1;
    }
    if (kind < 89) {
        switch (r.Below(4)) {
        case 0: *out += "clipboard clear\n"; break;
        case 1: *out += "clipboard put text " + Quoted(r.Pick(kTexts)) + "\n"; break;
        default: *out += std::string("clipboard put \"pictures/") + r.Pick(kPicturesUsed) + "\"\n"; break;
        }
        return 1;
    }
    if (kind < 93) {
        if (r.Below(2))
            *out += "desktop fill " + Colour(r) + "\n";
        else
            *out += "desktop image " + Position(r) + " \"pictures/" + r.Pick(kPicturesUsed) + "\"\n";
        return 1;
    }
    if (kind < 95) {
        *out += std::string("syscolor ") + r.Pick(kSysColors) + " " + Colour(r) + "\n";
        return 1;
    }
    if (kind < 99) {
        *out += "key Ctrl+Insert\nkey Shift+Insert\n";
        return 2;
    }                                                      // copy, then paste
    *out += r.Below(4) ? "key Escape\n" : "endsession\n";  // the end of the Windows session, rarely
    return 1;
}

std::string Script(uint64_t seed, int events)
{
    Random r{seed * 0x2545F4914F6CDD1Dull + 1};
    std::string out = "# random session, seed " + std::to_string(seed) + "\n";
    for (int n = 0; n < events;) n += Event(r, &out);
    return out;
}

// ---- The folder -------------------------------------------------------------------------

fs::path FreshFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (fs::path(base && *base ? base : "/tmp") / "morvane-random-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

std::string FileBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteBytes(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Real files to open and save over: icons of the corpus (sound, damaged, of other kinds),
// a truncated copy, junk, an empty file and a folder with an icon inside.
void FillFolder(const fs::path& folder)
{
    static const char* const kIcons[] = {"blank.ico", "checker.ico", "corner-probes.ico", "ico-b8-32x32.ico",
        "ico-b4-custom-random.ico", "damaged-trunc-400.ico", "damaged-offset-past-eof.ico", "ico-png-32x32.ico",
        "multi-first-32x32bit.ico", "cur-b4-32x32.cur"};
    for (const char* name : kIcons) fs::copy_file(kCorpus / name, folder / name);
    std::string blank = FileBytes(kCorpus / "checker.ico");
    WriteBytes(folder / "damaged.ico", blank.substr(0, blank.size() / 2));
    std::string junk;
    for (int i = 0; i < 900; ++i) junk += (char)(i * 37 + 11);
    WriteBytes(folder / "junk.ico", junk);
    WriteBytes(folder / "empty.ico", "");
    fs::create_directory(folder / "sub");
    fs::copy_file(kCorpus / "checker.ico", folder / "sub" / "inner.ico");
    fs::create_directory(folder / "pictures");
    for (const char* name : kPicturesUsed) fs::copy_file(kPictures / name, folder / "pictures" / name);
}

std::map<std::string, std::string> Snapshot(const fs::path& folder)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = FileBytes(e.path());
    return files;
}

// What the program writes when it saves: a whole one-image icon of 766 bytes.
bool IsSavedIcon(const std::string& bytes)
{
    return bytes.size() == 766 && bytes.compare(0, 6, std::string("\0\0\1\0\1\0", 6)) == 0;
}

// The files that changed, appeared or vanished other than by a save or the settings file.
std::string UnsavedChanges(
    const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
{
    std::string changes;
    for (const auto& [name, bytes] : before)
        if (!after.count(name)) changes += name + " vanished\n";
    for (const auto& [name, bytes] : after) {
        bool own = name == "morvanik.ini" || name == "stderr.txt" || name == "random.session";
        auto was = before.find(name);
        bool same = was != before.end() && was->second == bytes;
        if (!own && !same && !IsSavedIcon(bytes))
            changes += name + " changed to " + std::to_string(bytes.size()) + " bytes\n";
    }
    return changes;
}

// ---- The run ----------------------------------------------------------------------------

struct Outcome {
    int status = -1;
    bool hung = false;
    std::string errors;
};

Outcome Run(const fs::path& folder)
{
    Outcome o;
    fs::path errors = folder / "stderr.txt";
    pid_t child = fork();
    if (child == 0) {
        int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(fd, 2);
        // Recovery files of the run's own, however the test is started: never the user's.
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        std::string program = (folder / "morvane").string();
        std::string screen = std::to_string(kScreenW) + "x" + std::to_string(kScreenH);
        execl(program.c_str(), program.c_str(), "--screen", screen.c_str(), "--session", "random.session",
            (char*)nullptr);
        _exit(127);
    }
    if (child < 0) return o;
    int status = 0;
    for (int waited = 0;; ++waited) {
        pid_t done = waitpid(child, &status, WNOHANG);
        if (done == child) break;
        if (waited >= kBoundSeconds * 10) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            o.hung = true;
            break;
        }
        timespec pause{0, 100 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    o.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    o.errors = FileBytes(errors);
    return o;
}

// The program ending before the script's end is its own choice (Exit, a close, the end of
// the session): the runner says so on one line, and nothing else may have been said.
bool EndedEarly(const Outcome& o)
{
    const std::string tail = ": expected the program to run the script to its end; saw it end first\n";
    return o.status == 1 && o.errors.rfind("session line ", 0) == 0 && o.errors.size() > tail.size() &&
           o.errors.compare(o.errors.size() - tail.size(), tail.size(), tail) == 0 &&
           o.errors.find('\n') == o.errors.size() - 1;
}

// Runs one seed; returns the number of script lines that ran, or -1 after a failure.
int RunSeed(uint64_t seed, int events)
{
    fs::path folder = FreshFolder();
    if (folder.empty()) return ADD_FAILURE() << "no temporary folder", -1;
    fs::copy_file(kBinary / "morvane", folder / "morvane");
    fs::copy_file(kBinary / "morvanik.hlp", folder / "morvanik.hlp");
    FillFolder(folder);
    std::string script = Script(seed, events);
    WriteBytes(folder / "random.session", script);
    auto before = Snapshot(folder);
    Outcome o = Run(folder);
    std::string changes = UnsavedChanges(before, Snapshot(folder));
    bool passed = !o.hung && (o.status == 0 ? o.errors.empty() : EndedEarly(o)) && changes.empty();
    int lines = (int)std::count(script.begin(), script.end(), '\n') - 1;
    if (EndedEarly(o)) lines = std::atoi(o.errors.c_str() + 13) - 2;
    EXPECT_TRUE(passed) << "seed " << seed << " with " << events << " events (its folder " << folder << " is kept)\n"
                        << (o.hung ? "the program did not end within the bound\n" : "") << "status " << o.status << "\n"
                        << changes << o.errors.substr(0, 20000);
    if (!passed) return -1;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return lines;
}

long EnvNumber(const char* name, long fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? std::strtol(text, nullptr, 10) : fallback;
}

TEST(RandomSessions, SeededSlice)
{
    // MORVANE_RANDOM_SEEDS=FIRST:COUNT, MORVANE_RANDOM_EVENTS per seed; the default is the
    // short slice of the test command. Sharded runs (GTEST_TOTAL_SHARDS) split the seeds.
    std::string seeds = std::getenv("MORVANE_RANDOM_SEEDS") ? std::getenv("MORVANE_RANDOM_SEEDS") : "1:3";
    uint64_t first = std::strtoull(seeds.c_str(), nullptr, 10);
    size_t colon = seeds.find(':');
    long count = colon == std::string::npos ? 1 : std::strtol(seeds.c_str() + colon + 1, nullptr, 10);
    long events = EnvNumber("MORVANE_RANDOM_EVENTS", 150);
    long shards = EnvNumber("MORVANE_RANDOM_SHARDS", 1), shard = EnvNumber("MORVANE_RANDOM_SHARD", 0);
    long ran = 0, failed = 0;
    for (long i = 0; i < count; ++i) {
        if (i % shards != shard) continue;
        int lines = RunSeed(first + (uint64_t)i, (int)events);
        if (lines < 0)
            ++failed;
        else
            ran += lines;
    }
    std::printf("random sessions: %ld script lines ran, %ld seeds failed\n", ran, failed);
}

// MORVANE_RANDOM_PRINT=SEED prints that seed's script (of MORVANE_RANDOM_EVENTS events).
TEST(RandomSessions, PrintsAScriptWhenAsked)
{
    const char* seed = std::getenv("MORVANE_RANDOM_PRINT");
    if (!seed) GTEST_SKIP() << "MORVANE_RANDOM_PRINT is not set";
    std::printf("%s", Script(std::strtoull(seed, nullptr, 10), (int)EnvNumber("MORVANE_RANDOM_EVENTS", 150)).c_str());
}

// The generator itself: the same seed gives the same script, another seed another one.
TEST(RandomSessions, ScriptsFollowTheirSeed)
{
    EXPECT_EQ(Script(7, 200), Script(7, 200));
    EXPECT_NE(Script(7, 200), Script(8, 200));
    std::string script = Script(7, 200);
    EXPECT_GE(std::count(script.begin(), script.end(), '\n'), 200 / 8);
}

}  // namespace
