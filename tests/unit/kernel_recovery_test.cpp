// The recovery store: what is kept is written as this run's file, only while there is
// something to keep; files that other runs left are handed out oldest first, never one
// whose writer still runs, and are removed or adopted as the program decides.
#include "tests/support/temp_folder.h"
#include "win/kernel/kernel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The store learns its folder once a process: every case shares one state folder.
class KernelRecoveryStore : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        state = new TempFolder("kernel-recovery");
        setenv("XDG_STATE_HOME", state->Str().c_str(), 1);
        KernelStartup((state->path / "morvane").c_str(), state->Str().c_str());
    }
    static void TearDownTestSuite()
    {
        delete state;
        state = nullptr;
    }
    void TearDown() override
    {
        KernelDropRecovery();
        fs::remove_all(Folder());
    }
    static fs::path Folder() { return state->path / "morvane"; }
    static std::vector<fs::path> Files()
    {
        std::vector<fs::path> found;
        std::error_code ignored;
        for (const fs::directory_entry& e : fs::directory_iterator(Folder(), ignored)) found.push_back(e.path());
        return found;
    }
    static void Leave(const char* name, const std::string& bytes, time_t when)
    {
        fs::create_directories(Folder());
        std::ofstream(Folder() / name, std::ios::binary) << bytes;
        struct timespec times[2] = {{when, 0}, {when, 0}};
        utimensat(AT_FDCWD, (Folder() / name).c_str(), times, 0);
    }
    static TempFolder* state;
};

TempFolder* KernelRecoveryStore::state = nullptr;

TEST_F(KernelRecoveryStore, WritesWhatIsKeptAndRemovesItWhenDropped)
{
    KernelWriteRecovery();
    EXPECT_TRUE(Files().empty()) << "written with nothing kept";
    ASSERT_TRUE(KernelKeepRecovery("first", 5));
    ASSERT_TRUE(KernelKeepRecovery("second", 6));
    KernelWriteRecovery();
    ASSERT_EQ(Files().size(), 1u);
    EXPECT_EQ(Read(Files()[0]), "second");
    EXPECT_EQ(fs::status(Files()[0]).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(Folder()).permissions() & fs::perms::all, fs::perms::owner_all);
    KernelRecovery found;
    EXPECT_FALSE(KernelTakeRecovery(&found)) << "this run's own file was handed out";
    KernelDropRecovery();
    EXPECT_TRUE(Files().empty());
    EXPECT_FALSE(KernelKeepRecovery("", 0));
    EXPECT_FALSE(KernelKeepRecovery(std::string(KERNEL_MAX_RECOVERY_BYTES + 1, 'x').data(), KERNEL_MAX_RECOVERY_BYTES + 1));
}

TEST_F(KernelRecoveryStore, HandsOutEndedRunsFilesOldestFirstAndNeverOneStillHeld)
{
    Leave("recovery-1-200.ico", "newer", 2000000000);
    Leave("recovery-2-100.ico", "older", 1000000000);
    Leave("recovery-3-300.ico", "held", 1500000000);
    Leave("notes.txt", "not ours", 900000000);
    int held = open((Folder() / "recovery-3-300.ico").c_str(), O_RDONLY);  // its writer still runs
    ASSERT_EQ(flock(held, LOCK_EX), 0);

    KernelRecovery found;
    ASSERT_TRUE(KernelTakeRecovery(&found));
    EXPECT_EQ(found.bytes, "older");
    EXPECT_EQ(found.written, 1000000000);
    EXPECT_TRUE(KernelEndRecovery(KERNEL_RECOVERY_REMOVE));
    EXPECT_FALSE(fs::exists(Folder() / "recovery-2-100.ico"));

    ASSERT_TRUE(KernelTakeRecovery(&found));
    EXPECT_EQ(found.bytes, "newer");
    EXPECT_TRUE(KernelEndRecovery(KERNEL_RECOVERY_ADOPT));
    EXPECT_FALSE(fs::exists(Folder() / "recovery-1-200.ico"));
    EXPECT_FALSE(KernelTakeRecovery(&found)) << "the held file was handed out";
    close(held);
    EXPECT_EQ(Files().size(), 3u) << "the adopted file, the held one and notes.txt";
    KernelDropRecovery();  // the adopted file is this run's: it goes as this run's would
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_TRUE(fs::exists(Folder() / "notes.txt"));
}

}  // namespace
