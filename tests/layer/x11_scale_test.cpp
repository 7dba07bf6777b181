// The X11 host under MORVANE_SCALE=2 on a private Xvfb (no window manager): the program's
// screen is half the size, each presented pixel shows as a 2 x 2 block (drawn by the server
// through RENDER, or widened by the host where RENDER is off, by either of its paths, at 24
// and 16 bits), the screen reads back the program's pixels, clicks on every screen pixel
// of a block come as its point, also for a window moved between blocks by another program,
// warps and queries agree, and cursors are scaled. Skipped where Xvfb is missing.
#include "tests/layer/x11_tools.h"

namespace {

HostFramebuffer Pattern(int w, int h)
{
    HostFramebuffer fb{w, h, std::vector<HostPixel>((size_t)w * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fb.pixels[(size_t)y * w + x] =
                (HostPixel)((x * 7 & 0xff) << 16 | (y * 5 & 0xff) << 8 | ((x ^ y) * 3 & 0xff));
    return fb;
}

class X11Scaled : public X11Fixture {
protected:
    void StartScaled(int depth, std::vector<std::string> options = {}) { StartOn(depth, options, 2); }
    // The screen as another program sees it.
    std::vector<HostPixel> Screen(const HostRect& area)
    {
        std::vector<HostPixel> pixels;
        EXPECT_TRUE(X11InspectScreen(server.display.c_str(), area, &pixels));
        return pixels;
    }
    // Expects the screen area at (left, top) to show fb with each pixel as a 2 x 2 block.
    void ExpectBlocks(const HostFramebuffer& fb, int left, int top, bool reduce)
    {
        std::vector<HostPixel> shown = Screen({left, top, left + 2 * fb.width, top + 2 * fb.height});
        ASSERT_EQ(shown.size(), (size_t)4 * fb.width * fb.height);
        for (int y = 0; y < 2 * fb.height; ++y)
            for (int x = 0; x < 2 * fb.width; ++x) {
                HostPixel want = fb.pixels[(size_t)(y / 2) * fb.width + x / 2];
                ASSERT_EQ(shown[(size_t)y * 2 * fb.width + x], reduce ? Reduce565(want) : want)
                    << "screen pixel " << x << "," << y << " of the window";
            }
    }
    std::vector<HostEvent> Presses(int ms)
    {
        std::vector<HostEvent> downs;
        for (const HostEvent& e : Drain(ms))
            if (e.type == HostEventType::ButtonDown) downs.push_back(e);
        return downs;
    }
};

TEST_F(X11Scaled, TheProgramSeesAScreenOfHalfTheSize)
{
    StartScaled(24);
    int w = 0, h = 0;
    host->GetScreenSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
}

struct ScaledCase {
    int depth;
    std::vector<std::string> options;
    int width, height;  // widened by the host, a first present goes by XPutImage, a tall one in bands
};

class X11ScaledPresent : public X11Scaled, public ::testing::WithParamInterface<ScaledCase> {};

TEST_P(X11ScaledPresent, EachPixelShowsAsABlockAndReadsBack)
{
    const ScaledCase& c = GetParam();
    StartScaled(c.depth, c.options);
    HostFramebuffer fb = Pattern(c.width, c.height);
    ShowPopup(fb, 21, 13);
    ExpectBlocks(fb, 42, 26, c.depth == 16);
    // A small damaged area over a changed framebuffer.
    for (int y = 5; y < 9; ++y)
        for (int x = 3; x < 10; ++x) fb.pixels[(size_t)y * fb.width + x] = 0xffffff;
    HostRect damaged{3, 5, 10, 9};
    host->Present(surface, &damaged, 1);
    ExpectBlocks(fb, 42, 26, c.depth == 16);
    // The whole frame again, changed: through shared memory where the server has it.
    for (HostPixel& p : fb.pixels) p ^= 0x00ff00;
    HostRect all{0, 0, fb.width, fb.height};
    host->Present(surface, &all, 1);
    ExpectBlocks(fb, 42, 26, c.depth == 16);
    // The program reads its own pixels back at its own coordinates.
    std::vector<HostPixel> back((size_t)fb.width * fb.height);
    ASSERT_TRUE(host->ReadScreen({21, 13, 21 + fb.width, 13 + fb.height}, back.data()));
    std::vector<HostPixel> expected = fb.pixels;
    if (c.depth == 16)
        for (HostPixel& p : expected) p = Reduce565(p);
    EXPECT_EQ(back, expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, X11ScaledPresent,
    ::testing::Values(ScaledCase{24, {}, 40, 30}, ScaledCase{24, {}, 150, 120},
        ScaledCase{24, {"-extension", "MIT-SHM"}, 150, 120}, ScaledCase{16, {}, 150, 120},
        ScaledCase{24, {}, 280, 200},
        // Without RENDER the host widens the blocks itself: in bands by XPutImage, then in
        // shared memory, or without it in bands throughout.
        ScaledCase{24, {"-extension", "RENDER"}, 280, 200}, ScaledCase{16, {"-extension", "RENDER"}, 150, 120},
        ScaledCase{24, {"-extension", "RENDER", "-extension", "MIT-SHM"}, 150, 120}));

TEST_F(X11Scaled, ExposureRepaintsWholeBlocks)
{
    StartScaled(24);
    HostFramebuffer below = Pattern(60, 50), above{15, 15, std::vector<HostPixel>(15 * 15, 0x0000aa)};
    ShowPopup(below, 10, 10);
    HostSurface top = ShowPopup(above, 17, 19);  // covers screen pixels 34 .. 63, 38 .. 67
    host->DestroySurface(top);                   // only the server's Expose repaints what it uncovers
    PumpFor(200);
    ExpectBlocks(below, 20, 20, false);
}

TEST_F(X11Scaled, ClicksOnEveryScreenPixelOfABlockComeAsItsPoint)
{
    StartScaled(24);
    HostFramebuffer fb = Pattern(100, 100);
    ShowPopup(fb, 50, 60);
    ASSERT_TRUE(RunTool({"xdotool", "mousemove", "140", "160", "click", "1", "mousemove", "141", "161", "click", "1",
                            "mousemove", "142", "161", "click", "3"},
        "/dev/null", /*pump=*/false));
    std::vector<HostEvent> downs = Presses(300);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].x, 70);
    EXPECT_EQ(downs[0].y, 80);
    EXPECT_EQ(downs[1].x, 70);
    EXPECT_EQ(downs[1].y, 80);
    EXPECT_EQ(downs[2].x, 71);
    EXPECT_EQ(downs[2].y, 80);
    EXPECT_EQ(downs[2].button, HostRight);
}

TEST_F(X11Scaled, AWindowMovedBetweenBlocksKeepsItsPixelsUnderThePointer)
{
    StartScaled(24);
    HostFramebuffer fb = Pattern(60, 40);
    HostSurface main = ShowMain(fb, "Morvane between blocks");
    PumpFor(100);
    // Another program (a window manager would) puts the window at an odd screen position.
    ASSERT_TRUE(RunTool(
        {"xdotool", "search", "--sync", "--name", "Morvane between blocks", "windowmove", "--sync", "41", "31"}));
    HostEvent moved;
    ASSERT_TRUE(WaitFor(HostEventType::Configured, &moved));
    EXPECT_EQ(moved.surface, main);
    EXPECT_EQ(moved.rect.left, 21);  // the first block that starts inside the window
    EXPECT_EQ(moved.rect.top, 16);
    EXPECT_EQ(moved.rect.right - moved.rect.left, 60);
    // Framebuffer pixel 0 shows at screen pixels 41 and 42, pixel 1 at 43 and 44.
    ASSERT_TRUE(RunTool({"xdotool", "mousemove", "41", "31", "click", "1", "mousemove", "42", "32", "click", "1",
                            "mousemove", "43", "33", "click", "1"},
        "/dev/null", /*pump=*/false));
    std::vector<HostEvent> downs = Presses(300);
    ASSERT_EQ(downs.size(), 3u);
    EXPECT_EQ(downs[0].x, 21);
    EXPECT_EQ(downs[0].y, 16);
    EXPECT_EQ(downs[1].x, 21);
    EXPECT_EQ(downs[1].y, 16);
    EXPECT_EQ(downs[2].x, 22);
    EXPECT_EQ(downs[2].y, 17);
    // Reading the window's program pixels reads its framebuffer's.
    std::vector<HostPixel> back(60 * 40);
    ASSERT_TRUE(host->ReadScreen({21, 16, 81, 56}, back.data()));
    EXPECT_EQ(back, fb.pixels);
    // The pointer's position and a warp agree with the events.
    int x = 0, y = 0;
    host->GetPointer(&x, &y);
    EXPECT_EQ(x, 22);
    EXPECT_EQ(y, 17);
    host->WarpPointer(30, 20);
    host->GetPointer(&x, &y);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 20);
}

TEST_F(X11Scaled, WarpsGoToTheFirstPixelOfTheBlock)
{
    StartScaled(24);
    host->WarpPointer(123, 100);
    int x = 0, y = 0;
    host->GetPointer(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 100);
    std::string out = TempPath("location");
    ASSERT_TRUE(RunTool({"xdotool", "getmouselocation"}, out));
    std::vector<uint8_t> text = ReadFile(out);
    EXPECT_NE(std::string(text.begin(), text.end()).find("x:246 y:200 "), std::string::npos)
        << std::string(text.begin(), text.end());
    std::remove(out.c_str());
}

TEST_F(X11Scaled, CursorsAreScaledWithTheirHotSpot)
{
    StartScaled(24);
    HostFramebuffer fb = Pattern(100, 100);
    ShowPopup(fb, 0, 0);
    host->WarpPointer(50, 50);
    PumpFor(50);
    HostCursor box;
    box.hotX = 5;
    box.hotY = 7;
    box.andMask.assign(32 * 32, 1);
    box.xorMask.assign(32 * 32, 0);
    box.andMask[0] = 0;                        // black
    box.andMask[31] = 0, box.xorMask[31] = 1;  // white
    host->SetCursorImage(&box);
    X11CursorShot shot;
    ASSERT_TRUE(X11InspectCursor(server.display.c_str(), &shot));
    ASSERT_EQ(shot.width, 64);
    ASSERT_EQ(shot.height, 64);
    EXPECT_EQ(shot.hotX, 10);
    EXPECT_EQ(shot.hotY, 14);
    auto at = [&](int x, int y) { return shot.argb[(size_t)y * 64 + x]; };
    for (int k : {0, 1}) {
        EXPECT_EQ(at(k, k), 0xff000000u);
        EXPECT_EQ(at(62 + k, k), 0xffffffffu);
    }
    EXPECT_EQ(at(2, 0) >> 24, 0u);
    EXPECT_EQ(at(61, 1) >> 24, 0u);
}

}  // namespace
