// Files through OpenFile and the _l* calls: HFILE_ERROR exactly where Windows gives it,
// short reads, seeks, truncation, and the replacement files of safe saves.
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"
#include "win/kernel/kernel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Calls the kernel's file functions with DOS paths and checks what they leave on the host file
// system, so a result is seen from both sides. The fixture maps drive C to a fresh temporary
// folder with one ten-byte icon, and bytes are read back through plain C++ streams, past the code
// under test. The earlier tests cover opening, reading, writing and seeking; the later ones follow
// a replacement from its creation through writing to commit, abandon or close. Drives and open
// files are state shared by the kernel calls, so SetUp starts the kernel anew and TearDown
// compares the count of open files.
constexpr UINT kError = static_cast<UINT>(HFILE_ERROR);

class KernelFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeTempFolder("kernel-files");
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "Icons");
        // Ten bytes, each naming its own offset, so a result such as "0123" shows at once where a
        // read or a cut took place.
        Put("Icons/Face.ico", "0123456789");
        KernelStartup(nullptr, nullptr);
        ASSERT_TRUE(KernelMapDrive('C', root.string()));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
        openAtStart = KernelOpenFiles();
    }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, which leaves the test body early: a handle still open
        // then adds this second failure to the first.
        EXPECT_EQ(KernelOpenFiles(), openAtStart) << "a file was left open";
        fs::remove_all(root);
    }
    void Put(const char* relative, const std::string& bytes)
    {
        std::ofstream(root / relative, std::ios::binary) << bytes;
    }
    // Yields an empty string for a missing file as for an empty one, so a test that needs the
    // difference asks fs::exists as well.
    std::string Get(const char* relative)
    {
        std::ifstream in(root / relative, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    fs::path root;
    int openAtStart = 0;
};

TEST_F(KernelFiles, ReadsAreShortAtTheEndAndNeverAnError)
{
    OFSTRUCT of;
    HFILE file = OpenFile("C:\\Icons\\Face.ico", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_GE(file, 5) << "DOS handles 0 to 4 are taken";
    char buffer[64] = {};
    EXPECT_EQ(_lread(file, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    // After the first four bytes, 10 - 4 = 6 of the 64 asked for are left. The end shows only as a
    // count below the request, and then as 0.
    EXPECT_EQ(_lread(file, buffer, 64), 6u);
    EXPECT_EQ(_lread(file, buffer, 64), 0u);
    EXPECT_EQ(_lread(file, buffer, 0), 0u);
    EXPECT_EQ(_lclose(file), 0);
    EXPECT_EQ(_lclose(file), HFILE_ERROR) << "closing twice";
    // _lread returns an unsigned count, so its failure is -1 turned unsigned; kError has that type
    // and avoids comparing signed with unsigned.
    EXPECT_EQ(_lread(file, buffer, 4), kError) << "reading a closed file";
}

TEST_F(KernelFiles, OpenFileFillsTheFullDosPathInTheHostsCase)
{
    OFSTRUCT of;
    // Folder and file are both named in a case the disk does not have, which a case-sensitive host
    // would not find by itself. The path that comes back must carry the names as they are on disk.
    ASSERT_TRUE(KernelSetCurrentDirectory("C:\\icons"));
    HFILE file = OpenFile("FACE.ICO", &of, OF_READ);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_STREQ(of.szPathName, "C:\\Icons\\Face.ico");
    EXPECT_EQ(of.nErrCode, 0);
    _lclose(file);
}

TEST_F(KernelFiles, BadPathsGetHfileError)
{
    fs::create_directories(root / "Dir");
    // 303 characters with the drive and the backslash, more than the 128 that szPathName holds in
    // Windows, so the path could not be returned whole.
    std::string longName = "C:\\" + std::string(300, 'n');
    struct Case {
        std::string path;
        UINT style;
    };
    const Case cases[] = {
        {"C:\\Icons\\Missing.ico", OF_READ},
        {"C:\\Nowhere\\New.ico", OF_CREATE | OF_WRITE},
        {"Q:\\Face.ico", OF_READ},
        {"", OF_READ},
        {"", OF_CREATE | OF_WRITE},
        {"C:\\..\\Face.ico", OF_READ},
        {longName, OF_CREATE | OF_WRITE},
        {"C:\\Icons\\F*.ico", OF_READ},
        {"C:\\Dir", OF_READ},  // a directory is no file
        {"C:\\Dir", OF_CREATE | OF_WRITE},
        {"C:\\Dir", OF_EXIST},
        {"C:\\Icons\\Missing.ico", OF_EXIST},
        {"C:\\Icons\\Missing.ico", OF_DELETE},
    };
    for (const Case& c : cases) {
        OFSTRUCT of;
        EXPECT_EQ(OpenFile(c.path.c_str(), &of, c.style), HFILE_ERROR) << c.path << " " << c.style;
        EXPECT_NE(of.nErrCode, 0) << c.path;
    }
    EXPECT_EQ(OpenFile("C:\\Icons\\Face.ico", nullptr, OF_READ), HFILE_ERROR);
    OFSTRUCT of;
    // Three failures with the same return value get three codes: the folder exists but the name
    // does not, the folder is missing, the drive is not mapped. For Q: the drive is blamed, though
    // the file is missing too.
    OpenFile("C:\\Icons\\Missing.ico", &of, OF_READ);
    EXPECT_EQ(of.nErrCode, DOSERR_FILE_NOT_FOUND);
    OpenFile("C:\\Nowhere\\Missing.ico", &of, OF_READ);
    EXPECT_EQ(of.nErrCode, DOSERR_PATH_NOT_FOUND);
    OpenFile("Q:\\Missing.ico", &of, OF_READ);
    EXPECT_EQ(of.nErrCode, DOSERR_INVALID_DRIVE);
    EXPECT_EQ(_lopen("C:\\Dir", READ), HFILE_ERROR);
    EXPECT_TRUE(fs::is_directory(root / "Dir"));
}

TEST_F(KernelFiles, CreateMakesOrEmptiesAndWritesWhatItIsGiven)
{
    OFSTRUCT of;
    HFILE file = OpenFile("C:\\Icons\\Face.ico", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // Read while the handle is open and before any write: the emptying belongs to the open, not to
    // the first write or the close.
    EXPECT_EQ(Get("Icons/Face.ico"), "") << "OF_CREATE empties an existing file";
    char buffer[4];
    EXPECT_EQ(_lread(file, buffer, 4), kError) << "reading a file opened for writing";
    EXPECT_EQ(_lwrite(file, "abc", 3), 3u);
    _lclose(file);
    EXPECT_EQ(Get("Icons/Face.ico"), "abc");

    file = OpenFile("C:\\Icons\\New.ico", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    _lclose(file);
    EXPECT_TRUE(fs::exists(root / "Icons/New.ico"));

    file = OpenFile("C:\\Icons\\New.ico", &of, OF_READ);
    EXPECT_EQ(_lwrite(file, "x", 1), kError) << "writing a file opened for reading";
    _lclose(file);
}

TEST_F(KernelFiles, ExistParseAndDelete)
{
    OFSTRUCT of;
    // OF_EXIST and OF_DELETE answer success with a value above 0 but leave no file open: no
    // _lclose follows here, and TearDown would count a handle left behind.
    EXPECT_GT(OpenFile("c:\\icons\\face.ico", &of, OF_EXIST), 0);
    EXPECT_STREQ(of.szPathName, "C:\\Icons\\Face.ico");
    EXPECT_EQ(OpenFile("C:\\Icons\\Later.ico", &of, OF_PARSE), 0);
    EXPECT_STREQ(of.szPathName, "C:\\Icons\\Later.ico");
    EXPECT_FALSE(fs::exists(root / "Icons/Later.ico"));
    EXPECT_GT(OpenFile("C:\\Icons\\Face.ico", &of, OF_DELETE), 0);
    EXPECT_FALSE(fs::exists(root / "Icons/Face.ico"));
    // The name is null, so the path can only come from the structure, which the OF_DELETE call
    // filled last. Another OpenFile on it in between would change which file is created here.
    HFILE again = OpenFile(nullptr, &of, OF_REOPEN | OF_CREATE | OF_WRITE);
    ASSERT_NE(again, HFILE_ERROR) << "OF_REOPEN takes the path from the structure";
    _lclose(again);
    EXPECT_TRUE(fs::exists(root / "Icons/Face.ico"));
}

TEST_F(KernelFiles, ABareNameIsLookedForInTheProgramsFolderToo)
{
    fs::create_directories(root / "bin");
    Put("bin/morvanik.hlp", "help");
    KernelStartup((root / "bin/morvane").c_str(), (root / "Icons").c_str());
    OFSTRUCT of;
    EXPECT_GT(OpenFile("MORVANIK.HLP", &of, OF_EXIST), 0);
    std::string expected;
    // The expected path is asked of the kernel, as the test maps no drive after this second start
    // and so does not fix the letter itself.
    ASSERT_TRUE(HostPathToDos((root / "bin/morvanik.hlp").string(), &expected));
    EXPECT_EQ(of.szPathName, expected);
    EXPECT_GT(OpenFile("Face.ico", &of, OF_EXIST), 0) << "the current directory comes first";
    EXPECT_EQ(std::string(of.szPathName).substr(std::string(of.szPathName).size() - 9), "\\Face.ico");
    // The search above finds the file in bin, yet creating must not follow it: otherwise the file
    // beside the program would be emptied.
    HFILE made = OpenFile("morvanik.hlp", &of, OF_CREATE | OF_WRITE);
    ASSERT_NE(made, HFILE_ERROR);
    _lclose(made);
    EXPECT_TRUE(fs::exists(root / "Icons/morvanik.hlp")) << "a file is created where it is named";
    EXPECT_EQ(Get("bin/morvanik.hlp"), "help");
}

TEST_F(KernelFiles, SeeksFromEachOriginAndRefusesPositionsBeforeTheStart)
{
    HFILE file = _lopen("C:\\Icons\\Face.ico", READ_WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    // The cases are one chain, since origin 1 counts from where the last success ended: 0 to 6, +2
    // to 8, -3 to 5, the end at 10, back 10 to 0, then 20, which lies past the end and is allowed.
    // The refused ones start from 20: -21 gives -1, -11 from the end at 10 gives -1, and
    // 0x7FFFFFFF + 20 does not fit a LONG. Another order would need other results.
    struct Case {
        LONG offset;
        int origin;
        LONG result;
    };
    // clang-format off
    const Case cases[] = {
        {6, 0, 6}, {2, 1, 8}, {-3, 1, 5}, {0, 2, 10}, {-10, 2, 0}, {20, 0, 20},
        {-1, 0, HFILE_ERROR}, {-21, 1, HFILE_ERROR}, {-11, 2, HFILE_ERROR},
        {0, 3, HFILE_ERROR}, {0, -1, HFILE_ERROR}, {0x7FFFFFFF, 1, HFILE_ERROR},
    };
    // clang-format on
    LONG position = 0;
    for (const Case& c : cases) {
        LONG got = _llseek(file, c.offset, c.origin);
        EXPECT_EQ(got, c.result) << c.offset << " from " << c.origin << " at " << position;
        if (got != HFILE_ERROR) position = got;
    }
    EXPECT_EQ(_llseek(file, 0, 1), 20) << "a refused seek moved the file";
    char buffer[4];
    EXPECT_EQ(_lread(file, buffer, 4), 0u) << "beyond the end reads nothing";
    _lclose(file);
    EXPECT_EQ(_llseek(file, 0, 0), HFILE_ERROR);
    EXPECT_EQ(_llseek(12345, 0, 0), HFILE_ERROR);
}

TEST_F(KernelFiles, WritingZeroBytesCutsTheFileAtThePosition)
{
    HFILE file = _lopen("C:\\Icons\\Face.ico", WRITE);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(_llseek(file, 4, 0), 4);
    // The answer 0 is the count written, distinct from kError. The cut falls at offset 4, so four
    // of the ten bytes remain.
    EXPECT_EQ(_lwrite(file, "", 0), 0u);
    _lclose(file);
    EXPECT_EQ(Get("Icons/Face.ico"), "0123");
}

TEST_F(KernelFiles, LcreatCreatesReadWrite)
{
    HFILE file = _lcreat("C:\\Icons\\Made.ico", 0);
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "hello", 5), 5u);
    EXPECT_EQ(_llseek(file, 0, 0), 0);
    char buffer[8] = {};
    EXPECT_EQ(_lread(file, buffer, 8), 5u);
    EXPECT_STREQ(buffer, "hello");
    _lclose(file);
}

// Root writes read-only files, so the writing is tried by an ordinary user in a child.
TEST_F(KernelFiles, AReadOnlyFileCannotBeOpenedForWriting)
{
    // Mode 0711: another user may pass through the folders to a known name but not list or change
    // them, so what refuses the writing is the file's own mode, 0444.
    const fs::perms reach = fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec;
    fs::permissions(root, reach);
    fs::permissions(root / "Icons", reach);
    fs::permissions(root / "Icons/Face.ico", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::path host = root / "Icons/Face.ico";
    int result = RunAsOrdinaryUser([&] {
        // 50 lies outside the fault bits, whose sum is at most 1 + 2 + 4 = 7, so an unreachable
        // file is not taken for a fault.
        if (access(host.c_str(), R_OK) != 0) return 50;  // cannot reach it at all
        OFSTRUCT of;
        int faults = 0;
        if (OpenFile("C:\\Icons\\Face.ico", &of, OF_CREATE | OF_WRITE) != HFILE_ERROR) faults |= 1;
        if (of.nErrCode != DOSERR_ACCESS_DENIED) faults |= 2;
        if (OpenFile("C:\\Icons\\Face.ico", &of, OF_WRITE) != HFILE_ERROR) faults |= 4;
        return faults;
    });
    if (result == kNoOrdinaryUser) GTEST_SKIP() << "running as root, with no ordinary user to run as";
    if (result == 50) GTEST_SKIP() << "the temporary folder is closed to an ordinary user";
    EXPECT_EQ(result, 0) << "bits 1, 4: a read-only file opened for writing; bit 2: not refused as access denied";
    EXPECT_EQ(Get("Icons/Face.ico"), "0123456789");
}

TEST_F(KernelFiles, ACommittedReplacementTakesThePlaceAndThePermissionsOfTheOld)
{
    fs::permissions(root / "Icons/Face.ico", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    HFILE file = KernelCreateReplacement("C:\\Icons\\Face.ico");
    ASSERT_NE(file, HFILE_ERROR);
    EXPECT_EQ(_lwrite(file, "new", 3), 3u);
    EXPECT_EQ(Get("Icons/Face.ico"), "0123456789") << "the old file stays until the commit";
    EXPECT_TRUE(KernelCommitReplacement(file));
    EXPECT_EQ(Get("Icons/Face.ico"), "new");
    EXPECT_EQ(fs::status(root / "Icons/Face.ico").permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // directory_iterator leaves out only . and .., so hidden temporaries are counted: one entry
    // means Face.ico alone.
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Icons"), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
    EXPECT_FALSE(KernelCommitReplacement(file));
}

TEST_F(KernelFiles, AnAbandonedOrClosedReplacementLeavesTheOldFile)
{
    // Both ways of giving up are tried in turn on the same file: without a commit, _lclose has to
    // discard the new bytes just as KernelAbandonReplacement does.
    for (bool viaClose : {false, true}) {
        HFILE file = KernelCreateReplacement("C:\\Icons\\Face.ico");
        ASSERT_NE(file, HFILE_ERROR);
        _lwrite(file, "partial", 7);
        if (viaClose)
            EXPECT_EQ(_lclose(file), 0);
        else
            EXPECT_TRUE(KernelAbandonReplacement(file));
        EXPECT_EQ(Get("Icons/Face.ico"), "0123456789");
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "Icons"), fs::directory_iterator()), 1);
    }
}

TEST_F(KernelFiles, AReplacementCreatesANewFileAndReplacesTheTargetOfALink)
{
    HFILE file = KernelCreateReplacement("C:\\Icons\\Fresh.ico");
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "fresh", 5);
    ASSERT_TRUE(KernelCommitReplacement(file));
    EXPECT_EQ(Get("Icons/Fresh.ico"), "fresh");

    // Replacing the link's own name would turn it into a plain file and leave Face.ico as it was.
    // The two checks after the commit rule out one of these each.
    fs::create_symlink(root / "Icons/Face.ico", root / "Link.ico");
    file = KernelCreateReplacement("C:\\Link.ico");
    ASSERT_NE(file, HFILE_ERROR);
    _lwrite(file, "via link", 8);
    ASSERT_TRUE(KernelCommitReplacement(file));
    EXPECT_TRUE(fs::is_symlink(root / "Link.ico"));
    EXPECT_EQ(Get("Icons/Face.ico"), "via link");

    fs::create_directories(root / "Dir");
    for (const char* bad : {"C:\\Dir", "Q:\\x.ico", "", "C:\\Nowhere\\x.ico"})
        EXPECT_EQ(KernelCreateReplacement(bad), HFILE_ERROR) << bad;
}

}  // namespace

// ---- what a replacement keeps of the file it replaces ------------------------------------

namespace {

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Writes "new" through a replacement of the DOS path; the error code, 0 when committed.
WORD SaveNew(LPCSTR dosPath)
{
    WORD error = 0;
    HFILE file = KernelCreateReplacement(dosPath, &error);
    // A refusal without a code becomes 0xFFFF, since a plain 0 would read as a committed save. The
    // two values below tell a failed write from a failed commit.
    if (file == HFILE_ERROR) return error ? error : 0xFFFF;
    if (_lwrite(file, "new", 3) != 3) return 0xFFFE;
    return KernelCommitReplacement(file) ? 0 : 0xFFFD;
}

}  // namespace

TEST_F(KernelFiles, AReplacementRemovesOnlyTheStaleTemporariesOfItsOwnFile)
{
    // The first name is the stale shape: a dot, the file's name, a dot and six characters. The
    // others each differ in one thing: locked, another file's name, eight characters, two
    // characters, no leading dot.
    for (const char* name : {".Face.ico.aB3xY9", ".Face.ico.held00", ".Other.ico.aB3xY9", ".Face.ico.toolong1",
             ".Face.ico.ab", "Face.ico.aB3xY9"})
        Put((std::string("Icons/") + name).c_str(), "left");
    // A save of another instance still writes .Face.ico.held00: it holds it locked.
    int held = open((root / "Icons/.Face.ico.held00").c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    // flock belongs to the open file description and not to the process, so this lock also holds
    // against a second open made by the save in this same process.
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    close(held);
    std::set<std::string> left;
    for (const fs::directory_entry& e : fs::directory_iterator(root / "Icons")) left.insert(e.path().filename());
    EXPECT_EQ(left, (std::set<std::string>{"Face.ico", ".Face.ico.held00", ".Other.ico.aB3xY9", ".Face.ico.toolong1",
                        ".Face.ico.ab", "Face.ico.aB3xY9"}));
}

// Only a killed save leaves a temporary, and a killed save was another run's: the folder is
// read at a file's first save in a run, not at every save.
TEST_F(KernelFiles, StaleTemporariesAreSoughtAtAFilesFirstSaveInARun)
{
    Put("Icons/.Face.ico.aB3xY9", "left");
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    EXPECT_FALSE(fs::exists(root / "Icons/.Face.ico.aB3xY9")) << "the first save left it";
    Put("Icons/.Face.ico.cD4zW8", "left");
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    EXPECT_TRUE(fs::exists(root / "Icons/.Face.ico.cD4zW8")) << "a later save read the folder again";
    KernelStartup(nullptr, nullptr);
    ASSERT_TRUE(KernelMapDrive('C', root.string()));
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    EXPECT_FALSE(fs::exists(root / "Icons/.Face.ico.cD4zW8")) << "the next run's first save left it";
    EXPECT_EQ(Get("Icons/Face.ico"), "new");
}

TEST_F(KernelFiles, AReplacementKeepsHardLinksAttributesAndLinksThatLeadNowhere)
{
    // Two names for one file: putting a new file under one of them would split the pair, leaving
    // Other.ico with the old bytes and a link count of 1. So the bytes have to go into the
    // existing file.
    fs::create_hard_link(root / "Icons/Face.ico", root / "Other.ico");
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    EXPECT_EQ(Read(root / "Other.ico"), "new") << "the file's other name kept the old bytes";
    EXPECT_EQ(fs::hard_link_count(root / "Icons/Face.ico"), 2u);
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Icons"), fs::directory_iterator()), 1);

    // The target is relative and so is resolved from the link's own folder, root: the save must
    // create the file in Icons below it.
    fs::create_symlink("Icons/Missing.ico", root / "Dangling.ico");
    EXPECT_EQ(SaveNew("C:\\Dangling.ico"), 0);
    EXPECT_TRUE(fs::is_symlink(root / "Dangling.ico")) << "the link became a plain file";
    EXPECT_EQ(Read(root / "Icons/Missing.ico"), "new");

    Put("Icons/Tagged.ico", "old");
    if (setxattr((root / "Icons/Tagged.ico").c_str(), "user.morvane.origin", "corpus", 6, 0) != 0)
        GTEST_SKIP() << "this file system keeps no extended attributes";
    EXPECT_EQ(SaveNew("C:\\Icons\\Tagged.ico"), 0);
    char value[16] = "";
    EXPECT_EQ(getxattr((root / "Icons/Tagged.ico").c_str(), "user.morvane.origin", value, sizeof value), 6);
    EXPECT_STREQ(value, "corpus");
}

TEST_F(KernelFiles, APipeOrADeviceIsNoFileToReplaceOrOpen)
{
    ASSERT_EQ(mkfifo((root / "Icons/Pipe.ico").c_str(), 0644), 0);
    OFSTRUCT of;
    EXPECT_EQ(OpenFile("C:\\Icons\\Pipe.ico", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_GENERAL_FAILURE) << "taken for a folder";
    // Opening a pipe for reading normally waits until someone opens it for writing, and nobody
    // does here, so a plain open would hang the test.
    EXPECT_EQ(OpenFile("C:\\Icons\\Pipe.ico", &of, OF_READ), HFILE_ERROR) << "a pipe opened (or waited on)";
    EXPECT_EQ(SaveNew("C:\\Icons\\Pipe.ico"), DOSERR_GENERAL_FAILURE);
    EXPECT_EQ(OpenFile("C:\\Icons", &of, OF_EXIST), HFILE_ERROR);
    EXPECT_EQ(of.nErrCode, DOSERR_ACCESS_DENIED) << "a folder is refused as DOS refuses one";
    ASSERT_TRUE(KernelMapDrive('D', "/dev"));
    EXPECT_EQ(SaveNew("D:\\null"), DOSERR_GENERAL_FAILURE);
}

// Root saves as the file's owner would: the owner, the group and the mode stay, and in a
// sticky world-writable folder a link of another user is not followed.
TEST_F(KernelFiles, ASaveByRootKeepsTheOwnerAndRefusesLinksPlantedByOthers)
{
    if (geteuid() != 0) GTEST_SKIP() << "only root can give files to other users";
    const uid_t user = 1000;
    const gid_t group = 1000;
    ASSERT_EQ(chown((root / "Icons/Face.ico").c_str(), user, group), 0);
    // Set after chown, which may clear the set-id bits. 06640 is both of those bits plus 0640.
    ASSERT_EQ(chmod((root / "Icons/Face.ico").c_str(), 06640), 0);
    EXPECT_EQ(SaveNew("C:\\Icons\\Face.ico"), 0);
    struct stat info;
    ASSERT_EQ(stat((root / "Icons/Face.ico").c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, user);
    EXPECT_EQ(info.st_gid, group);
    EXPECT_EQ(info.st_mode & 07777, 06640u) << "the owner is the same, so the set-id bits stay";

    fs::create_directories(root / "Shared");
    ASSERT_EQ(chmod((root / "Shared").c_str(), 01777), 0);
    Put("Victim.ico", "victim");
    fs::create_symlink(root / "Victim.ico", root / "Shared/Planted.ico");
    // lchown changes the link itself; chown would follow it and give Victim.ico away instead.
    ASSERT_EQ(lchown((root / "Shared/Planted.ico").c_str(), user, group), 0);
    EXPECT_EQ(SaveNew("C:\\Shared\\Planted.ico"), KERNEL_FOREIGN_LINK);
    EXPECT_EQ(Read(root / "Victim.ico"), "victim");
    // Made by root, who also owns Shared, and leading to the same target: the link's owner is what
    // sets it apart from the refused one.
    fs::create_symlink(root / "Victim.ico", root / "Shared/Own.ico");
    EXPECT_EQ(SaveNew("C:\\Shared\\Own.ico"), 0) << "a link of the folder's owner is followed";
    EXPECT_EQ(Read(root / "Victim.ico"), "new");
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "Shared"), fs::directory_iterator()), 2);
}

// An ordinary user replacing another user's file (in a folder the user may write) makes a
// file of the user's own: it must not keep set-user or set-group bits.
TEST_F(KernelFiles, AFileThatChangesOwnerLosesItsSetIdBits)
{
    if (geteuid() != 0) GTEST_SKIP() << "needs root to make a file of another user";
    // Mode 0777 without the sticky bit, so another user may put a file of their own in the place
    // of Face.ico.
    fs::permissions(root, fs::perms::all);
    fs::permissions(root / "Icons", fs::perms::all);
    ASSERT_EQ(chmod((root / "Icons/Face.ico").c_str(), 06666), 0);
    int result = RunAsOrdinaryUser([&] {
        if (SaveNew("C:\\Icons\\Face.ico") != 0) return 1;
        struct stat info;
        if (stat((root / "Icons/Face.ico").c_str(), &info) != 0) return 2;
        // The permission bits have to survive while the set-id bits go: 06666 must become exactly
        // 0666.
        return (info.st_mode & 07777) == 0666 ? 0 : 3;
    });
    if (result == kNoOrdinaryUser) GTEST_SKIP() << "no ordinary user to run as";
    EXPECT_EQ(result, 0) << "1: the save failed; 3: the set-id bits stayed on a file of another owner";
}
