// The writer: the blank image to the byte, write-then-read of every pixel, mask bit and
// palette entry, the state after a save, and failed writes that keep the old file.
#include "model_harness.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace model_test;

namespace {

// Saves icons into a fresh folder and checks both sides: the bytes on disk and the state left in
// WorkImage and SavedImage. Successful writes are compared with a reference file or read back into
// a restarted model. Failed writes, caused by a missing folder, a file size limit or an overlong
// path, go through one shared check of message and state. Paths exist in two forms, the program's
// DOS form and the host form with which the tests look at the file.
struct WriteTest : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = FreshTestDir();
        StartModel();
    }
    std::string Dos(const std::string& name) { return DosPath(dir + "/" + name); }
};

TEST_F(WriteTest, BlankImageIsTheBytesOfAFreshIcon)
{
    std::vector<std::string> boxes = AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(Dos("blank.ico").c_str()), 0); });
    EXPECT_TRUE(boxes.empty());
    std::vector<BYTE> file = FileBytes(dir + "/blank.ico");
    // 22 bytes of icon directory, 104 of bitmap header and palette, 512 of colour data (32 x 32 at
    // 4 bits) and 128 of mask.
    ASSERT_EQ(file.size(), 766u);
    std::vector<BYTE> reference = FileBytes(CorpusDir() + "/files/blank.ico");
    EXPECT_EQ(file, reference);
    EXPECT_TRUE(SavedImage.flags & SLOT_HAS_BUFFERS);
    EXPECT_STREQ(SavedImage.name, "blank.ico");
    // The name blank.ico has 9 characters, so the folder is expected with its closing backslash.
    EXPECT_EQ(std::string(SavedImage.dir), Dos("blank.ico").substr(0, Dos("blank.ico").size() - 9));
    EXPECT_EQ(CompareWithSaved(), 0);
    EXPECT_EQ(QuerySaveChanges(), 1);
}

// Transparent pixels under a screen colour, every colour index, and a palette of its own.
void PaintTestImage()
{
    LockedBlock bits(WorkImage.bits);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Scatters transparent pixels over the rows: 0,0 and 5,0, then 3,1. The pixel at 1,0
            // stays opaque with index 1, which the last test relies on.
            bool transparent = (x + 2 * y) % 5 == 0;
            SetColorIndex(x, y, bits.bytes, transparent ? EditorState.ScreenColor : (x ^ y) & 15);
            SetMaskBit(x, y, bits.bytes, transparent);
        }
    LockedBlock header(WorkImage.header);
    for (int i = 0; i < 16; ++i) {
        // Each part stays within a byte: entry 15 is 255, 120, 27. Red alone makes all sixteen
        // entries differ.
        COLORREF c = RGB(17 * i, 255 - 9 * i, (i * 53) & 255);
        SetHeaderColor(header.bytes, i, c);
        // The palette lives in the header and in ColorTable; both are set so that they agree
        // before the save.
        ColorTable[i] = c;
    }
}

TEST_F(WriteTest, WriteThenReadGivesBackEveryPixelAndPaletteEntry)
{
    PaintTestImage();
    std::vector<BYTE> bits = Bytes(WorkImage.bits, ICON_BITS_BYTES);
    std::vector<BYTE> header = Bytes(WorkImage.header, ICON_HEADER_BYTES);
    std::vector<std::string> grid = GridOf(WorkImage.bits);
    std::string palette = PaletteText();
    ASSERT_TRUE(AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(Dos("round.ico").c_str()), 0); }).empty());
    // The save leaves WorkImage as it was, and SavedImage equal to it.
    EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), bits);
    EXPECT_EQ(Bytes(WorkImage.header, ICON_HEADER_BYTES), header);
    EXPECT_EQ(Bytes(SavedImage.bits, ICON_BITS_BYTES), bits);
    std::vector<BYTE> file = FileBytes(dir + "/round.ico");
    ASSERT_EQ(file.size(), 766u);
    // In the file the height counts colour and mask rows together, 32 + 32; in memory it stays 32.
    EXPECT_EQ(HeaderDword(file.data() + 22, HDR_HEIGHT), 64u);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (GetMaskBit(x, y, file.data() + 126)) {
                // On disk a transparent pixel has index 0, although WorkImage holds the screen
                // colour there. Reading puts the screen colour back.
                ASSERT_EQ(GetColorIndex(x, y, file.data() + 126), 0) << x << "," << y;
            }

    // Drops the painted image and palette, so everything compared below comes from the file.
    StartModel();
    ASSERT_TRUE(AnswerBoxes([&] { EXPECT_EQ(ReadIconFile(Dos("round.ico").c_str()), 0); }).empty());
    EXPECT_EQ(GridOf(WorkImage.bits), grid);
    EXPECT_EQ(PaletteText(), palette);
    EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), bits);  // transparent pixels in grey again
    EXPECT_EQ(Bytes(WorkImage.header, ICON_HEADER_BYTES), header);
}

// The writer replaces the height but passes other header fields through as they were read, here an
// image size of 640.
TEST_F(WriteTest, ForeignHeaderFieldsAreKeptAndHeightIsSixtyFourInTheFile)
{
    std::string source = CorpusDosPath("damaged-bisizeimage-640.ico");
    ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(source.c_str()); }).empty());
    std::vector<BYTE> header = Bytes(WorkImage.header, ICON_HEADER_BYTES);
    EXPECT_EQ(HeaderDword(header.data(), HDR_HEIGHT), 32u);
    EXPECT_EQ(HeaderDword(header.data(), HDR_SIZEIMAGE), 640u);
    ASSERT_TRUE(AnswerBoxes([&] { WriteIconFile(Dos("again.ico").c_str()); }).empty());
    std::vector<BYTE> file = FileBytes(dir + "/again.ico");
    ASSERT_EQ(file.size(), 766u);
    EXPECT_EQ(HeaderDword(file.data() + 22, HDR_HEIGHT), 64u);
    EXPECT_EQ(HeaderDword(file.data() + 22, HDR_SIZEIMAGE), 640u);
}

// A failed write: the message, SavedImage emptied (the current file forgotten), WorkImage
// and any file that was there untouched.
void ExpectFailedWrite(const std::vector<std::string>& boxes, const std::string& path)
{
    // Guards boxes[0] below; on failure it leaves this helper, not the calling test.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0], "Unable to save file:  " + path);
    EXPECT_EQ(answer_boxes::captions, std::vector<std::string>{"Morvane"});
    EXPECT_EQ(SavedImage.flags, 0);
    EXPECT_EQ(SavedImage.bits, nullptr);
    EXPECT_EQ(SavedImage.header, nullptr);
    EXPECT_STREQ(SavedImage.name, "");
    EXPECT_EQ(KernelOpenFiles(), 0);
}

TEST_F(WriteTest, FolderThatDoesNotExistFailsAndResetsTheDialog)
{
    // A successful save first, so that there is a current file for the failed write to forget.
    AnswerBoxes([&] { WriteIconFile(Dos("first.ico").c_str()); });
    ASSERT_TRUE(SavedImage.flags & SLOT_HAS_BUFFERS);
    // Values unlike the defaults, so that the reset of the dialog's state can be seen.
    lstrcpy(FileSpec, "*.bmp");
    lstrcpy(CurrentDir, "Z:\\TMP\\");
    std::string path = Dos("missing") + "\\x.ico";
    std::vector<std::string> boxes = AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(path.c_str()), -1); });
    ExpectFailedWrite(boxes, path);
    EXPECT_STREQ(FileSpec, "*.ico");
    EXPECT_STREQ(DefaultExt, ".ico");
    EXPECT_STREQ(CurrentDir, "");
}

TEST_F(WriteTest, ShortWriteKeepsTheFileThatWasThere)
{
    std::string host = dir + "/keep.ico";
    std::ofstream(host, std::ios::binary) << "old contents";
    namespace fs = std::filesystem;
    fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    PaintTestImage();
    std::vector<BYTE> bits = Bytes(WorkImage.bits, ICON_BITS_BYTES);
    // Files may grow to 100 bytes only: the write of the icon comes up short.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{}, small{100, 100};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. A process without privileges could not raise the hard limit
    // again, and the old state must come back below.
    small.rlim_max = old.rlim_max;
    setrlimit(RLIMIT_FSIZE, &small);
    lstrcpy(FileSpec, "*.bmp");
    std::vector<std::string> boxes = AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(Dos("keep.ico").c_str()), -1); });
    // Put back before the checks, as the limit holds for every file this process writes.
    setrlimit(RLIMIT_FSIZE, &old);
    ExpectFailedWrite(boxes, Dos("keep.ico"));
    std::vector<BYTE> kept = FileBytes(host);
    EXPECT_EQ(std::string(kept.begin(), kept.end()), "old contents");
    EXPECT_STREQ(FileSpec, "*.bmp");  // the file could be opened: the dialog keeps its state
    EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), bits);
    std::vector<std::string> names;  // nothing written beside it stays behind
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A leftover temporary file would appear as a second name here.
    EXPECT_EQ(names, std::vector<std::string>{"keep.ico"});
}

TEST_F(WriteTest, ReplacingAFileKeepsItsPermissions)
{
    std::string host = dir + "/perm.ico";
    std::ofstream(host, std::ios::binary) << "x";
    namespace fs = std::filesystem;
    fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(Dos("perm.ico").c_str()), 0); }).empty());
    struct stat st {};
    ASSERT_EQ(stat(host.c_str(), &st), 0);
    // Owner read and write, others read, group nothing: an unusual mode, so it shows that the old
    // file's permissions were carried over.
    EXPECT_EQ(st.st_mode & 0777, 0604u);
    EXPECT_EQ(st.st_size, 766);
}

// The run of n alone is MAX_PATH_CHARS long, so drive and extension push the path past the limit.
// The message must still show it in full.
TEST_F(WriteTest, PathThatDoesNotFitIsRefusedNotCut)
{
    std::string path = "Z:\\" + std::string(MAX_PATH_CHARS, 'n') + ".ico";
    std::vector<std::string> boxes = AnswerBoxes([&] { EXPECT_EQ(WriteIconFile(path.c_str()), -1); });
    ExpectFailedWrite(boxes, path);
}

TEST_F(WriteTest, SaveWritesToTheCurrentFileWithoutAsking)
{
    AnswerBoxes([&] { WriteIconFile(Dos("current.ico").c_str()); });
    PaintTestImage();
    // The palette and pixels now differ from current.ico, so the 0 after FileSave comes from the
    // save.
    EXPECT_EQ(CompareWithSaved(), 1);
    int result = 0;
    ASSERT_TRUE(AnswerBoxes([&] { result = FileSave(0); }).empty());
    EXPECT_EQ(result, 1);
    EXPECT_EQ(CompareWithSaved(), 0);
    std::vector<BYTE> file = FileBytes(dir + "/current.ico");
    ASSERT_EQ(file.size(), 766u);
    EXPECT_EQ(GetColorIndex(1, 0, file.data() + 126), 1);
}

}  // namespace
