// The file dialog in process, over the editor started as WinMain starts it: the lasting state that each
// answer leaves (FileSpec, DefaultExt, CurrentDir and the chosen path), listings of a folder
// that vanishes or cannot be read, paths too long for the path buffers, and failed saves
// that leave nothing behind. The dialog is answered by input, as a person answers it.
#include "model_harness.h"
#include "tests/support/editor_fixture.h"
#include "tests/support/ordinary_user.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

using namespace model_test;
namespace fs = std::filesystem;

namespace {

// Steps run one at a time whenever the program waits for input, as a session's lines do.
std::deque<std::function<void()>> steps;
void RunNextStep()
{
    if (steps.empty()) {
        HeadlessPressKey(VK_ESCAPE);  // nothing left to do: whatever is on top is cancelled
        return;
    }
    std::function<void()> step = std::move(steps.front());
    steps.pop_front();
    step();
}

// The caption and the first static text of the window on top.
std::string Caption()
{
    char text[256] = "";
    GetWindowText(GetActiveWindow(), text, sizeof text);
    return text;
}
std::string BoxText()
{
    std::string text;
    EnumChildWindows(GetActiveWindow(), answer_boxes::CollectText, (LPARAM)&text);
    return text;
}

void Type(const std::string& text)
{
    steps.push_back([text] {
        HeadlessTypeText(text);
        HeadlessPressKey(VK_RETURN);
    });
}

struct FileDialogTest : EditorFixture {
    std::string dir, dos;           // the test's folder, on the host and in the DOS view
    std::vector<std::string> seen;  // "caption: text" of every message box shown
    void SetUp() override
    {
        EditorFixture::SetUp();
        // A folder whose path holds no dot: a dot anywhere in a path keeps a name as it is.
        char pattern[] = "/tmp/morvane-dialog-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        Start();
        dos = DosPath(dir);
        KernelSetCurrentDrive(dos[0]);
        KernelSetCurrentDirectory(dos.c_str());
        steps.clear();
        HeadlessSetIdleHook(RunNextStep);
    }
    void TearDown() override
    {
        HeadlessSetIdleHook(nullptr);
        std::system(("chmod -R u+rwx '" + dir + "'").c_str());
        fs::remove_all(dir);
        EditorFixture::TearDown();
    }
    // A message box is read and answered by Enter.
    void AnswerBox()
    {
        steps.push_back([this] {
            seen.push_back(Caption() + ": " + BoxText());
            HeadlessPressKey(VK_RETURN);
        });
    }
    void Make(const std::string& relative) { std::ofstream(dir + "/" + relative) << "x"; }
};

TEST_F(FileDialogTest, EachAnswerLeavesItsLastingState)
{
    fs::create_directories(dir + "/sub/deeper");
    struct Case {
        std::vector<std::string> typed;  // each ends with Enter; the dialog is cancelled after
        int result;
        const char* path;  // the chosen path, "~" for the test's folder
        const char* fileSpec;
        const char* defaultExt;
        const char* currentDir;  // "~" for the test's folder
    };
    const Case cases[] = {
        {{"face"}, 1, "~\\face.ico", "*.ico", ".ico", "~\\"},
        {{"face.bmp"}, 1, "~\\face.bmp", "*.ico", ".ico", "~\\"},
        {{"*.bmp"}, 0, "", "*.bmp", ".bmp", "~\\"},
        {{"*.bmp", "face"}, 1, "~\\face.bmp", "*.bmp", ".bmp", "~\\"},
        {{"*.bmp", "*.*", "*.b?p", "face"}, 1, "~\\face.bmp", "*.b?p", ".bmp", "~\\"},
        {{"*"}, 0, "", "*", ".ico", "~\\"},
        {{"sub\\*.ico"}, 0, "", "*.ico", ".ico", "~\\sub\\"},
        {{"sub\\deeper\\*.x", "face"}, 1, "~\\sub\\deeper\\face.x", "*.x", ".x", "~\\sub\\deeper\\"},
        {{"sub\\face"}, 1, "sub\\face.ico", "*.ico", ".ico", "sub\\"},
        {{"sub", "..", "sub\\"}, 0, "", "*.ico", ".ico", "~\\sub\\"},
        {{"Z:\\", "face"}, 1, "Z:\\face.ico", "*.ico", ".ico", "Z:\\"},
        {{"~\\sub\\face"}, 1, "~\\sub\\face.ico", "*.ico", ".ico", "~\\sub\\"},
        {{"nowhere\\*.ico"}, 0, "", "*.ico", ".ico", "~\\"},
    };
    auto expand = [&](std::string text) {
        for (size_t at; (at = text.find('~')) != std::string::npos;) text.replace(at, 1, dos);
        return text;
    };
    for (const Case& c : cases) {
        ResetFileDefaults();
        KernelSetCurrentDrive(dos[0]);
        KernelSetCurrentDirectory(dos.c_str());
        FilePick.path[0] = '\0';
        steps.clear();
        for (const std::string& typed : c.typed) Type(expand(typed));
        int result = ChooseFile(MainWindow, CHOOSE_TO_OPEN);
        std::string label = c.typed.back();
        EXPECT_EQ(result, c.result) << label;
        if (c.result) {
            EXPECT_EQ(FilePick.path, expand(c.path)) << label;
        }
        EXPECT_STREQ(FileSpec, c.fileSpec) << label;
        EXPECT_STREQ(DefaultExt, c.defaultExt) << label;
        EXPECT_EQ(CurrentDir, expand(c.currentDir)) << label;
    }
}

TEST_F(FileDialogTest, AFolderThatVanishedIsReportedAndTheFolderAboveListed)
{
    fs::create_directories(dir + "/gone/inner");
    Make("here.ico");
    lstrcpy(CurrentDir, (dos + "\\gone\\inner\\").c_str());
    ChooseFile(MainWindow, CHOOSE_TO_OPEN);  // lists gone\inner, which then vanishes
    ASSERT_EQ(std::string(CurrentDir), dos + "\\gone\\inner\\");
    fs::remove_all(dir + "/gone");
    HWND dialog = nullptr;
    AnswerBox();
    steps.push_back([&] {
        dialog = GetActiveWindow();
        HWND list = GetDlgItem(dialog, IDC_FILELIST);
        char first[64] = "";
        SendMessage(list, LB_GETTEXT, 0, (LPARAM)first);
        seen.push_back(std::string("listed: ") + first);
        HeadlessPressKey(VK_ESCAPE);
    });
    EXPECT_EQ(ChooseFile(MainWindow, CHOOSE_TO_OPEN), 0);
    EXPECT_EQ(seen,
        (std::vector<std::string>{"Error: Unable to open directory:  " + dos + "\\gone\\inner\\", "listed: here.ico"}));
    EXPECT_EQ(std::string(CurrentDir), dos + "\\");
}

// Root reads every folder: the case runs as an ordinary user.
TEST_F(FileDialogTest, AFolderThatCannotBeReadIsReportedAndLeft)
{
    ASSERT_TRUE(GiveFolderToOrdinaryUser(dir));
    int result = RunTestAsOrdinaryUser([&] {
        fs::create_directories(dir + "/locked");
        Make("here.ico");
        chmod((dir + "/locked").c_str(), 0);
        Type("locked");
        AnswerBox();
        EXPECT_EQ(ChooseFile(MainWindow, CHOOSE_TO_OPEN), 0);
        steps.clear();
        EXPECT_EQ(seen, std::vector<std::string>{"Error: Unable to open directory:  locked\\"});
        EXPECT_EQ(std::string(CurrentDir), dos + "\\");
    });
    if (result == kNoOrdinaryUser) GTEST_SKIP() << "running as root, with no ordinary user to run as";
    EXPECT_EQ(result, 0) << "the ordinary user's run failed (its failures are printed above)";
}

TEST_F(FileDialogTest, PathsLongerThanTheBuffersAreRefusedNotCut)
{
    // A folder deep enough that the folder and a long name together pass the path buffer.
    std::string deep = dir, deepDos = dos;
    while (deepDos.size() < MAX_PATH_CHARS - 300) {
        deep += "/" + std::string(200, 'd');
        deepDos += "\\" + std::string(200, 'd');
    }
    fs::create_directories(deep);
    lstrcpy(CurrentDir, (deepDos + "\\").c_str());
    std::string name(250, 'n');
    struct Case {
        FileChoice choice;
        const char* caption;
        const char* message;
    };
    for (const Case& c : {Case{CHOOSE_TO_OPEN, "File Open", "Unable to open file:  "},
             Case{CHOOSE_TO_SAVE_AS, "File Save As ...", "Unable to save file:  "}}) {
        seen.clear();
        Type(name);
        AnswerBox();
        EXPECT_EQ(ChooseFile(MainWindow, c.choice), 0) << c.caption;
        ASSERT_EQ(seen.size(), 1u) << c.caption;
        EXPECT_EQ(seen[0], "Morvane: " + std::string(c.message) + deepDos + "\\" + name + ".ico") << c.caption;
    }
    // A typed text stops at the buffer: what does not fit is never taken.
    steps.clear();
    steps.push_back([&] { HeadlessTypeText(std::string(MAX_PATH_CHARS + 20, 'a')); });
    steps.push_back([&] {
        char text[MAX_PATH_CHARS + 64] = "";
        GetDlgItemText(GetActiveWindow(), IDC_FILENAME, text, sizeof text);
        seen.push_back(std::to_string(std::strlen(text)));
        HeadlessPressKey(VK_ESCAPE);
    });
    ChooseFile(MainWindow, CHOOSE_TO_OPEN);
    EXPECT_EQ(seen.back(), std::to_string(MAX_PATH_CHARS - 1));
}

TEST_F(FileDialogTest, TheDialogThatCannotBeMadeIsReportedAsCancelled)
{
    KernelFailure failure;
    failure.kind = KernelFailKind::Window;
    failure.name = "listbox";
    KernelPlanFailure(failure);
    AnswerBox();
    EXPECT_EQ(ChooseFile(MainWindow, CHOOSE_TO_OPEN), 0);
    EXPECT_EQ(seen, std::vector<std::string>{"Morvane: Unable to create the file dialog"});
}

// The command line comes from the host's shell: an absolute host path and UTF-8 names are
// taken into the DOS view, also when the start folder lies on H:.
TEST_F(FileDialogTest, TheCommandLineIsTakenFromTheHostsShell)
{
    fs::create_directories(dir + "/home/start");
    fs::copy_file(CorpusDir() + "/files/checker.ico", dir + "/home/caf\xC3\xA9.ico");
    fs::copy_file(CorpusDir() + "/files/checker.ico", dir + "/home/start/here.ico");
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    setenv("HOME", (dir + "/home").c_str(), 1);
    KernelStartup((dir + "/morvane").c_str(), (dir + "/home/start").c_str());
    if (home)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
    struct Case {
        std::string line;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {dir + "/home/caf\xC3\xA9.ico", "H:\\", "caf\xC3\xA9.ico"},
        {"../caf\xC3\xA9.ico", "H:\\", "caf\xC3\xA9.ico"},
        {"here", "H:\\start\\", "here.ico"},
    };
    for (const Case& c : cases) {
        EmptyImageSlot(&SavedImage);
        EXPECT_TRUE(AnswerBoxes([&] { OpenCommandLineFile(c.line.c_str()); }).empty()) << c.line;
        EXPECT_STREQ(SavedImage.dir, c.dir) << c.line;
        EXPECT_STREQ(SavedImage.name, c.name) << c.line;
    }
}

// ---- Saves that fail leave the old file whole and nothing beside it ----------------------------

std::vector<std::string> Names(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Root writes into folders and files without write access: the case runs as an ordinary
// user.
TEST_F(FileDialogTest, SavesThatCannotWriteKeepTheOldFileAndLeaveNothingBehind)
{
    ASSERT_TRUE(GiveFolderToOrdinaryUser(dir));
    int result = RunTestAsOrdinaryUser([&] {
        struct Case {
            const char* folderMode;  // chmod of the folder "box"
            const char* fileMode;    // chmod of box/old.ico
        };
        for (const Case& c : {Case{"555", "644"}, Case{"755", "444"}}) {
            fs::create_directories(dir + "/box");
            std::ofstream(dir + "/box/old.ico") << "old bytes";
            std::system(("chmod " + std::string(c.fileMode) + " '" + dir + "/box/old.ico' && chmod " + c.folderMode +
                         " '" + dir + "/box'")
                            .c_str());
            std::vector<std::string> boxes =
                AnswerBoxes([&] { EXPECT_EQ(WriteIconFile((dos + "\\box\\old.ico").c_str()), -1); });
            EXPECT_EQ(boxes, std::vector<std::string>{"Unable to save file:  " + dos + "\\box\\old.ico"})
                << c.folderMode;
            std::vector<BYTE> kept = FileBytes(dir + "/box/old.ico");
            EXPECT_EQ(std::string(kept.begin(), kept.end()), "old bytes") << c.folderMode;
            EXPECT_EQ(Names(dir + "/box"), std::vector<std::string>{"old.ico"}) << c.folderMode;
            EXPECT_EQ(KernelOpenFiles(), 0);
            std::system(("chmod -R u+rwx '" + dir + "/box' && rm -rf '" + dir + "/box'").c_str());
        }
    });
    if (result == kNoOrdinaryUser) GTEST_SKIP() << "running as root, with no ordinary user to run as";
    EXPECT_EQ(result, 0) << "the ordinary user's run failed (its failures are printed above)";
}

TEST_F(FileDialogTest, ASaveThroughAMissingFolderCreatesNothing)
{
    Make("old.ico");
    std::vector<std::string> boxes =
        AnswerBoxes([&] { EXPECT_EQ(WriteIconFile((dos + "\\missing\\old.ico").c_str()), -1); });
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to save file:  " + dos + "\\missing\\old.ico"});
    EXPECT_EQ(Names(dir), std::vector<std::string>{"old.ico"});
}

}  // namespace
