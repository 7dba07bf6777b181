// Private profile files: Windows' reading rules, and changes that keep every other line.
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_folder.h"
#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Checks how private profile files are read and changed, mostly on one file, m.ini, on a drive
// mapped to a temporary folder. Put writes raw bytes, the profile calls act on them through the
// DOS path, and Get shows the bytes that result, so a write is judged by the whole file and not
// just by its return value. The early tests fix the parsing rules, the middle ones the layout
// after a write and the writes that are refused. Towards the end come random bytes and two
// processes that write at once.
class KernelProfile : public ::testing::Test {
protected:
    void SetUp() override
    {
        root = MakeTempFolder("kernel-profile");
        ASSERT_FALSE(root.empty());
        fs::create_directories(root / "bin");
        KernelStartup((root / "bin/morvane").c_str(), root.c_str());
        ASSERT_TRUE(KernelMapDrive('C', root.string()));
    }
    void TearDown() override { fs::remove_all(root); }
    void Put(const std::string& bytes) { std::ofstream(root / "m.ini", std::ios::binary) << bytes; }
    std::string Get()
    {
        std::ifstream in(root / "m.ini", std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // The default -99 is a number no test expects from a file, so a fallback cannot pass for a
    // parsed value. The cast turns the call's unsigned result back into a signed one, as for -4.
    int Int(const char* key, int fallback = -99, const char* section = "Morvane")
    {
        return static_cast<int>(GetPrivateProfileInt(section, key, fallback, kFile));
    }
    std::string String(const char* section, const char* key, const char* fallback = "dflt")
    {
        char out[256];
        int length = GetPrivateProfileString(section, key, fallback, out, sizeof out, kFile);
        return std::string(out, length);
    }
    static constexpr const char* kFile = "C:\\m.ini";
    fs::path root;
};

TEST_F(KernelProfile, MissingFileSectionOrKeyYieldsTheDefault)
{
    EXPECT_EQ(Int("XORG", 20), 20);
    EXPECT_EQ(String("Morvane", "XORG"), "dflt");
    Put("");
    EXPECT_EQ(Int("XORG", 20), 20);
    Put("[Other]\nXORG=5\n");
    EXPECT_EQ(Int("XORG", 20), 20) << "a key of another section";
    Put("[Morvane]\nYORG=5\n");
    EXPECT_EQ(Int("XORG", -4), -4);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Morvane", "XORG", 1, "Q:\\m.ini")), 1);
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Morvane", "XORG", 1, "")), 1);
}

TEST_F(KernelProfile, NumbersAreReadAsWindowsReadsThem)
{
    struct Case {
        const char* text;
        int value;
    };
    // clang-format off
    const Case cases[] = {
        {"10", 10}, {"-4", -4}, {"+7", 7}, {"  12  ", 12}, {"12abc", 12}, {"abc", 0},
        {"", 0}, {"- 5", 0}, {"0x10", 0}, {"007", 7}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN}, {"3.9", 3}, {"--1", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Blanks, one optional sign, then digits up to the first other character; without a digit
        // the value is 0. So "3.9" stops at 3, "0x10" at its leading 0, "- 5" and "--1" have no
        // digit after the sign, and numbers out of range stop at INT_MAX or INT_MIN instead of
        // wrapping round.
        Put(std::string("[Morvane]\nXORG=") + c.text + "\n");
        EXPECT_EQ(Int("XORG"), c.value) << '"' << c.text << '"';
    }
}

TEST_F(KernelProfile, NamesMatchWithoutCaseAndBlanksAroundThemAreIgnored)
{
    Put("; XORG=1 is a comment\n"
        "  [ morvane ]  \r\n"
        ";XORG=2\n"
        "  xOrG  =  33 \r\n"
        "YORG=\n"
        "[Morvane]\n"
        "XORG=44\n");
    // 33 is reached past a comment line holding XORG=2, blanks around the section's and the key's
    // name, and CR LF endings among LF ones. The 44 sits in a second section of the same name.
    EXPECT_EQ(Int("XORG"), 33) << "the first section and key of the name count";
    EXPECT_EQ(Int("yorg"), 0) << "an empty value reads as 0, not the default";
    EXPECT_EQ(Int("XORG", 0, "MORVANE"), 33);
    EXPECT_EQ(String("MORVANE", "xorg"), "33");
    EXPECT_EQ(String("Morvane", "YORG"), "");
    EXPECT_EQ(String("Morvane", "ZORG", "  spaced  "), "spaced");
}

TEST_F(KernelProfile, OddFilesAreReadWithoutHarm)
{
    std::string longLine(200000, 'v');
    std::string binary("\x01\xFF\x00\x7F=\x00zz", 8);
    Put("[Morvane]\n" + binary + "\nJUNK=" + longLine + "\nXORG=-7");  // no final newline
    // The key stands behind a line of 200,005 bytes and ends with the file itself, so -7 shows
    // that neither a long line nor a missing newline loses it.
    EXPECT_EQ(Int("XORG"), -7);
    char out[16];
    EXPECT_EQ(GetPrivateProfileString("Morvane", "JUNK", "", out, sizeof out, kFile), 15)
        << "a long value is cut to the buffer";
    EXPECT_EQ(std::string(out), std::string(15, 'v'));
    EXPECT_EQ(GetPrivateProfileString("Morvane", "JUNK", "", out, 1, kFile), 0);
    EXPECT_EQ(GetPrivateProfileString("Morvane", "JUNK", "", out, 0, kFile), 0);
}

TEST_F(KernelProfile, AWriteChangesOnlyItsOwnLine)
{
    std::string before =
        "; settings\r\n[Other]\r\nXORG=1\r\n\r\n[Morvane]\r\nXORG=5\r\n; keep\r\nYORG=6\r\n\r\n[Last]\r\nA=1\r\n";
    Put(before);
    ASSERT_TRUE(WritePrivateProfileString("morvane", "xorg", "-4", kFile));
    std::string expected = before;
    // find stops at the right line, as the other section holds XORG=1. Six bytes give way to seven
    // and the key takes the caller's spelling, while the CR LF endings, the comment and the blank
    // lines stay.
    expected.replace(expected.find("XORG=5"), 6, "xorg=-4");
    EXPECT_EQ(Get(), expected);
    EXPECT_EQ(Int("XORG"), -4);
    EXPECT_EQ(Int("XORG", 0, "Other"), 1);
}

TEST_F(KernelProfile, ANewKeyGoesAtTheEndOfItsSectionBeforeTheBlankLines)
{
    Put("[Morvane]\nXORG=5\n; note\n\n[Last]\nA=1\n");
    // The new line goes after the comment, the last line of the section that is not blank, so the
    // gap before [Last] survives. It takes the file's LF ending.
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XSIZE", "400", kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=5\n; note\nXSIZE=400\n\n[Last]\nA=1\n");
}

TEST_F(KernelProfile, ANewSectionIsAppendedAndANewFileCreated)
{
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "20", kFile));
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "YORG", "10", kFile));
    EXPECT_EQ(Get(), "[Morvane]\r\nXORG=20\r\nYORG=10\r\n");
    Put("[Other]\nA=1");  // no final newline, '\n' lines
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "20", kFile));
    // The first added newline ends the open line A=1, the second makes a blank line between the
    // sections. Without the first, the header would run on as part of the value.
    EXPECT_EQ(Get(), "[Other]\nA=1\n\n[Morvane]\nXORG=20\n");
    Put("[Morvane]");
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "1", kFile));
    EXPECT_EQ(Get(), "[Morvane]\r\nXORG=1\r\n");
}

TEST_F(KernelProfile, NullValueRemovesAKeyAndNullKeyASection)
{
    Put("[A]\nX=1\nY=2\n[B]\nZ=3\n[C]\nW=4\n");
    ASSERT_TRUE(WritePrivateProfileString("A", "X", nullptr, kFile));
    EXPECT_EQ(Get(), "[A]\nY=2\n[B]\nZ=3\n[C]\nW=4\n");
    // A null key takes out the header together with its lines up to the next header; otherwise Z=3
    // would fall into section A.
    ASSERT_TRUE(WritePrivateProfileString("b", nullptr, nullptr, kFile));
    EXPECT_EQ(Get(), "[A]\nY=2\n[C]\nW=4\n");
    ASSERT_TRUE(WritePrivateProfileString("Nope", "X", nullptr, kFile));
    EXPECT_EQ(Get(), "[A]\nY=2\n[C]\nW=4\n");
    fs::remove(root / "m.ini");
    ASSERT_TRUE(WritePrivateProfileString("A", "X", nullptr, kFile));
    EXPECT_FALSE(fs::exists(root / "m.ini")) << "a removal creates no file";
}

TEST_F(KernelProfile, BinaryBytesAndLongLinesSurviveAWrite)
{
    std::string odd = std::string("[Morvane]\n\x01\x02\xFE=\x00\x01\n", 16) + std::string(100000, 'q') + "\nXORG=1";
    Put(odd);
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "2", kFile));
    // Only the final 1 becomes 2: the last line had no newline and gets none, and the zero byte
    // near the start does not end the copy.
    EXPECT_EQ(Get(), odd.substr(0, odd.size() - 1) + "2");
}

TEST_F(KernelProfile, WritesThatWouldBreakTheFileAreRefused)
{
    Put("[Morvane]\nXORG=1\n");
    // Written as given, these would change what the file means: the line break in the value would
    // make [Evil] a header, A=B would be split at its first '=', ;X would read as a comment, and
    // the bracket in Mor]vane would end the name early. The last row is a removal, and the name is
    // refused there too.
    struct Case {
        const char *section, *key, *value;
    };
    // clang-format off
    const Case cases[] = {
        {"Morvane", "XORG", "1\n[Evil]"}, {"Morvane", "X\rY", "1"}, {"Mor\nvane", "X", "1"},
        {"Morvane", "A=B", "1"}, {"Morvane", "  ", "1"}, {"Morvane", "[X", "1"},
        {"Morvane", ";X", "1"}, {nullptr, "X", "1"}, {"Mor]vane", "X", "1"}, {"Mor]vane", nullptr, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, kFile)) << c.key;
    EXPECT_FALSE(WritePrivateProfileString("Morvane", "XORG", "1", "Q:\\m.ini"));
    EXPECT_FALSE(WritePrivateProfileString("Morvane", "XORG", "1", "C:\\nowhere\\m.ini"));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=1\n");
}

TEST_F(KernelProfile, NamesGivenWithBlanksMatchTheNamesInTheFile)
{
    Put("[Morvane]\nXORG=1\n");
    ASSERT_TRUE(WritePrivateProfileString(" Morvane ", "  XORG\t", "2", kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=2\n");
    EXPECT_EQ(String(" morvane\t", " XORG "), "2");
    EXPECT_EQ(Int("\txorg", -1, "  Morvane"), 2);
    // Had this write kept the blanks in the name, the next might not find its line and would add a
    // second YORG.
    ASSERT_TRUE(WritePrivateProfileString("Morvane", " YORG ", "3", kFile));
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "YORG  ", "4", kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=2\nYORG=4\n") << "the second write replaces the first";
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "\tYORG", nullptr, kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=2\n");
    ASSERT_TRUE(WritePrivateProfileString(" New ", " K ", " v ", kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=2\n\n[New]\nK= v \n") << "names are written trimmed, values as given";
    ASSERT_TRUE(WritePrivateProfileString("new ", nullptr, nullptr, kFile));
    EXPECT_EQ(Get(), "[Morvane]\nXORG=2\n\n");
}

TEST_F(KernelProfile, AFileBeyondTheReadBoundIsLeftAlone)
{
    // 16 MiB, or 16,777,216 bytes. The head has 18, so bound - 19 filler bytes and one newline
    // reach the bound exactly.
    const size_t bound = 16u << 20;
    std::string head = "[Morvane]\nXORG=1\n;";
    std::string atBound = head + std::string(bound - head.size() - 1, 'c') + "\n";
    ASSERT_EQ(atBound.size(), bound);
    Put(atBound);
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "2", kFile)) << "a file of the bound is read";
    EXPECT_EQ(Int("XORG"), 2);

    // One byte more than the bound. A writer that took the part it could read for the whole file
    // would cut it, so a changed value, a new key and a removed section must all be refused.
    std::string beyond = head + std::string(bound - head.size(), 'c') + "\n";
    Put(beyond);
    EXPECT_FALSE(WritePrivateProfileString("Morvane", "XORG", "3", kFile));
    EXPECT_FALSE(WritePrivateProfileString("Morvane", "YORG", "3", kFile));
    EXPECT_FALSE(WritePrivateProfileString("Morvane", nullptr, nullptr, kFile));
    EXPECT_TRUE(Get() == beyond) << "the file keeps its " << beyond.size() << " bytes; it has " << Get().size();
}

// Root reads every file, so the unreadable file is tried by an ordinary user in a child.
TEST_F(KernelProfile, AFileTheUserCannotReadIsLeftAlone)
{
    // Others may pass through root but not list it, while the folder below is writable by all, so
    // a new file could be put in the place of m.ini. The failed read has to stop the write, not
    // the folder's mode.
    fs::permissions(root, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::create_directories(root / "open");
    fs::permissions(root / "open", fs::perms::all);
    const std::string before = "[Morvane]\nXORG=1\n[Other]\nA=1\n";
    std::ofstream(root / "open/m.ini", std::ios::binary) << before;
    // Mode 0200: an owner other than root cannot read the file either, so the test also holds when
    // it already runs as an ordinary user.
    fs::permissions(root / "open/m.ini", fs::perms::owner_write);
    const char* file = "C:\\open\\m.ini";

    int faults = RunAsOrdinaryUser([&] {
        int found = 0;
        if (WritePrivateProfileString("Morvane", "XORG", "2", file)) found |= 1;
        if (WritePrivateProfileString("New", "K", "v", file)) found |= 2;
        if (WritePrivateProfileString("Other", nullptr, nullptr, file)) found |= 4;
        if (GetPrivateProfileInt("Morvane", "XORG", 7, file) != 7) found |= 8;
        return found;
    });
    if (faults == kNoOrdinaryUser)
        GTEST_SKIP() << "running as root, with no ordinary user to run as: root reads any file";
    EXPECT_NE(faults, kCouldNotSwitch) << "could not run as an ordinary user";
    EXPECT_EQ(faults, 0) << "bits 1, 2, 4: a write reported done; bit 8: a value read from the file";
    fs::permissions(root / "open/m.ini", fs::perms::owner_read | fs::perms::owner_write);
    std::ifstream in(root / "open/m.ini", std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    EXPECT_EQ(all.str(), before);
}

TEST_F(KernelProfile, AFileNameWithoutADirectoryLiesBesideTheProgram)
{
    ASSERT_TRUE(WritePrivateProfileString("Morvane", "XORG", "3", "side.ini"));
    EXPECT_TRUE(fs::exists(root / "bin/side.ini"));
    EXPECT_EQ(static_cast<int>(GetPrivateProfileInt("Morvane", "XORG", 0, "SIDE.INI")), 3);
}

// Files made of the bytes that matter to the format, in random order: whatever a file holds,
// a value written can be read back, and reading never goes wrong.
TEST_F(KernelProfile, AnyFileTakesAWriteThatReadsBack)
{
    // The seed is fixed and mt19937 gives the same numbers everywhere, so a failing round comes
    // back with the same bytes.
    std::mt19937 random(1234);
    const char pieces[] = {'[', ']', '=', ';', ' ', '\t', '\r', '\n', 's', 'S', 'k', 'K', '\0', '\xFF', 'x'};
    for (int round = 0; round < 300; ++round) {
        std::string bytes;
        // n is drawn once for each file, which gives 0 to 63 bytes, the empty file included. The
        // pieces are single chars, so sizeof is their count.
        for (int n = random() % 64; n > 0; --n) bytes.push_back(pieces[random() % sizeof pieces]);
        Put(bytes);
        char out[64];
        GetPrivateProfileString("s", "k", "", out, sizeof out, kFile);
        GetPrivateProfileString("s", nullptr, "", out, sizeof out, kFile);
        ASSERT_TRUE(WritePrivateProfileString("S", "K", "value", kFile)) << round;
        EXPECT_EQ(String("s", "k"), "value") << "file " << testing::PrintToString(bytes);
        ASSERT_TRUE(WritePrivateProfileString("S", "K", nullptr, kFile));
        EXPECT_EQ(String("s", "k", "gone"), "gone") << "file " << testing::PrintToString(bytes);
    }
}

TEST_F(KernelProfile, NullKeyListsTheKeysAndNullSectionTheSections)
{
    Put("[A]\nX=1\n;c=2\nY=2\n[B]\nZ=3\n");
    char out[64];
    int length = GetPrivateProfileString("a", nullptr, "", out, sizeof out, kFile);
    // The returned 4 counts both names with their terminators but not the final zero that ends the
    // list, hence length + 1; the literal's own terminator is the fifth byte. The comment ;c=2 is
    // no key.
    EXPECT_EQ(std::string(out, length + 1), std::string("X\0Y\0", 5));
    length = GetPrivateProfileString(nullptr, nullptr, "", out, sizeof out, kFile);
    EXPECT_EQ(std::string(out, length + 1), std::string("A\0B\0", 5));
    length = GetPrivateProfileString("a", nullptr, "", out, 3, kFile);
    // Of the three bytes two go to the closing zeros, so one is left for names: X fits and Y is
    // dropped.
    EXPECT_EQ(length, 1) << "a list cut to size - 2";
    EXPECT_EQ(std::string(out, 3), std::string("X\0\0", 3));
}

}  // namespace

// Two programs writing the same file at once: every reader sees one writer's four keys or
// the other's, never a mix, and neither loses what the other wrote in a section of its own.
TEST_F(KernelProfile, TwoWritersAtOnceNeitherMixNorLoseEachOthersValues)
{
    constexpr int kRounds = 150;
    // Each writer finds its own last value before it writes the next: otherwise the other
    // writer's change, made from an older reading of the file, took it away.
    auto writer = [&](const char* own) {
        int lost = 0;
        for (int round = 1; round <= kRounds; ++round) {
            char value[16], last[16] = "", found[16];
            if (round > 1) std::snprintf(last, sizeof last, "%s%d", own, round - 1);
            GetPrivateProfileString(own, "Round", "", found, sizeof found, kFile);
            if (std::strcmp(found, last) != 0) ++lost;
            std::snprintf(value, sizeof value, "%s%d", own, round);
            const LPCSTR keys[] = {"XORG", "YORG", "XSIZE", "YSIZE"};
            const LPCSTR values[] = {value, value, value, value};
            // The four keys go in one call, so that they form one change of the file. Four single
            // writes would let a reader see some of them new and the rest old.
            if (!KernelWriteProfileKeys("Morvane", keys, values, 4, kFile)) _exit(1);
            if (!WritePrivateProfileString(own, "Round", value, kFile)) _exit(2);
        }
        // _exit ends the child here: returning would let it run the rest of the test, and exit
        // would run the test program's closing work in the child too.
        _exit(lost ? 3 : 0);
    };
    pid_t children[2];
    // Each name serves as a section and as the first digit of that writer's values, 11 to 1150
    // against 21 to 2150. The two sets share no value, so a mix cannot look equal.
    const char* owners[2] = {"1", "2"};
    for (int i = 0; i < 2; ++i)
        if ((children[i] = fork()) == 0) writer(owners[i]);
    int mixed = 0, seen = 0;
    int statuses[2] = {-1, -1};
    for (bool running = true; running;) {
        running = false;
        // waitpid with WNOHANG answers 0 while the child still runs; the status is then put back
        // to -1, the mark of a child not yet collected.
        for (int i = 0; i < 2; ++i)
            if (statuses[i] == -1 && waitpid(children[i], &statuses[i], WNOHANG) == 0) {
                statuses[i] = -1;
                running = true;
            }
        // Read after the children are checked, so the last pass, with both ended, still looks at
        // the finished file.
        std::string text = Get();
        std::vector<std::string> four;
        for (const char* key : {"XORG=", "YORG=", "XSIZE=", "YSIZE="}) {
            size_t at = text.find(std::string("\n") + key);
            if (at == std::string::npos) break;
            at += std::strlen(key) + 1;
            four.push_back(text.substr(at, text.find_first_of("\r\n", at) - at));
        }
        // Before the first write the keys are missing; such a reading is passed over and not
        // counted as mixed.
        if (four.size() != 4) continue;
        ++seen;
        if (four[1] != four[0] || four[2] != four[0] || four[3] != four[0]) ++mixed;
    }
    // Without one complete reading, mixed would be 0 for want of evidence.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(mixed, 0) << "readers saw the placements of two writers mixed";
    for (int status : statuses)
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "a writer failed (2) or lost its own value to the other's change (3): " << WEXITSTATUS(status);
    // A writer checks its value at the start of the next round, so the last one goes unchecked
    // there. 1150 and 2150 are looked for here instead.
    for (const char* own : {"1", "2"})
        EXPECT_EQ(String(own, "Round"), own + std::to_string(kRounds)) << "a writer's last value was lost";
}
