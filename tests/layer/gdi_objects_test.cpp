// GDI objects: stock objects, selection, deletion of selected objects, dead handles, GetObject.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

namespace {

// Rows with kind 0 are read back through LOGBRUSH, so style means a BS_ value there; the others go
// through LOGPEN and hold a PS_ value. Fonts have a loop of their own in the test.
struct StockCase {
    int object;
    int kind;  // 0 brush, 1 pen, 2 font
    COLORREF color;
    UINT style;
};

TEST(GdiObjects, StockObjectsDescribeThemselves)
{
    // clang-format off
    const StockCase cases[] = {
        {WHITE_BRUSH, 0, 0xFFFFFF, BS_SOLID}, {LTGRAY_BRUSH, 0, 0xC0C0C0, BS_SOLID},
        {GRAY_BRUSH, 0, 0x808080, BS_SOLID},  {DKGRAY_BRUSH, 0, 0x404040, BS_SOLID},
        {BLACK_BRUSH, 0, 0x000000, BS_SOLID}, {NULL_BRUSH, 0, 0, BS_NULL},
        {WHITE_PEN, 1, 0xFFFFFF, PS_SOLID},   {BLACK_PEN, 1, 0, PS_SOLID},
        {NULL_PEN, 1, 0, PS_NULL},
    };
    // clang-format on
    for (const StockCase& c : cases) {
        // A null handle ends the test at the ASSERT, because the GetObject checks below would have
        // nothing to describe.
        HGDIOBJ h = GetStockObject(c.object);
        ASSERT_NE(h, nullptr) << c.object;
        EXPECT_EQ(h, GetStockObject(c.object)) << "the same handle every time";
        if (c.kind == 0) {
            LOGBRUSH lb{};
            EXPECT_EQ(GetObject(h, sizeof lb, &lb), (int)sizeof lb);
            EXPECT_EQ(lb.lbStyle, c.style) << c.object;
            EXPECT_EQ(lb.lbColor, c.color) << c.object;
        } else {
            LOGPEN lp{};
            EXPECT_EQ(GetObject(h, sizeof lp, &lp), (int)sizeof lp);
            EXPECT_EQ(lp.lopnStyle, c.style) << c.object;
            EXPECT_EQ(lp.lopnColor, c.color) << c.object;
        }
    }
    for (int font :
        {SYSTEM_FONT, SYSTEM_FIXED_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, OEM_FIXED_FONT, DEVICE_DEFAULT_FONT}) {
        LOGFONT lf{};
        EXPECT_EQ(GetObject(GetStockObject(font), sizeof lf, &lf), (int)sizeof lf) << font;
    }
    // These indices name no stock object, and a negative one must not reach in front of the table
    // either. All three give null.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(17), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    // Deleting a stock object reports success but changes nothing. The zero size and null buffer
    // make GetObject a pure existence check: any nonzero answer means the handle is still alive.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_NE(GetObject(GetStockObject(WHITE_BRUSH), 0, nullptr), 0) << "a stock object survives DeleteObject";
}

// A new memory context starts with the stock black pen and white brush, and SelectObject hands
// back whatever object of the same kind it replaces.
TEST(GdiObjects, SelectReturnsThePreviousObject)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN red = CreatePen(PS_SOLID, 3, RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, blue), GetStockObject(WHITE_BRUSH));
    // The record behind the handle shows the attributes that drawing uses, so this checks that
    // selection reached the context and not only that the right handle came back.
    DeviceContext* rec = DcFromHandle(dc);
    EXPECT_EQ(rec->pen.width, 3);
    EXPECT_EQ(rec->pen.color, RGB(255, 0, 0));
    EXPECT_EQ(rec->brush.color, RGB(0, 0, 255));
    // Both stock objects go back first, so the deletions below act on unselected objects. Deleting
    // while selected is the deferred case of the next test.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), (HGDIOBJ)red);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), (HGDIOBJ)blue);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_TRUE(DeleteObject(blue));
    EXPECT_TRUE(DeleteDC(dc));
}

TEST(GdiObjects, DeletingASelectedObjectIsDeferredAndItsHandleDies)
{
    // The count is compared again while the context is still open, so the test also relies on an
    // open context adding nothing to it.
    int before = GdiLiveObjectCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    SelectObject(dc, brush);
    EXPECT_TRUE(DeleteObject(brush));
    LOGBRUSH lb;
    EXPECT_EQ(GetObject(brush, sizeof lb, &lb), 0) << "the handle is dead at once";
    EXPECT_EQ(DcFromHandle(dc)->brush.color, RGB(1, 2, 3)) << "the context still paints with it";
    // This selection drops the last use of the deleted brush. Its handle died earlier, but the
    // object itself had to last until here.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GdiLiveObjectCount(), before) << "freed at its deselection";
    DeleteDC(dc);
}

// Each call reports a dead handle through its own failure value: FALSE, null, 0 or CLR_INVALID.
TEST(GdiObjects, DeadHandlesAreRefused)
{
    HPEN pen = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(pen);
    EXPECT_FALSE(DeleteObject(pen));
    // The context is alive at this point, so the null from SelectObject can only come from the
    // dead pen.
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    DeleteDC(dc);
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    // This value came from CreatePen, so looking it up as a context must fail even though the
    // stock pen passed with it is valid.
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(pen), GetStockObject(BLACK_PEN)), nullptr)
        << "an object is no context";
}

// CreatePen accepts some requests it does not keep literally: width 0 becomes 1, and a dashed pen
// 5 wide becomes a solid one of the same width. Styles 7 and -1 give no pen at all.
TEST(GdiObjects, PenStylesAndWidths)
{
    struct Case {
        int style, width;
        bool made;
        // What the context holds after selection, which can differ from the request. Rows with
        // made false stop before these are read.
        int realWidth, realStyle;
        // clang-format off
    } cases[] = {
        {PS_SOLID, 0, true, 1, PS_SOLID},     {PS_SOLID, 7, true, 7, PS_SOLID},
        {PS_DASH, 5, true, 5, PS_SOLID},      {PS_DOT, 1, true, 1, PS_DOT},
        {PS_NULL, 1, true, 1, PS_NULL},       {PS_INSIDEFRAME, 3, true, 3, PS_INSIDEFRAME},
        {7, 1, false, 0, 0},                  {-1, 1, false, 0, 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        HPEN pen = CreatePen(c.style, c.width, RGB(9, 8, 7));
        EXPECT_EQ(pen != nullptr, c.made) << c.style;
        if (!pen) continue;
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, pen);
        EXPECT_EQ(DcFromHandle(dc)->pen.width, c.realWidth) << c.style;
        EXPECT_EQ(DcFromHandle(dc)->pen.style, c.realStyle);
        // The context goes first, so the pen is no longer selected when it is deleted.
        DeleteDC(dc);
        DeleteObject(pen);
    }
}

// A bitmap belongs to at most one context: b is refused while a holds it and succeeds once a has
// taken its first bitmap back.
TEST(GdiObjects, BitmapsLiveInOneContextAtATime)
{
    HBITMAP bm = CreateBitmap(8, 8, 1, 1, nullptr);
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    // Kept because selecting it again is what releases bm from a.
    HGDIOBJ first = SelectObject(a, bm);
    EXPECT_NE(first, nullptr) << "the stock 1 x 1 bitmap comes back";
    BITMAP info{};
    GetObject(first, sizeof info, &info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(SelectObject(b, bm), nullptr) << "already selected elsewhere";
    SelectObject(a, first);
    EXPECT_NE(SelectObject(b, bm), nullptr) << "free again";
    // b still holds bm here, so deleting b is what lets go of it before DeleteObject.
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(bm));
}

// The new bitmap takes its depth from the surface of the context passed in. The screen gives 24
// bits, a memory context gives the depth of its selected bitmap, and a null context counts as the
// screen.
TEST(GdiObjects, CompatibleBitmapsFollowTheContext)
{
    HeadlessStart();
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    HDC fresh = CreateCompatibleDC(nullptr);
    HDC colour = CreateCompatibleDC(nullptr);
    HBITMAP c = CreateCompatibleBitmap(screen, 4, 4);
    SelectObject(colour, c);
    // The fresh context still holds its 1-bit default bitmap, hence 1 bit in its row, while colour
    // holds c and gives 24. A zero width is no failure: it yields a 1 x 1 monochrome bitmap.
    struct Case {
        HDC dc;
        int w, h;
        int bits, width;
    } cases[] = {
        {screen, 10, 5, 24, 10},
        {fresh, 10, 5, 1, 10},
        {colour, 3, 3, 24, 3},
        {nullptr, 2, 2, 24, 2},
        {screen, 0, 5, 1, 1},
    };
    for (const Case& k : cases) {
        HBITMAP bm = CreateCompatibleBitmap(k.dc, k.w, k.h);
        ASSERT_NE(bm, nullptr);
        BITMAP info{};
        EXPECT_EQ(GetObject(bm, sizeof info, &info), (int)sizeof info);
        EXPECT_EQ(info.bmBitsPixel, k.bits) << k.w;
        EXPECT_EQ(info.bmWidth, k.width);
        EXPECT_EQ(info.bmPlanes, 1);
        DeleteObject(bm);
    }
    // Unlike zero, a negative size is refused.
    EXPECT_EQ(CreateCompatibleBitmap(screen, -1, 4), nullptr);
    EXPECT_EQ(CreateDC("PRINTER", nullptr, nullptr, nullptr), nullptr);
    EXPECT_NE(CreateDC("display", nullptr, nullptr, nullptr), nullptr) << "the driver name ignores case";
    DeleteDC(colour);
    DeleteObject(c);
    DeleteDC(fresh);
    DeleteDC(screen);
}

TEST(GdiObjects, SaveAndRestoreKeepAttributesAndObjects)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_DOT, 1, RGB(1, 1, 1));
    SetROP2(dc, R2_NOTXORPEN);
    SetTextColor(dc, RGB(10, 20, 30));
    // The returned level is the depth of the save stack, so the first save gives 1. It captures
    // R2_NOTXORPEN, the text colour and the initial pen, all of which are changed below.
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SelectObject(dc, pen);
    SetROP2(dc, R2_COPYPEN);
    SetTextColor(dc, 0);
    DeleteObject(pen);  // still selected: deferred
    // -1 means the most recent save. Restoring also deselects the deleted dotted pen and removes
    // the level, which is why asking for level 1 afterwards fails.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetROP2(dc), R2_NOTXORPEN);
    EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
    EXPECT_EQ(DcFromHandle(dc)->pen.style, PS_SOLID);
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
    DeleteDC(dc);
}

TEST(GdiObjects, NoLeaksFromContextsAndObjects)
{
    int objects = GdiLiveObjectCount(), dcs = GdiLiveDcCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 24, nullptr);
    HFONT font = CreateFont(10, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Helv");
    SelectObject(dc, bm);
    SelectObject(dc, font);
    // From here the bitmap and font are held by both the current state and a saved one. No
    // RestoreDC follows, so DeleteDC has to let go of both before the counts can return to their
    // start.
    SaveDC(dc);
    DeleteObject(bm);
    DeleteObject(font);
    DeleteDC(dc);
    EXPECT_EQ(GdiLiveObjectCount(), objects);
    EXPECT_EQ(GdiLiveDcCount(), dcs);
}

}  // namespace
