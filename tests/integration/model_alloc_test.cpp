// Every "Unable to allocate memory for ..." message of the image model and the icon files,
// reached by an injected allocation failure, with the state its operation leaves.
#include "model_harness.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// Each test starts on a fresh model and picks the allocation to fail by its size: 640 bytes hits
// an image's bits, 104 its header, whichever operation asks for them.
struct AllocTest : ::testing::Test {
    std::string dir;
    void SetUp() override
    {
        dir = FreshTestDir();
        StartModel();
    }
    // Lifts the injected failure even when an assertion has ended the test early, so the next test
    // does not inherit it.
    void TearDown() override { KernelResetAllocationFailures(); }
};

// The bits are allocated before the header. A failure at 640 therefore leaves neither, while one
// at 104 leaves blank bits in the slot without a header.
TEST_F(AllocTest, CreateBlankImage)
{
    // clang-format off
    struct { DWORD size; const char* message; bool bits, header; } cases[] = {
        {640, "Unable to allocate memory for icon bitmap array", false, false},
        {104, "Unable to allocate memory for icon bitmap info", true, false},
    };
    // clang-format on
    for (auto& c : cases) {
        StartModel();
        // StartModel leaves an image in the slot; with that gone, the null checks below tell what
        // this call stored.
        EmptyImageSlot(&WorkImage);
        KernelFailAllocationsOfSize(c.size);
        BOOL made = TRUE;
        std::vector<std::string> boxes = AnswerBoxes([&] { made = CreateBlankImage(); });
        KernelResetAllocationFailures();
        EXPECT_FALSE(made) << c.size;
        ASSERT_EQ(boxes, std::vector<std::string>{c.message});
        EXPECT_EQ(WorkImage.bits != nullptr, c.bits) << c.size;
        EXPECT_EQ(WorkImage.header != nullptr, c.header) << c.size;
        if (c.bits) {
            LockedBlock bits(WorkImage.bits);
            EXPECT_TRUE(IsBlankBits(bits.bytes));
        }
    }
}

TEST_F(AllocTest, CreateTempHeader)
{
    KernelFailAllocationsOfSize(104);
    // Starts non-null, so the null expected below can only come from the call.
    HGLOBAL header = (HGLOBAL)1;
    std::vector<std::string> boxes = AnswerBoxes([&] { header = CreateTempHeader(); });
    EXPECT_EQ(header, nullptr);
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to allocate memory for temp bitmap info"});
}

// The flips and the rotation leave the image as it was; nothing changes.
TEST_F(AllocTest, FlipsAndRotation)
{
    for (void (*operation)() : {FlipHorizontal, FlipVertical, RotateLeft}) {
        {
            // The inner scope ends this lock before the operation works on the same block. The
            // coloured corner matters because a blank image would look the same after a flip.
            LockedBlock bits(WorkImage.bits);
            SetColorIndex(0, 0, bits.bytes, 3);
        }
        std::vector<BYTE> before = Bytes(WorkImage.bits, ICON_BITS_BYTES);
        HGLOBAL block = WorkImage.bits;
        KernelFailAllocationsOfSize(640);
        std::vector<std::string> boxes = AnswerBoxes(operation);
        KernelResetAllocationFailures();
        EXPECT_EQ(boxes, std::vector<std::string>{"Unable to allocate memory for flip bitmap array"});
        // The handle is compared as well as the bytes: the image must stay in its own block, not
        // in an equal copy.
        EXPECT_EQ(WorkImage.bits, block);
        EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), before);
    }
}

// The edit goes ahead without an undo copy; Undo then does nothing.
TEST_F(AllocTest, SaveUndo)
{
    KernelFailAllocationsOfSize(640);
    std::vector<std::string> boxes = AnswerBoxes(SaveUndo);
    KernelResetAllocationFailures();
    EXPECT_EQ(boxes, std::vector<std::string>{"Unable to allocate memory for undo bitmap array"});
    EXPECT_EQ(UndoBits, nullptr);
    std::vector<BYTE> before = Bytes(WorkImage.bits, ICON_BITS_BYTES);
    UndoEdit();
    EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), before);
}

// Clear keeps the image whole when the new blank image cannot be had.
TEST_F(AllocTest, ClearKeepsTheImageWhenMemoryRunsOut)
{
    {
        // This pixel and the changed colour below are marks: if Clear wiped the image or reset the
        // colours before it had its memory, one of them would be lost.
        LockedBlock bits(WorkImage.bits);
        SetColorIndex(4, 4, bits.bytes, 2);
    }
    ColorTable[3] = 0x123456;
    std::vector<BYTE> before = Bytes(WorkImage.bits, ICON_BITS_BYTES);
    struct {
        DWORD size;
        const char* message;
    } cases[] = {
        {640, "Unable to allocate memory for icon bitmap array"},
        {104, "Unable to allocate memory for icon bitmap info"},
    };
    // The model is not restarted between the cases, so the second relies on the first leaving the
    // image intact. At 104 the new bits are already allocated when the header fails, and the old
    // image must still be the one in place.
    for (auto& c : cases) {
        KernelFailAllocationsOfSize(c.size);
        std::vector<std::string> boxes = AnswerBoxes(ClearImage);
        KernelResetAllocationFailures();
        EXPECT_EQ(boxes, std::vector<std::string>{c.message});
        ASSERT_NE(WorkImage.header, nullptr);
        EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), before);
        EXPECT_EQ(ColorTable[3], 0x123456u);
    }
}

struct FileCase {
    const char* name;
    bool write;  // the writer of an untitled image, else the reader of a good file
    DWORD failSize;
    // Listed in the order the boxes appear. A failed header in the writer gives two: the one
    // CreateTempHeader shows itself, then the writer's own with the path.
    std::vector<std::string> messages;  // %s: the path
};

TEST_F(AllocTest, ReaderAndWriter)
{
    const FileCase cases[] = {
        {"write: header", true, 104,
            {"Unable to allocate memory for temp bitmap info", "Unable to allocate memory for  %s  bitmap info"}},
        {"write: bits", true, 640, {"Unable to allocate memory for  %s  bitmap"}},
        {"read: directory entry", false, 16, {"Unable to allocate memory for  %s  directory"}},
        {"read: header", false, 104, {"Unable to allocate memory for  %s  bitmap header"}},
        {"read: bits", false, 640, {"Unable to allocate memory for  %s  bitmap"}},
    };
    std::string target = DosPath(dir + "/out.ico");
    for (const FileCase& c : cases) {
        StartModel();
        std::string good = CorpusDosPath("checker.ico");  // the drive is mapped afresh at each start
        std::vector<BYTE> before = Bytes(WorkImage.bits, ICON_BITS_BYTES);
        const std::string& path = c.write ? target : good;
        // Counted after the start and after the path is built, so a difference later comes from
        // the read or write alone.
        int live = KernelLiveBlocks();
        KernelFailAllocationsOfSize(c.failSize);
        int result = 0;
        std::vector<std::string> boxes =
            AnswerBoxes([&] { result = c.write ? WriteIconFile(path.c_str()) : ReadIconFile(path.c_str()); });
        KernelResetAllocationFailures();
        EXPECT_EQ(result, -1) << c.name;
        std::vector<std::string> want;
        for (const std::string& m : c.messages) want.push_back(Expand(m, path));
        EXPECT_EQ(boxes, want) << c.name;
        // The saved slot must end empty after a failed read as well as a failed write, so that it
        // holds no handle to a released block.
        EXPECT_EQ(SavedImage.flags, 0) << c.name;
        EXPECT_EQ(SavedImage.bits, nullptr) << c.name;
        EXPECT_EQ(SavedImage.header, nullptr) << c.name;
        EXPECT_EQ(KernelLiveBlocks(), live) << c.name << ": every block made on the way is released";
        // A failed read must not touch the image being edited: it stays as it was, down to the
        // byte.
        EXPECT_EQ(Bytes(WorkImage.bits, ICON_BITS_BYTES), before) << c.name;
        EXPECT_EQ(KernelOpenFiles(), 0) << c.name;
        // Still the pattern, not the path: a file that could not be read or written does not
        // become the current one.
        EXPECT_STREQ(FileSpec, "*.ico") << c.name;
    }
    EXPECT_EQ(FileBytes(dir + "/out.ico").size(), 0u) << "no file is written";
}

}  // namespace
