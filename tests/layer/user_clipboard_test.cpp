// The clipboard: a bitmap and a text round trip through the host, a format that is not
// there, calls without the clipboard open, and another program's offer replacing ours.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless_state.h"
#include "win/kernel/kernel.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Exercises the clipboard calls from both sides: through the window API, and through the Headless
// functions, which stand for the host and for another program. The fixture resets USER, starts the
// headless host and creates the popup window `w` that the tests open the clipboard with. A test
// usually opens, empties, sets and closes, then looks at what the host received or at what a new
// opening returns. Bitmaps of different widths tell the offers apart, and a handle checked before
// and after the close shows how long it lives.
class UserClipboard : public testing::Test {
protected:
    HWND w = nullptr;
    void SetUp() override
    {
        // The reset comes before RegisterClass because registering "Clip" must succeed anew in
        // each test; a class left from an earlier one would make the assertion fail.
        UserReset();
        HeadlessStart();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Clip";
        ASSERT_TRUE(RegisterClass(&wc));
        w = CreateWindow("Clip", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { UserReset(); }
};

// Four different pixels, the last with three different bytes, so a lost pixel or swapped colour
// channels would show: 0x123456 would come back as 0x563412.
HBITMAP TwoByTwo()
{
    HostImage image{2, 2, {0xFF0000, 0x00FF00, 0x0000FF, 0x123456}};
    return GdiCreateBitmapFromImage(image);
}

TEST_F(UserClipboard, BitmapGoesToTheHostAndComesBack)
{
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(EmptyClipboard());
    HBITMAP b = TwoByTwo();
    // Success returns the same handle, and the bitmap then belongs to the clipboard, so the test
    // never deletes it.
    EXPECT_EQ(SetClipboardData(CF_BITMAP, (HANDLE)b), (HANDLE)b);
    ASSERT_TRUE(CloseClipboard());
    EXPECT_TRUE(HeadlessHasImage());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));

    ASSERT_TRUE(OpenClipboard(w));
    HBITMAP back = (HBITMAP)GetClipboardData(CF_BITMAP);
    ASSERT_TRUE(back);
    HostImage image;
    ASSERT_TRUE(GdiBitmapToImage(back, &image));
    EXPECT_EQ(image.pixels[3], 0x123456u);
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not there: NULL
    EXPECT_EQ(GetClipboardData(CF_DIB), nullptr);
    CloseClipboard();
}

TEST_F(UserClipboard, CallsNeedTheClipboardOpen)
{
    // Nothing has opened the clipboard yet, so these four calls must fail, each with its own FALSE
    // or NULL.
    EXPECT_FALSE(EmptyClipboard());
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    EXPECT_FALSE(CloseClipboard());
    HWND other = CreateWindow("Clip", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(OpenClipboard(w));
    EXPECT_FALSE(OpenClipboard(other));  // one opener at a time
    CloseClipboard();
    // The same window succeeds once `w` has closed, so the refusal above came from the other
    // opener and not from this window.
    EXPECT_TRUE(OpenClipboard(other));
    CloseClipboard();
}

TEST_F(UserClipboard, AnotherProgramsTextReplacesOurBitmap)
{
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, (HANDLE)TwoByTwo());
    CloseClipboard();
    HeadlessOtherProgramCopiesText("caf\xC3\xA9");
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(w));
    HGLOBAL text = (HGLOBAL)GetClipboardData(CF_TEXT);
    ASSERT_TRUE(text);
    EXPECT_STREQ((const char*)GlobalLock(text), "caf\xC3\xA9");  // the program's text is UTF-8
    GlobalUnlock(text);
    // EmptyClipboard had made `w` the owner; the other program's offer takes that away, and no
    // window here owns the new text.
    EXPECT_EQ(GetClipboardOwner(), nullptr);
    CloseClipboard();
}

TEST_F(UserClipboard, OurTextReachesTheHostAsUtf8)
{
    // Five bytes hold the five letters and leave no room for a NUL, so the comparison below also
    // checks that reading stops at the end of the block.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(block), "na\xEFve", 5);
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, (HANDLE)block);
    CloseClipboard();
    std::string utf8;
    ASSERT_TRUE(HeadlessFetchText(&utf8, 100));
    // The single byte EF becomes the two bytes C3 AF, so five bytes in the block arrive as six.
    EXPECT_EQ(utf8, "na\xC3\xAFve");
}

}  // namespace

// The width of the bitmap a paste would take now, 0 for none.
static int OfferedWidth(HWND w)
{
    // -1 keeps a failed opening apart from 0, which means that no bitmap is offered.
    if (!OpenClipboard(w)) return -1;
    HBITMAP b = (HBITMAP)GetClipboardData(CF_BITMAP);
    int width = 0;
    // Measured before the close, because a copy fetched from another program dies when the
    // clipboard closes.
    if (b) GdiBitmapSize(b, &width, nullptr, nullptr);
    CloseClipboard();
    return width;
}

TEST_F(UserClipboard, EachNewOfferOfAnotherProgramReplacesTheOneFetchedBefore)
{
    // Each offer is fetched before the next arrives, so a copy kept too long would show as a
    // repeated width: 1 must become 3, and the text must bring 0.
    HeadlessOtherProgramCopiesImage({1, 1, {0xFF0000}});
    EXPECT_EQ(OfferedWidth(w), 1);
    HeadlessOtherProgramCopiesImage({3, 1, {0, 0, 0}});
    EXPECT_EQ(OfferedWidth(w), 3);
    HeadlessOtherProgramCopiesText("only words");
    EXPECT_EQ(OfferedWidth(w), 0);
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
}

// Another program keeps its picture: the copy brought in for a paste is let go when the
// clipboard closes and brought in again at the next opening, while our own data stays ours.
TEST_F(UserClipboard, AnotherProgramsPictureIsHeldOnlyWhileTheClipboardIsOpen)
{
    HeadlessOtherProgramCopiesImage({3, 1, {0, 0, 0}});
    // The second round shows that closing drops only the fetched copy and not the offer, which can
    // be fetched again.
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(OpenClipboard(w));
        HBITMAP fetched = (HBITMAP)GetClipboardData(CF_BITMAP);
        ASSERT_TRUE(fetched);
        EXPECT_EQ(GetClipboardData(CF_BITMAP), (HANDLE)fetched) << "one copy while open";
        CloseClipboard();
        // With no outputs asked for, the call only tells whether the handle still names a bitmap.
        EXPECT_FALSE(GdiBitmapSize(fetched, nullptr, nullptr, nullptr)) << "opening " << opening;
        EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    }
    ASSERT_TRUE(OpenClipboard(w));
    ASSERT_TRUE(GetClipboardData(CF_BITMAP));
    HBITMAP ours = TwoByTwo();
    SetClipboardData(CF_BITMAP, (HANDLE)ours);  // over the fetched copy, without emptying
    CloseClipboard();
    // Closing lets go of fetched copies only; this bitmap was set by us and must outlive the
    // close. Its width of 2, against 3 for the other program's, proves below which one is offered.
    EXPECT_TRUE(GdiBitmapSize(ours, nullptr, nullptr, nullptr));
    EXPECT_EQ(OfferedWidth(w), 2);
}

TEST_F(UserClipboard, AnOfferWhileTheClipboardIsOpenWaitsForItsClose)
{
    HeadlessOtherProgramCopiesImage({2, 1, {0, 0}});
    ASSERT_TRUE(OpenClipboard(w));
    HBITMAP held = (HBITMAP)GetClipboardData(CF_BITMAP);
    ASSERT_TRUE(held);
    HeadlessOtherProgramCopiesImage({5, 1, {0, 0, 0, 0, 0}});
    IsClipboardFormatAvailable(CF_BITMAP);  // takes the host's news while the bitmap is in use
    int width = 0;
    // The handle must stay valid with its old width of 2 although the offer of width 5 is already
    // known; replacing it at once would pull the bitmap from under its user.
    EXPECT_TRUE(GdiBitmapSize(held, &width, nullptr, nullptr));
    EXPECT_EQ(width, 2);
    CloseClipboard();
    EXPECT_EQ(OfferedWidth(w), 5);
}

TEST_F(UserClipboard, OurOwnDataSetWhileAnOfferArrivedWins)
{
    ASSERT_TRUE(OpenClipboard(w));
    EmptyClipboard();
    // The offer falls between emptying and setting, and the query after it makes USER notice it.
    // The later SetClipboardData must still win, so width 2 is expected and not 5.
    HeadlessOtherProgramCopiesImage({5, 1, {0, 0, 0, 0, 0}});
    IsClipboardFormatAvailable(CF_BITMAP);
    SetClipboardData(CF_BITMAP, (HANDLE)TwoByTwo());
    CloseClipboard();
    EXPECT_EQ(OfferedWidth(w), 2);
    HostImage onHost;
    // The host is asked as well, since the window API alone could show our bitmap while the host
    // still held the other one.
    ASSERT_TRUE(HeadlessFetchImage(&onHost, 100));
    EXPECT_EQ(onHost.width, 2);
}
