// The recovery file end to end: the real editor, signalled in the middle of its work by a
// session line, keeps its unsaved image in the state folder, and the next start offers it
// back with the question; each run is its own process, as after a real end.
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kBinary = MORVANE_BINARY_DIR;
const fs::path kCorpus = fs::path(MORVANE_CORPUS_DIR) / "files";

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class Recovery : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Made());
        ASSERT_TRUE(fs::exists(kBinary / "morvane")) << "the editor is not built";
        std::error_code linkFailed;
        fs::create_hard_link(kBinary / "morvane", folder.path / "morvane", linkFailed);
        if (linkFailed) fs::copy_file(kBinary / "morvane", folder.path / "morvane");
        fs::copy_file(kBinary / "morvanik.hlp", folder.path / "morvanik.hlp");
        fs::copy_file(kCorpus / "checker.ico", folder.path / "checker.ico");
    }

    // Runs the editor in the folder with the script and the command line; its exit status,
    // or 128 + the signal that ended it. Its stderr is kept in `errors`.
    int Run(const std::string& script, const std::vector<std::string>& commandLine = {})
    {
        std::ofstream(folder.path / "run.session") << script;
        pid_t child = fork();
        if (child == 0) {
            if (chdir(folder.path.c_str()) != 0 || !freopen("stderr.txt", "w", stderr)) _exit(126);
            setenv("XDG_STATE_HOME", (folder.path / "state").c_str(), 1);
            setenv("TZ", "UTC", 1);
            std::vector<std::string> args{"./morvane", "--screen", "1024x768", "--session", "run.session"};
            if (!commandLine.empty()) args.push_back("--");
            args.insert(args.end(), commandLine.begin(), commandLine.end());
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return -1;
        errors = Read(folder.path / "stderr.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    std::vector<fs::path> RecoveryFiles()
    {
        std::vector<fs::path> found;
        std::error_code ignored;
        for (const fs::directory_entry& e : fs::directory_iterator(folder.path / "state" / "morvane", ignored))
            found.push_back(e.path());
        return found;
    }

    TempFolder folder{"morvane-recovery"};
    std::string errors;
};

const char kFlip[] = "check title \"Morvane - checker.ico\"\nkey Alt+I\nkey H\n";

TEST_F(Recovery, AHangupKeepsTheChangesAndTheNextStartRestoresThemAsAChangedImageOfTheirFile)
{
    ASSERT_EQ(Run(std::string(kFlip) + "signal HUP\n", {"checker.ico"}), 128 + SIGHUP) << errors;
    std::vector<fs::path> files = RecoveryFiles();
    ASSERT_EQ(files.size(), 1u) << "no recovery file (or a temporary left)";
    EXPECT_EQ((fs::status(files[0]).permissions() & fs::perms::all), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(files[0]).substr(0, 4), std::string("\0\0\1\0", 4)) << "it does not begin as an icon file";
    EXPECT_EQ(Read(folder.path / "checker.ico"), Read(kCorpus / "checker.ico")) << "the file itself was written";
    timeval christmas[2] = {{1798137000, 0}, {1798137000, 0}};  // 2026-12-24 18:30 UTC
    ASSERT_EQ(utimes(files[0].c_str(), christmas), 0);

    // The question names the file and the time; Yes brings the flipped image back, changed
    // against checker.ico: flipped once more it is the file again, and New asks nothing.
    EXPECT_EQ(Run("check text \"Morvane found unsaved changes to checker.ico from 2026-12-24 18:30. Restore them?\"\n"
                  "check icon question\ncheck buttons \"Yes\" \"No\"\nkey Y\n"
                  "check title \"Morvane - checker.ico\"\ncheck menu \"Morvane - checker.ico\" 261 enabled\n"
                  "key Alt+F\nkey N\ncheck text \"Do you wish to save changes ?\"\nkey Escape\n"
                  "key Alt+I\nkey H\nkey Alt+F\nkey N\ncheck title \"Morvane - [untitled]\"\n"),
        0)
        << errors;
    EXPECT_TRUE(RecoveryFiles().empty()) << "the restored changes, no longer unsaved, left their file behind";
}

TEST_F(Recovery, NoRemovesTheRecoveryFileAndOpensTheCommandLineFileInstead)
{
    ASSERT_EQ(Run(std::string(kFlip) + "signal INT\n", {"checker.ico"}), 128 + SIGINT) << errors;
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    EXPECT_EQ(Run("check text prefix \"Morvane found unsaved changes to checker.ico from \"\nkey N\n"
                  "check title \"Morvane - checker.ico\"\nkey Alt+F\nkey N\ncheck title \"Morvane - [untitled]\"\n",
                  {"checker.ico"}),
        0)
        << errors;
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_EQ(Run("check title \"Morvane\"\n"), 0) << "asked again: " << errors;
}

// SIGTERM asks as the end of a Windows session does: Cancel keeps the program running with
// its changes; No ends it, and the recovery file written at the signal goes with it.
TEST_F(Recovery, ATerminationAsksTheSaveQuestionAndAnOrderlyEndLeavesNoRecoveryFile)
{
    // A request that comes twice at once (timeout signals the process, then its group) asks
    // once; after Cancel, a hangup ends the program at once.
    EXPECT_EQ(Run(std::string(kFlip) +
                      "signal TERM\nsignal TERM\ncheck text \"Do you wish to save changes ?\"\nkey Escape\n"
                      "check title \"Morvane - checker.ico\"\n"
                      "signal HUP\n",
                  {"checker.ico"}),
        128 + SIGHUP)
        << errors;
    ASSERT_EQ(RecoveryFiles().size(), 1u);
    fs::remove(RecoveryFiles()[0]);

    EXPECT_EQ(Run(std::string(kFlip) + "signal TERM\ncheck text \"Do you wish to save changes ?\"\nkey N\ncheck ended 0\n",
                  {"checker.ico"}),
        0)
        << errors;
    EXPECT_TRUE(RecoveryFiles().empty());
    EXPECT_EQ(Read(folder.path / "checker.ico"), Read(kCorpus / "checker.ico"));

    // Yes saves, and the program ends; an unchanged image ends at once without a question.
    EXPECT_EQ(Run(std::string(kFlip) + "signal TERM\nkey Y\ncheck ended 0\n", {"checker.ico"}), 0) << errors;
    EXPECT_NE(Read(folder.path / "checker.ico"), Read(kCorpus / "checker.ico")) << "Yes did not save";
    EXPECT_EQ(Run("signal TERM\ncheck ended 0\n", {"checker.ico"}), 0) << errors;
    EXPECT_TRUE(RecoveryFiles().empty());
}

TEST_F(Recovery, AnUntitledImageIsOfferedByThatName)
{
    ASSERT_EQ(Run("click in \"Morvane\" 100 100\nsignal HUP\n"), 128 + SIGHUP) << errors;
    EXPECT_EQ(Run("check text prefix \"Morvane found unsaved changes to [untitled] from \"\nkey Y\n"
                  "check title \"Morvane - [untitled]\"\n"
                  "key Alt+F\nkey N\ncheck text \"Do you wish to save changes ?\"\nkey N\n"),
        0)
        << errors;
    EXPECT_TRUE(RecoveryFiles().empty());
}

}  // namespace
