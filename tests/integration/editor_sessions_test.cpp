// Every editor session script under tests/sessions/ runs as its own test case: the real
// morvane in a fresh folder of its own (so that it keeps its own settings file beside it),
// with the icon corpus and the fixtures reachable as corpus/ and fixtures/ there.
//
// Lines at the top of a script set the run up:
//   # args: LOADER OPTIONS [-- PROGRAM COMMAND LINE]   (quotes group words, as in a shell)
//   # setup: SHELL COMMAND                             (run in the folder before the start)
//   # limit: fsize BYTES      (the program may write files up to BYTES long: a longer write
//                             fails, as on a full disk, and the program must not die of it)
//   # user: ordinary          (a case that cannot hold for root, such as a folder without
//                             write access: run as nobody when the tests run as root;
//                             the older "# skip: root" means the same)
// The case passes when the program ends with status 0; otherwise its stderr is shown.
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = MORVANE_BINARY_DIR;
const fs::path kSessions = fs::path(MORVANE_SOURCE_DIR) / "tests" / "sessions";

struct Session {
    std::string name;  // AREA_STEM, a test name
    fs::path script;
};

// What a failing case names: the script.
void PrintTo(const Session& session, std::ostream* out) { *out << session.script; }

std::vector<Session> FindSessions()
{
    std::vector<Session> found;
    if (!fs::is_directory(kSessions)) return found;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSessions)) {
        if (!e.is_regular_file() || e.path().extension() != ".session") continue;
        std::string name = fs::relative(e.path(), kSessions).replace_extension().string();
        for (char& c : name)
            if (!std::isalnum((unsigned char)c)) c = '_';
        found.push_back({name, e.path()});
    }
    std::sort(found.begin(), found.end(), [](const Session& a, const Session& b) { return a.name < b.name; });
    return found;
}

// Splits a line into words as a shell would for plain words: blanks separate, double or
// single quotes group, a backslash takes the next character as it is.
std::vector<std::string> Words(const std::string& text)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    char quote = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quote) {
            if (c == quote)
                quote = 0;
            else if (c == '\\' && quote == '"' && i + 1 < text.size())
                word += text[++i];
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < text.size()) {
            word += text[++i];
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

struct Header {
    std::vector<std::string> options;      // the loader's, before "--"
    std::vector<std::string> commandLine;  // the program's, after "--"
    std::vector<std::string> setup;
    long long fileSizeLimit = -1;  // -1: none
    bool asOrdinaryUser = false;   // "# user: ordinary" (or the older "# skip: root")
};

// Only the comment lines at the top of the script count.
Header ReadHeader(const fs::path& script)
{
    Header h;
    std::ifstream in(script);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        if (line[0] != '#') break;
        std::string body = line.substr(1);
        body.erase(0, body.find_first_not_of(" \t"));
        if (body.rfind("args:", 0) == 0) {
            bool program = false;
            for (const std::string& w : Words(body.substr(5))) {
                if (!program && w == "--")
                    program = true;
                else
                    (program ? h.commandLine : h.options).push_back(w);
            }
        } else if (body.rfind("setup:", 0) == 0) {
            h.setup.push_back(body.substr(6));
        } else if (body.rfind("limit:", 0) == 0) {
            std::vector<std::string> w = Words(body.substr(6));
            if (w.size() == 2 && w[0] == "fsize") h.fileSizeLimit = std::stoll(w[1]);
        } else if (body.rfind("user:", 0) == 0) {
            h.asOrdinaryUser = Words(body.substr(5)) == std::vector<std::string>{"ordinary"};
        } else if (body.rfind("skip:", 0) == 0) {
            h.asOrdinaryUser = h.asOrdinaryUser || Words(body.substr(5)) == std::vector<std::string>{"root"};
        }
    }
    return h;
}

fs::path FreshFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = (fs::path(base && *base ? base : "/tmp") / "morvane-session-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) return {};
    return buffer.data();
}

std::string Quoted(const std::string& text)
{
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a setup line with the shell, in the folder.
int RunShell(const fs::path& folder, const std::string& command)
{
    std::string line = "cd " + Quoted(folder.string()) + " && " + command;
    int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the program in the folder with stderr into a file; returns its exit status.
int RunProgram(
    const fs::path& folder, const std::vector<std::string>& args, const fs::path& errors, long long fileSizeLimit)
{
    pid_t child = fork();
    if (child == 0) {
        int fd = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || chdir(folder.c_str()) != 0) _exit(126);
        dup2(fd, 2);
        // Recovery files stay in the case's folder, where its setup can place them.
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
        if (fileSizeLimit >= 0) {
            rlimit limit{};
            getrlimit(RLIMIT_FSIZE, &limit);
            limit.rlim_cur = (rlim_t)fileSizeLimit;
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::string FileText(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary files of saves (".NAME.XXXXXX") still in the folder, one per line.
std::string LeftTemporaries(const fs::path& folder)
{
    std::string left;
    std::error_code ignored;
    for (fs::recursive_directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored)) {
        std::string name = it->path().filename().string();
        if (it->is_symlink(ignored) && it->is_directory(ignored)) it.disable_recursion_pending();
        size_t dot = name.rfind('.');
        if (name.size() > 8 && name[0] == '.' && dot != 0 && name.size() - dot == 7) left += name + "\n";
    }
    return left;
}

class EditorSession : public ::testing::TestWithParam<Session> {};

TEST_P(EditorSession, Runs)
{
    const Session& session = GetParam();
    ASSERT_TRUE(fs::exists(kBinary / "morvane")) << "the editor is not built: " << kBinary / "morvane";
    fs::path folder = FreshFolder();
    ASSERT_FALSE(folder.empty()) << "no temporary folder";
    // The program is linked rather than copied where the file system allows (it is large
    // and no script writes to it); the help file, which scripts may change, is copied.
    std::error_code linkFailed;
    fs::create_hard_link(kBinary / "morvane", folder / "morvane", linkFailed);
    if (linkFailed) fs::copy_file(kBinary / "morvane", folder / "morvane");
    fs::copy_file(kBinary / "morvanik.hlp", folder / "morvanik.hlp");
    fs::create_directory_symlink(fs::canonical(fs::path(MORVANE_CORPUS_DIR)), folder / "corpus");
    fs::path fixtures = fs::path(MORVANE_SOURCE_DIR) / "tests" / "fixtures";
    if (fs::exists(fixtures)) fs::create_directory_symlink(fs::canonical(fixtures), folder / "fixtures");

    Header header = ReadHeader(session.script);
    // Root may write where such a case needs a refusal: its setup and the program run as an
    // ordinary user, in a folder of that user's.
    bool ordinary = header.asOrdinaryUser && geteuid() == 0;
    if (ordinary) {
        ASSERT_TRUE(GiveFolderToOrdinaryUser(folder.string())) << "the folder " << folder;
    }
    auto run = [&](const std::function<int()>& step) {
        if (!ordinary) return step();
        int status = RunAsOrdinaryUser([&] {
            if (access(session.script.c_str(), R_OK) != 0 || access((folder / "corpus").c_str(), R_OK) != 0) return 50;
            int own = step();
            return own < 0 || own > 49 ? 49 : own;
        });
        return status;
    };
    if (ordinary && run([] { return 0; }) != 0) {
        fs::remove_all(folder);
        GTEST_SKIP() << "no ordinary user can run this case here (none to become, or the checkout is closed to it)";
    }
    for (const std::string& command : header.setup)
        ASSERT_EQ(run([&] { return RunShell(folder, command); }), 0) << "setup failed: " << command;

    std::vector<std::string> args{(folder / "morvane").string()};
    args.insert(args.end(), header.options.begin(), header.options.end());
    args.push_back("--session");
    args.push_back(session.script.string());
    if (!header.commandLine.empty()) {
        args.push_back("--");
        args.insert(args.end(), header.commandLine.begin(), header.commandLine.end());
    }
    fs::path errors = folder / "stderr.txt";
    int status = run([&] { return RunProgram(folder, args, errors, header.fileSizeLimit); });
    EXPECT_EQ(status, 0) << session.script << " (its folder " << folder << " is kept)\n" << FileText(errors);
    EXPECT_EQ(LeftTemporaries(folder), "")
        << "a save left its temporary file behind; the folder " << folder << " is kept";
    if (status == 0 && !HasFailure()) {
        // A case may leave folders without write access behind: give them back first.
        std::error_code ignored;
        fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ignored);
        for (fs::recursive_directory_iterator it(folder, ignored), end; !ignored && it != end; it.increment(ignored))
            if (it->is_directory(ignored) && !it->is_symlink(ignored))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(folder, ignored);
    }
}

// ---- The failures that tests/sessions/failures/README.md runs from its table ------------------

// A row of that table whose session is "(this table)": the program started with the failure
// planned, its message read and answered, then what the row's "afterwards" says: the end with
// status 0, or (for a file named on the command line) the blank image and a working Open.
struct TableFailure {
    std::string name;  // a test name made from the plan
    std::string message, plan, afterwards;
};

const char kEnds[] = "ends, status 0";
const char kOpenWorks[] = "blank, untitled; Open then works";

void PrintTo(const TableFailure& row, std::ostream* out) { *out << "--fail \"" << row.plan << "\""; }

std::string Trimmed(const std::string& text)
{
    size_t first = text.find_first_not_of(" `"), last = text.find_last_not_of(" `");
    return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

// | message | (this table) | `PLAN` | afterwards |; a note in parentheses after the message
// ("(reading)") tells rows apart and is not part of the text shown.
std::vector<TableFailure> FindTableFailures()
{
    std::vector<TableFailure> rows;
    std::ifstream in(kSessions / "failures" / "README.md");
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::stringstream split(line);
        for (std::string cell; std::getline(split, cell, '|');) cells.push_back(Trimmed(cell));
        if (cells.size() < 5 || cells[2] != "(this table)") continue;
        std::string message = cells[1];
        if (!message.empty() && message.back() == ')') message = Trimmed(message.substr(0, message.rfind(" (")));
        TableFailure row{cells[3], message, cells[3], cells[4]};
        for (char& c : row.name)
            if (!std::isalnum((unsigned char)c)) c = '_';
        rows.push_back(row);
    }
    return rows;
}

// The script for a row: NAME in a message is the file named on the command line.
std::string TableFailureScript(const TableFailure& row, const std::string& file)
{
    std::string message = row.message;
    if (size_t at = message.find("NAME"); at != std::string::npos) message.replace(at, 4, file);
    std::string script = "check dialog \"Morvane\"\ncheck text \"" + message +
                         "\"\ncheck icon exclamation\ncheck buttons \"OK\"\nkey Enter\n";
    if (row.afterwards == kEnds) return script + "check ended 0\n";
    return script + "check title \"Morvane\"\n"
                    "check pixel in \"Morvane\" child 768 7 6 FFFFFF\n"
                    "key Alt+F\nkey O\ntype \"checker\"\nkey Enter\n"
                    "check title \"Morvane - " +
           file + "\"\n";
}

class FailureTable : public ::testing::TestWithParam<TableFailure> {};

TEST_P(FailureTable, ShowsTheMessageThenWhatTheRowSays)
{
    const TableFailure& row = GetParam();
    bool opens = row.afterwards == kOpenWorks;
    ASSERT_TRUE(opens || row.afterwards == kEnds)
        << "a row run from the table ends (\"" << kEnds << "\") or runs on (\"" << kOpenWorks << "\"); this one says \""
        << row.afterwards << "\"";
    ASSERT_TRUE(fs::exists(kBinary / "morvane")) << "the editor is not built: " << kBinary / "morvane";
    fs::path folder = FreshFolder();
    ASSERT_FALSE(folder.empty()) << "no temporary folder";
    std::error_code linkFailed;
    fs::create_hard_link(kBinary / "morvane", folder / "morvane", linkFailed);
    if (linkFailed) fs::copy_file(kBinary / "morvane", folder / "morvane");
    fs::copy_file(kBinary / "morvanik.hlp", folder / "morvanik.hlp");
    const std::string file = "checker.ico";
    std::ofstream(folder / "start.session") << TableFailureScript(row, file);
    std::vector<std::string> args{(folder / "morvane").string(), "--screen", "1024x768", "--fail", row.plan,
        "--session", (folder / "start.session").string()};
    if (opens) {
        fs::copy_file(fs::path(MORVANE_CORPUS_DIR) / "files" / file, folder / file);
        args.insert(args.end(), {"--", file});
    }
    fs::path errors = folder / "stderr.txt";
    int status = RunProgram(folder, args, errors, -1);
    EXPECT_EQ(status, 0) << "--fail \"" << row.plan << "\" (its folder " << folder << " is kept)\n" << FileText(errors);
    if (status == 0) fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(table, FailureTable, ::testing::ValuesIn(FindTableFailures()),
    [](const ::testing::TestParamInfo<TableFailure>& info) { return info.param.name; });

// The loader's --version prints what the program names itself.
TEST(EditorVersion, IsPrintedByTheLoader)
{
    std::string command = "'" + (kBinary / "morvane").string() + "' --version";
    FILE* out = popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    char text[128] = "";
    size_t n = fread(text, 1, sizeof text - 1, out);
    text[n] = '\0';
    EXPECT_EQ(pclose(out), 0);
    EXPECT_STREQ(text, "Morvane 1.5\n");
}

INSTANTIATE_TEST_SUITE_P(sessions, EditorSession, ::testing::ValuesIn(FindSessions()),
    [](const ::testing::TestParamInfo<Session>& info) { return info.param.name; });

}  // namespace
