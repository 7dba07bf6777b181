// The DOS drive view: paths in both directions, the current drive and directory, the
// module's path, DOS pattern matching and the listings for the directory dialogs.
#include "tests/support/temp_folder.h"
#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>

namespace fs = std::filesystem;

namespace {

// Gives a case its own folder tree as drive C:, with C:\Icons current, next to the Z: that
// start-up maps onto the host's root. The drives, the current directories and HOME belong to the
// whole process, so SetUp and TearDown both restart the drive view. The tree needs a
// case-sensitive file system, because dup holds both a.txt and A.TXT.
class KernelDriveView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Start-up maps H: onto the home folder; these cases start without one.
        if (const char* home = std::getenv("HOME")) savedHome = home;
        unsetenv("HOME");
        root = MakeTempFolder("kernel-drives");
        ASSERT_FALSE(root.empty());
        for (const char* dir : {"Icons", "dup", "bin", "caf\xC3\xA9", "\xD0\x9F\xD1\x80\xD0\xB8", "lat\xE9", "Icons/Sub",
                 "Icons/.hidden"})
            fs::create_directories(root / dir);
        for (const char* file : {"Icons/Face.ico", "Icons/b.ICO", "Icons/README", "Icons/a.txt", "Icons/.secret.ico",
                 "dup/a.txt", "dup/A.TXT", "bin/morvane"})
            std::ofstream(root / file) << "x";
        // Start-up has to come before the mapping, since it forgets the drives mapped so far and
        // would take C: away again.
        KernelStartup((root / "bin/morvane").c_str(), (root / "Icons").c_str());
        ASSERT_TRUE(KernelMapDrive('C', root.string()));
        // Setting a directory on a drive does not make that drive current, so the next call is
        // needed too before a bare name such as Face.ico resolves in C:\Icons.
        ASSERT_TRUE(KernelSetCurrentDirectory("C:\\Icons"));
        ASSERT_TRUE(KernelSetCurrentDrive('C'));
    }
    void TearDown() override
    {
        // HOME is put back before the restart because KernelStartup reads it to decide on H:.
        if (savedHome) setenv("HOME", savedHome->c_str(), 1);
        KernelStartup(nullptr, nullptr);
        fs::remove_all(root);
    }
    std::string Host(const char* relative) const { return (root / relative).string(); }
    fs::path root;
    // Empty when HOME was not set at all, which is different from HOME set to an empty string.
    std::optional<std::string> savedHome;
};

// Names are looked up one at a time along the path, so a path can be part found and part new:
// c:\icons\new.ico takes Icons from the disk and keeps new.ico as typed. Mapping succeeds for
// files that do not exist.
TEST_F(KernelDriveView, DosPathsMapOntoTheHost)
{
    struct Case {
        const char* dos;
        const char* host;
    };
    const Case cases[] = {
        {"C:\\Icons\\Face.ico", "Icons/Face.ico"},
        {"C:\\ICONS\\FACE.ICO", "Icons/Face.ico"},  // a unique match without case
        {"c:\\icons\\new.ico", "Icons/new.ico"},    // not there: the case as given
        {"C:\\dup\\a.txt", "dup/a.txt"},            // exact case first
        {"C:\\dup\\A.txt", "dup/A.txt"},            // two matches without case: as given
        {"Face.ico", "Icons/Face.ico"},             // the current directory
        {"C:Face.ico", "Icons/Face.ico"},           // the drive's current directory
        {"..\\dup", "dup"},
        {"C:\\Icons\\.\\Sub\\..\\Face.ico", "Icons/Face.ico"},
        {"C:/Icons/Face.ico", "Icons/Face.ico"},  // '/' separates too
        {"C:\\Icons\\", "Icons"},
        {"C:\\new\\sub\\file", "new/sub/file"},
        {"C:\\CAF\xC3\x89", "caf\xC3\xA9"},          // É found as é
        {"C:\\\xD0\x9F\xD0\xA0\xD0\x98", "\xD0\x9F\xD1\x80\xD0\xB8"},  // ПРИ found as При
        {"C:\\lat\xE9", "lat\xE9"},                   // a name that is not UTF-8, byte for byte
        {"C:\\\xE6\x97\xA5.ico", "\xE6\x97\xA5.ico"},     // a name not there yet keeps its bytes
        {"C:\\Icons\\Face.ico.", "Icons/Face.ico"},  // DOS drops trailing dots and blanks
        {"C:\\Icons. \\README", "Icons/README"},
    };
    for (const Case& c : cases) {
        std::string host;
        ASSERT_TRUE(DosPathToHost(c.dos, &host)) << c.dos;
        EXPECT_EQ(host, Host(c.host)) << c.dos;
    }
    std::string host;
    ASSERT_TRUE(DosPathToHost("Z:\\tmp", &host));
    EXPECT_EQ(host, "/tmp");
    ASSERT_TRUE(DosPathToHost("C:\\", &host));
    EXPECT_EQ(host, root.string());
}

// Refused are unmapped drives, climbing above a drive's root, characters that DOS names cannot
// hold, names of nothing but dots or blanks, and names or paths that are too long. From C:\Icons
// the first ".." of ..\..\x reaches the root and the second would leave the drive.
TEST_F(KernelDriveView, BadDosPathsAreRefused)
{
    std::string longName(300, 'n');
    // Grows by nine characters a turn until it has at least MAX_PATH_CHARS. Its names are short,
    // so the total length alone is the reason for the refusal.
    std::string longPath = "C:";
    while (longPath.size() < MAX_PATH_CHARS) longPath += "\\abcdefgh";
    std::string tooLongName = "C:\\" + longName;
    // clang-format off
    const char* cases[] = {
        "", "Q:\\x", "1:\\x", "C:\\..", "..\\..\\x", "C:\\Icons\\..\\..\\x",
        "C:\\a*b", "C:\\a?b", "C:\\a:b", "C:\\a|b", "C:\\a\"b", "C:\\...", "C:\\ \\x", "C:\\a\tb",
        tooLongName.c_str(), longPath.c_str(),
    };
    // clang-format on
    for (const char* dos : cases) {
        // A marker value: a refused path must leave the caller's string as it was.
        std::string host = "kept";
        EXPECT_FALSE(DosPathToHost(dos, &host)) << dos;
        EXPECT_EQ(host, "kept");
    }
    EXPECT_FALSE(DosPathToHost(nullptr, nullptr));
}

// With D: on the Icons folder, Face.ico could be named through C:, D: or Z:. The drive whose
// folder lies deepest is taken, which gives D:\Face.ico, while dup is outside D: and falls to C:,
// and /etc/hosts to Z:.
TEST_F(KernelDriveView, HostPathsShowInTheDosView)
{
    ASSERT_TRUE(KernelMapDrive('D', Host("Icons")));
    struct Case {
        std::string host;
        const char* dos;
    };
    const Case cases[] = {
        {Host("dup/A.TXT"), "C:\\dup\\A.TXT"},
        {root.string(), "C:\\"},
        {root.string() + "/", "C:\\"},
        {Host("Icons/Face.ico"), "D:\\Face.ico"},  // the closest drive wins
        {Host("Icons/../dup"), "C:\\dup"},
        {Host("caf\xC3\xA9"), "C:\\caf\xC3\xA9"},
        {Host("\xE6\x97\xA5"), "C:\\\xE6\x97\xA5"},
        {Host("lat\xE9"), "C:\\lat\xE9"},
        {"/etc/hosts", "Z:\\etc\\hosts"},
        {"/", "Z:\\"},
    };
    for (const Case& c : cases) {
        std::string dos;
        ASSERT_TRUE(HostPathToDos(c.host, &dos)) << c.host;
        EXPECT_EQ(dos, c.dos) << c.host;
    }
    // These names could not be read back as the same file. DOS drops a trailing dot, for instance,
    // so "dot." would come back as "dot".
    for (std::string bad : {Host("a\\b"), Host("a*b"), Host("a:b"), Host("dot."), std::string()}) {
        std::string dos = "kept";
        EXPECT_FALSE(HostPathToDos(bad, &dos)) << bad;
        EXPECT_EQ(dos, "kept");
    }
}

TEST_F(KernelDriveView, UnmappingZLeavesHostPathsOutsideEveryDrive)
{
    // Z: covers the whole host, so without it a path outside the remaining C: has no DOS name and
    // the conversion fails.
    KernelUnmapDrive('Z');
    std::string dos;
    EXPECT_FALSE(HostPathToDos("/etc/hosts", &dos));
    EXPECT_EQ(KernelDrives(), "C");
}

// Each drive remembers a directory of its own. Z:\tmp is set while C: is current and comes to
// light once the current drive changes to Z:.
TEST_F(KernelDriveView, CurrentDriveAndDirectory)
{
    char cwd[MAX_PATH_CHARS];
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_STREQ(cwd, "C:\\Icons");
    EXPECT_TRUE(KernelSetCurrentDirectory("sub"));  // found without case, kept in the host's
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_STREQ(cwd, "C:\\Icons\\Sub");
    EXPECT_TRUE(KernelSetCurrentDirectory("\\"));
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_STREQ(cwd, "C:\\");
    EXPECT_FALSE(KernelGetCurrentDirectory(cwd, 3)) << "\"C:\\\" needs 4 bytes";

    EXPECT_TRUE(KernelSetCurrentDirectory("Z:\\tmp"));  // another drive's directory ...
    EXPECT_EQ(KernelGetCurrentDrive(), 'C');            // ... leaves the current drive
    // Drive letters are taken in either case and reported as capitals.
    ASSERT_TRUE(KernelSetCurrentDrive('z'));
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_STREQ(cwd, "Z:\\tmp");

    // Neither a missing folder, a file, an unmapped drive, an empty path nor a climb above the
    // root can become current.
    for (const char* bad : {"C:\\nowhere", "C:\\Icons\\Face.ico", "Q:\\", "", "C:\\.."})
        EXPECT_FALSE(KernelSetCurrentDirectory(bad)) << bad;
    EXPECT_FALSE(KernelSetCurrentDrive('Q'));
    EXPECT_EQ(KernelGetCurrentDrive(), 'Z');
}

TEST_F(KernelDriveView, StartupMakesTheStartFolderCurrentAndNamesTheModule)
{
    KernelStartup(Host("bin/morvane").c_str(), Host("Icons").c_str());
    std::string startDos, programDos;
    // The temporary folder's place varies, so the expected names are asked of the drive view. This
    // happens after the restart, when C: is gone and both names are on Z:.
    ASSERT_TRUE(HostPathToDos(Host("Icons"), &startDos));
    ASSERT_TRUE(HostPathToDos(Host("bin/morvane"), &programDos));
    char cwd[MAX_PATH_CHARS];
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_EQ(cwd, startDos);
    EXPECT_EQ(KernelDrives(), "Z") << "start-up forgets other drives";

    char name[MAX_PATH_CHARS];
    EXPECT_EQ(GetModuleFileName(KernelProgramInstance(), name, sizeof name), static_cast<int>(programDos.size()));
    EXPECT_EQ(name, programDos);
    EXPECT_EQ(GetModuleHandle("MORVANE"), KernelProgramInstance());
    // A buffer too small gets nothing rather than a cut path.
    int size = static_cast<int>(programDos.size());
    // The length returned leaves out the closing zero, but the buffer must have room for it: a
    // path of 30 characters fails with 30 bytes and fits in 31. A null instance stands for the
    // program itself.
    EXPECT_EQ(GetModuleFileName(nullptr, name, size), 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(GetModuleFileName(nullptr, name, size + 1), size);
}

// HOME gives an H: drive when it is the absolute path of an existing folder other than the root.
// Unset, empty, relative, missing, a plain file or "/" leaves Z: alone.
TEST_F(KernelDriveView, StartupMapsTheHomeFolderOntoH)
{
    std::string file = Host("Icons/README"), icons = Host("Icons");
    struct Case {
        const char* home;
        const char* drives;
    };
    // clang-format off
    const Case cases[] = {
        {icons.c_str(), "HZ"}, {nullptr, "Z"}, {"/", "Z"}, {"Icons", "Z"},
        {file.c_str(), "Z"}, {"/nonexistent-home-folder", "Z"}, {"", "Z"},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A null pointer in the table stands for HOME not being set, which setenv cannot express.
        if (c.home)
            setenv("HOME", c.home, 1);
        else
            unsetenv("HOME");
        KernelStartup(Host("bin/morvane").c_str(), Host("dup").c_str());
        EXPECT_EQ(KernelDrives(), c.drives) << (c.home ? c.home : "no HOME");
    }
    setenv("HOME", icons.c_str(), 1);
    // HOME has to be set before this call. H: then lies deeper than Z:, so Icons/Sub is named
    // H:\Sub, and the start folder follows the same rule.
    KernelStartup(Host("bin/morvane").c_str(), Host("Icons/Sub").c_str());
    std::string host, dos;
    ASSERT_TRUE(DosPathToHost("H:\\Face.ico", &host));
    EXPECT_EQ(host, Host("Icons/Face.ico"));
    ASSERT_TRUE(HostPathToDos(Host("Icons/Sub"), &dos));
    EXPECT_EQ(dos, "H:\\Sub") << "the home folder names its files by H:";
    char cwd[MAX_PATH_CHARS];
    ASSERT_TRUE(KernelGetCurrentDirectory(cwd, sizeof cwd));
    EXPECT_STREQ(cwd, "H:\\Sub") << "a start folder inside the home folder is on H:";
    ASSERT_TRUE(HostPathToDos(Host("dup"), &dos));
    EXPECT_EQ(dos.substr(0, 2), "Z:") << "outside the home folder, Z: still names it";
}

// "*.*" also takes names without a dot, and "*." takes just those. A '?' may stand for no
// character at the end of a name or before its dot, so FACE?.ICO matches FACE.ICO and FACE1.ICO,
// but not FACE12.ICO.
TEST(KernelPattern, DosMatchingRules)
{
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    };
    // clang-format off
    const Case cases[] = {
        {"*.*", "FACE.ICO", true},   {"*.*", "README", true},    {"*.*", "a.b.c", true},
        {"*.ico", "face.ICO", true}, {"*.ico", "face.icon", false}, {"*.ico", "ico", false},
        {"*", "a.b", true},          {"*.", "README", true},     {"*.", "a.b", false},
        {"a.*", "a", true},          {"a.*", "ab", false},       {"?", "a", true},
        {"?", "ab", false},          {"???", "ab", true},        {"FACE?.ICO", "FACE.ICO", true},
        {"FACE?.ICO", "FACE1.ICO", true}, {"FACE?.ICO", "FACE12.ICO", false},
        {"f*e.ico", "face.ico", true}, {"f*e.ico", "fac.ico", false}, {"", "", true},
        {"\xC9*", "\xE9t\xE9", true},  // É matches é
        {"*.ico", "", false},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(KernelMatchPattern(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
    EXPECT_FALSE(KernelMatchPattern(nullptr, "x"));
    // A pattern of many stars against a long name that fails at its end is decided at once,
    // not by trying every way of placing the stars.
    std::string stars, name(250, 'a');
    // Forty a's find a place among 250 without trouble, so the outcome hangs on what follows: "*b"
    // has no b to match, while a lone "*" takes the rest.
    for (int i = 0; i < 40; ++i) stars += "*a";
    EXPECT_FALSE(KernelMatchPattern((stars + "*b").c_str(), name.c_str()));
    EXPECT_TRUE(KernelMatchPattern((stars + "*").c_str(), name.c_str()));
    // By the matching rules a row of stars would take "a"; it is the length alone that makes this
    // fail.
    std::string huge(100000, '*');
    EXPECT_FALSE(KernelMatchPattern(huge.c_str(), "a")) << "a pattern longer than any path";
}

// Lists a folder as plain strings, with an opening "[" before a directory. The order is kept as it
// was returned, so comparing against a fixed list checks the sorting as well.
std::vector<std::string> Names(LPCSTR folder, LPCSTR pattern, UINT kinds)
{
    std::vector<KernelDirEntry> entries;
    EXPECT_TRUE(KernelListDirectory(folder, pattern, kinds, &entries)) << folder;
    std::vector<std::string> names;
    for (const KernelDirEntry& e : entries) names.push_back((e.directory ? "[" : "") + e.name);
    return names;
}

TEST_F(KernelDriveView, ListingsShowMatchingFilesAndSubdirectories)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(Names("C:\\Icons", "*.ico", KERNEL_LIST_FILES), (V{"b.ICO", "Face.ico"}));
    // An empty folder name means the current directory, here C:\Icons.
    EXPECT_EQ(Names("", "*.*", KERNEL_LIST_FILES), (V{"a.txt", "b.ICO", "Face.ico", "README"}));
    EXPECT_EQ(
        Names("C:\\Icons", "*.ico", KERNEL_LIST_FILES | KERNEL_LIST_HIDDEN), (V{".secret.ico", "b.ICO", "Face.ico"}));
    // Below a root ".." is listed first. The folder .hidden is left out because KERNEL_LIST_HIDDEN
    // is not given.
    EXPECT_EQ(Names("C:\\Icons", "*.*", KERNEL_LIST_DIRECTORIES), (V{"[..", "[Sub"}));
    EXPECT_EQ(Names("C:\\", "*.*", KERNEL_LIST_DIRECTORIES),
        (V{"[bin", "[caf\xC3\xA9", "[dup", "[Icons", "[lat\xE9", "[\xD0\x9F\xD1\x80\xD0\xB8"}))
        << "no \"..\" at a root, and the host's names byte for byte, sorted without case";
    // An empty folder is a success with no entries, unlike the failures below, where there is no
    // folder to list.
    EXPECT_EQ(Names("C:\\Icons\\Sub", "*.*", KERNEL_LIST_FILES), V{});

    std::vector<KernelDirEntry> entries;
    EXPECT_FALSE(KernelListDirectory("C:\\nowhere", "*.*", KERNEL_LIST_FILES, &entries));
    EXPECT_FALSE(KernelListDirectory("Q:\\", "*.*", KERNEL_LIST_FILES, &entries));
    EXPECT_FALSE(KernelListDirectory("C:\\Icons\\Face.ico", "*.*", KERNEL_LIST_FILES, &entries));
}

TEST_F(KernelDriveView, EveryHostNameADosPathCanHoldIsListed)
{
    // CJK, an emoji, Greek capitals and small letters (sorted together without case), a
    // name of 255 bytes, one that is not UTF-8, and two that differ only in case: all are
    // listed; a name with a backslash, a colon or a wildcard has no DOS form and is left out.
    std::string longName = std::string(168, 'x') + [] {
        std::string cyrillic;
        for (int i = 0; i < 40; ++i) cyrillic += "\xD0\x96";
        return cyrillic + "\xE2\x82\xAC";
    }() + ".ico";
    // 168 letters, forty two-byte letters, one three-byte sign and ".ico" make 168 + 80 + 3 + 4 =
    // 255 bytes, though just 213 characters.
    ASSERT_EQ(longName.size(), 255u);
    for (std::string name : {std::string("\xE6\x97\xA5.ico"), std::string("\xF0\x9F\x98\x80.ico"),
             std::string("\xCE\x92.ico"), std::string("\xCE\xB1.ico"), std::string("x\xE9.ico"), std::string("Same.ico"),
             std::string("same.ico"), longName, std::string("back\\slash.ico"), std::string("co:lon.ico"),
             std::string("st*r.ico")})
        std::ofstream(root / "Icons" / name) << "x";
    // Small alpha comes before capital beta although its bytes are higher, since letters are
    // compared without case. Same.ico and same.ico are equal in that respect, and the capital goes
    // first.
    std::vector<std::string> expected = {"b.ICO", "Face.ico", "Same.ico", "same.ico", longName, "x\xE9.ico", "\xCE\xB1.ico",
        "\xCE\x92.ico", "\xE6\x97\xA5.ico", "\xF0\x9F\x98\x80.ico"};
    EXPECT_EQ(Names("C:\\Icons", "*.ico", KERNEL_LIST_FILES), expected);
    // '?' takes one whole character, of one byte or of four.
    EXPECT_EQ(Names("C:\\Icons", "?.ico", KERNEL_LIST_FILES), (std::vector<std::string>{"b.ICO", "\xCE\xB1.ico",
        "\xCE\x92.ico", "\xE6\x97\xA5.ico", "\xF0\x9F\x98\x80.ico"}));
    // The limit on a name counts bytes, not characters: 255 still map, and one more letter in
    // front is refused.
    std::string host;
    EXPECT_TRUE(DosPathToHost(("C:\\Icons\\" + longName).c_str(), &host));
    EXPECT_FALSE(DosPathToHost(("C:\\Icons\\x" + longName).c_str(), &host)) << "256 bytes";
}

TEST_F(KernelDriveView, AStartFolderThatCannotBeNamedGivesWayToTheNearestThatCan)
{
    // The colon in we:ird has no DOS form, so neither that folder nor anything below it can be
    // named, and start-up climbs to Icons.
    fs::create_directories(root / "Icons/we:ird/deeper");
    std::string program = Host("bin/morvane"), icons, home;
    char current[MAX_PATH_CHARS];
    KernelStartup(program.c_str(), Host("Icons/we:ird/deeper").c_str());
    ASSERT_TRUE(HostPathToDos(Host("Icons"), &icons));
    ASSERT_TRUE(KernelGetCurrentDirectory(current, sizeof current));
    EXPECT_EQ(std::string(current), icons);
    // Where only the root could be named, the home folder is where the user's files are.
    KernelStartup(program.c_str(), "/no:such/folder");
    ASSERT_TRUE(KernelGetCurrentDirectory(current, sizeof current));
    EXPECT_STREQ(current, "Z:\\");
    setenv("HOME", Host("Icons").c_str(), 1);
    KernelStartup(program.c_str(), "/no:such/folder");
    ASSERT_TRUE(KernelGetCurrentDirectory(current, sizeof current));
    EXPECT_STREQ(current, "H:\\");
    KernelStartup(program.c_str(), "/");  // chosen: the root stays
    ASSERT_TRUE(KernelGetCurrentDirectory(current, sizeof current));
    EXPECT_STREQ(current, "Z:\\");
    // TearDown restores HOME if it was set before the case; where it was not, this line keeps the
    // value above from reaching TearDown's restart.
    unsetenv("HOME");
}

// Parts found on the disk take the host's spelling and new ones stay as typed. A bare "c:" means
// that drive's current directory, not its root.
TEST_F(KernelDriveView, FullDosPathsTakeTheHostsCase)
{
    struct Case {
        const char* given;
        const char* full;
    };
    const Case cases[] = {
        {"face.ico", "C:\\Icons\\Face.ico"},
        {"..\\ICONS\\SUB\\new.ico", "C:\\Icons\\Sub\\new.ico"},
        {"Z:\\", "Z:\\"},
        {"c:", "C:\\Icons"},
    };
    for (const Case& c : cases) {
        std::string full;
        ASSERT_TRUE(KernelFullDosPath(c.given, &full)) << c.given;
        EXPECT_EQ(full, c.full);
    }
}

// DOS paths made of the characters that matter to the drive view, in random order: every
// path that maps onto the host comes back from the host as a DOS path that maps onto the
// same host path, and stays inside its drive's folder.
TEST_F(KernelDriveView, AnyDosPathThatMapsRoundTrips)
{
    // The fixed seed gives the same 500 paths on each run, so a failure can be repeated.
    std::mt19937 random(99);
    const char* pieces[] = {
        "\\", "/", ".", "..", "C:", "Z:", "Q:", ":", "icons", "DUP", "A.TXT", "*", " ", "\xE9", "\x81", "\t", "sub"};
    int mapped = 0;
    for (int round = 0; round < 500; ++round) {
        std::string dos;
        // Joins 0 to 7 pieces; with none the path is empty and is refused like other bad ones.
        for (int n = random() % 8; n > 0; --n) dos += pieces[random() % std::size(pieces)];
        std::string host, back, again;
        if (!DosPathToHost(dos.c_str(), &host)) continue;
        ++mapped;
        ASSERT_TRUE(HostPathToDos(host, &back)) << dos << " -> " << host;
        ASSERT_TRUE(DosPathToHost(back.c_str(), &again)) << back;
        // The host paths are compared, not the DOS ones, because the spelling may change on the
        // way: ..\DUP comes back as C:\dup.
        EXPECT_EQ(again, host) << dos << " -> " << back;
        // Z: spans the whole host and cannot be left, so the check for staying inside the folder
        // is made for C:.
        bool onC = back.rfind("C:", 0) == 0;
        EXPECT_TRUE(!onC || host.rfind(root.string(), 0) == 0) << dos << " left C:";
    }
    EXPECT_GT(mapped, 100) << "too few of the paths were valid to show anything";
}

TEST_F(KernelDriveView, DrivesAreListedInOrder)
{
    // The letter is stored as a capital, and the list goes by letter, not by the order of mapping:
    // A: is added last and comes first.
    ASSERT_TRUE(KernelMapDrive('a', Host("dup")));
    EXPECT_EQ(KernelDrives(), "ACZ");
    EXPECT_FALSE(KernelMapDrive('1', Host("dup")));
    KernelUnmapDrive('A');
    EXPECT_EQ(KernelDrives(), "CZ");
}

}  // namespace
