// The loader's options, run as a user would: --version, --windows-version, --fail planned
// before WinMain, and the session scripts it refuses with status 2 (a folder, an endless
// device, a script that does not parse). Programs: the USER test program, which names its
// version, and the usersample tool, which does not and ends with status 3.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Start changes into the test's folder before it runs a program, so the build directory must be an
// absolute path.
const std::string kTestApp = std::string(MORVANE_BINARY_DIR) + "/tests/testapp/testapp";
const std::string kSample = std::string(MORVANE_BINARY_DIR) + "/tools/usersample/usersample";

// Puts a string in single quotes, where the shell takes each character as it is. A quote inside
// closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuoted(const std::string& s)
{
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

std::string Slurp(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

struct Ran {
    int status = -1;
    std::string out, err;
};

// Each test works in a new folder whose name holds a space, so script paths and redirections
// depend on the quoting too.
class LoaderOptions : public testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "loader options.XXXXXX").string();
        // mkdtemp writes the final name over the X's, so it needs a writable buffer that ends in a
        // zero byte.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back(0);
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name.data();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Script(const std::string& name, const std::string& text)
    {
        // The stream is a temporary that closes at the end of this statement, so the text is in
        // the file before a program is started on it.
        std::ofstream(dir + "/" + name, std::ios::binary) << text;
        return dir + "/" + name;
    }
    // Runs the program through the shell and waits for it to end. Each call overwrites out and err
    // in the folder, so both are read into the result at once, and a script must not take either
    // name.
    Ran Start(const std::string& program, const std::vector<std::string>& args)
    {
        std::string command = "cd " + ShellQuoted(dir) + " && " + ShellQuoted(program);
        for (const std::string& a : args) command += " " + ShellQuoted(a);
        command += " >" + ShellQuoted(dir + "/out") + " 2>" + ShellQuoted(dir + "/err");
        int status = std::system(command.c_str());
        Ran r;
        // std::system returns a wait status, not the exit code. A shell that did not exit normally
        // gives -1, which matches no status expected here.
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = Slurp(dir + "/out");
        r.err = Slurp(dir + "/err");
        return r;
    }
};

TEST_F(LoaderOptions, VersionPrintsTheProgramsOwnTextOrItsName)
{
    Ran app = Start(kTestApp, {"--version"});
    EXPECT_EQ(app.status, 0) << app.err;
    EXPECT_EQ(app.out, "USER Test 1.0\n");
    Ran sample = Start(kSample, {"--version"});
    EXPECT_EQ(sample.status, 0) << sample.err;
    EXPECT_EQ(sample.out, "usersample (no version given)\n");
}

TEST_F(LoaderOptions, OptionsThatAreNotUnderstoodEndWithStatusTwo)
{
    // This script is valid, and the 3.0 run at the end passes with it, so a refusal in the rows
    // that use it comes from the option beside it.
    std::string title = Script("title.session", "check title \"USER Test\"\n");
    struct Case {
        std::vector<std::string> args;
        std::string said;
    } cases[] = {
        {{"--version", "3.0"}, "--version takes nothing else (the Windows version is --windows-version 3.0)"},
        {{"--windows-version", "3.2", "--session", title}, "--windows-version takes 3.0 or 3.1"},
        {{"--windows-version"}, "--windows-version needs a value"},
        {{"--fail", "jump", "--session", title}, "--fail jump: unknown kind of failure \"jump\""},
        {{"--fail", "alloc 0", "--session", title}, "--fail alloc 0: fail alloc [N] is the form of this kind"},
        {{"--session", dir}, "is a folder, not a file"},
        {{"--session", "/dev/zero"}, "is larger than 16 MiB"},
        {{"--session", Script("bad.session", "jump 1 2\n")}, "line 1: unknown command \"jump\""},
        {{"--session", dir + "/none.session"}, "cannot read the session script"},
    };
    for (const Case& c : cases) {
        Ran r = Start(kTestApp, c.args);
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.said << "\nsaid: " << r.err;
    }
    Ran old = Start(kTestApp, {"--windows-version", "3.0", "--session", title});
    EXPECT_EQ(old.status, 0) << old.err;
}

TEST_F(LoaderOptions, FailuresArePlannedBeforeWinMain)
{
    // Without its class the program ends at once; without its accelerators Ctrl+M opens no box.
    std::string ended = Script("ended.session", "check ended 0\n");
    std::string keys = Script("keys.session", "key Ctrl+M\ncheck icon none\n");
    // Scripts run with and without a planned failure: keys gives 0 when the accelerators fail and
    // 1, a failed check, when they load. The failure, not the script, makes the difference.
    struct Case {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{"--fail", "class TestApp", "--session", ended}, 0},
        {{"--fail", "window TestApp", "--fail", "brush", "--session", ended}, 0},
        {{"--session", ended}, 1},
        {{"--fail", "accelerators", "--session", keys}, 0},
        {{"--session", keys}, 1},
    };
    for (const Case& c : cases) {
        Ran r = Start(kTestApp, c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1] << "\nsaid: " << r.err;
    }
}

TEST_F(LoaderOptions, AnEndedProgramGivesTheRunItsOwnStatus)
{
    // usersample ends with status 3; File, Exit through the menu bar.
    Ran r = Start(kSample,
        {"--session", Script("exit.session", "key Alt+F\nkey X\ncheck ended 3\ncheck file \"none.bin\" missing\n")});
    // The checks after the exit all hold, so the run passes on the program's own 3.
    EXPECT_EQ(r.status, 3) << r.err;
    // A failed check outranks the program's status: usersample still ends with 3, but the run
    // gives 1.
    Ran wrong = Start(kSample, {"--session", Script("wrong.session", "key Alt+F\nkey X\ncheck ended 0\n")});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("expected the program to end with status 0; saw status 3"), std::string::npos)
        << wrong.err;
}

}  // namespace
