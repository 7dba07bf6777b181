// The X11 host on a private Xvfb (no window manager): presenting and reading the screen back
// at 24 and 16 bits, with and without shared memory, reading beyond the screen's edges,
// input made by xdotool, the pointer grab, cursors as the server shows them, and refusing
// displays it cannot use. Skipped where Xvfb is missing.
#include "tests/layer/x11_tools.h"

namespace {

HostFramebuffer Pattern(int w, int h)
{
    HostFramebuffer fb{w, h, std::vector<HostPixel>((size_t)w * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            fb.pixels[(size_t)y * w + x] = (HostPixel)((x * 3 & 0xff) << 16 | (y * 5 & 0xff) << 8 | ((x + y) & 0xff));
    return fb;
}

HostFramebuffer Solid(int w, int h, HostPixel colour) { return {w, h, std::vector<HostPixel>((size_t)w * h, colour)}; }

// ---- presenting and reading back ----

struct DepthCase {
    int depth;
    std::vector<std::string> options;
    bool shm;
};

class X11Present : public X11Fixture, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(X11Present, PresentedAreasReadBackAsTheScreenShowsThem)
{
    const DepthCase& c = GetParam();
    StartOn(c.depth, c.options);
    EXPECT_EQ(X11UsesSharedMemory(), c.shm);
    HostFramebuffer fb = Pattern(300, 200);
    ShowPopup(fb, 20, 30);
    // A small damaged area (XPutImage) over a changed framebuffer, then a read of it all.
    for (int y = 50; y < 60; ++y)
        for (int x = 40; x < 70; ++x) fb.pixels[(size_t)y * 300 + x] = 0xffffff;
    HostRect damaged{40, 50, 70, 60};
    host->Present(surface, &damaged, 1);
    std::vector<HostPixel> back(300 * 200);
    ASSERT_TRUE(host->ReadScreen({20, 30, 320, 230}, back.data()));
    std::vector<HostPixel> expected = fb.pixels;
    if (c.depth == 16)  // what a 5-6-5 screen can show, widened back
        for (HostPixel& p : expected) p = Reduce565(p);
    EXPECT_EQ(back, expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, X11Present,
    ::testing::Values(
        DepthCase{24, {}, true}, DepthCase{24, {"-extension", "MIT-SHM"}, false}, DepthCase{16, {}, true}));

TEST_F(X11Fixture, TheLatestOfManyWholeFramesIsWhatShows)
{
    StartOn(24);
    HostFramebuffer fb = Solid(400, 350, 0);
    ShowPopup(fb, 0, 0);
    HostRect all{0, 0, 400, 350};
    for (HostPixel colour : {0x111111u, 0x222222u, 0x333333u, 0x444444u, 0x555555u}) {
        std::fill(fb.pixels.begin(), fb.pixels.end(), colour);
        host->Present(surface, &all, 1);
    }
    fb.pixels[0] = 0xabcdef;  // and a one-pixel change after them, by the other path
    HostRect first{0, 0, 1, 1};
    host->Present(surface, &first, 1);
    std::vector<HostPixel> back(400 * 350);
    ASSERT_TRUE(host->ReadScreen(all, back.data()));
    EXPECT_EQ(back, fb.pixels);
}

// The shared-memory segments the process has attached, as Linux lists its mappings.
int SharedSegments()
{
    std::ifstream maps("/proc/self/maps");
    int count = 0;
    for (std::string line; std::getline(maps, line);) count += line.find("/SYSV") != std::string::npos;
    return count;
}

// A window shown once and left alone costs one copy of its pixels: its first present and its
// exposures go by XPutImage; the next large present makes the shared image.
TEST_F(X11Fixture, TheFirstPresentAndExposuresMakeNoSharedImage)
{
    StartOn(24);
    int before = SharedSegments();
    HostFramebuffer fb = Pattern(400, 350), cover = Solid(100, 100, 0x0000aa);
    ShowPopup(fb, 0, 0);
    host->DestroySurface(ShowPopup(cover, 50, 50));  // an exposure of the first window
    PumpFor(200);
    EXPECT_EQ(SharedSegments(), before);
    std::vector<HostPixel> back(400 * 350);
    ASSERT_TRUE(host->ReadScreen({0, 0, 400, 350}, back.data()));
    EXPECT_EQ(back, fb.pixels);
    int afterRead = SharedSegments();  // reading the screen has an image of its own
    std::fill(fb.pixels.begin(), fb.pixels.end(), 0x445566);
    HostRect all{0, 0, 400, 350};
    host->Present(surface, &all, 1);
    EXPECT_EQ(SharedSegments(), afterRead + 1);
    ASSERT_TRUE(host->ReadScreen({0, 0, 400, 350}, back.data()));
    EXPECT_EQ(back, fb.pixels);
}

TEST_F(X11Fixture, OneSmallSampleIsReadWithItsOwnRows)
{
    StartOn(24);
    HostFramebuffer fb = Pattern(300, 200);
    ShowPopup(fb, 20, 30);
    std::vector<HostPixel> back(32 * 32);
    ASSERT_TRUE(host->ReadScreen({100, 100, 132, 132}, back.data()));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(back[y * 32 + x], fb.pixels[(70 + y) * 300 + 80 + x]) << x << "," << y;
}

TEST_F(X11Fixture, PixelsBeyondTheScreenAreUnreadableAndZero)
{
    StartOn(24);
    HostFramebuffer corner = Solid(40, 40, 0x123456), far = Solid(40, 40, 0x654321);
    ShowPopup(corner, 0, 0);
    ShowPopup(far, 600, 440);
    std::vector<HostPixel> back(32 * 32, 0xdeadbeef);
    EXPECT_FALSE(host->ReadScreen({-16, -16, 16, 16}, back.data()));
    EXPECT_EQ(back[0], 0u);
    EXPECT_EQ(back[15 * 32 + 31], 0u);         // row above the screen
    EXPECT_EQ(back[16 * 32 + 15], 0u);         // column left of it
    EXPECT_EQ(back[16 * 32 + 16], 0x123456u);  // screen pixel (0, 0)
    EXPECT_EQ(back[31 * 32 + 31], 0x123456u);
    EXPECT_FALSE(host->ReadScreen({624, 464, 656, 496}, back.data()));
    EXPECT_EQ(back[15 * 32 + 15], 0x654321u);  // screen pixel (639, 479)
    EXPECT_EQ(back[15 * 32 + 16], 0u);
    EXPECT_FALSE(host->ReadScreen({700, 500, 732, 532}, back.data()));  // wholly outside
    EXPECT_EQ(back[0], 0u);
}

TEST_F(X11Fixture, ExposureRepaintsFromTheFramebuffer)
{
    StartOn(24);
    HostFramebuffer below = Solid(100, 100, 0x00aa00), above = Solid(50, 50, 0x0000aa);
    ShowPopup(below, 10, 10);
    HostSurface top = ShowPopup(above, 20, 20);
    host->DestroySurface(top);  // uncovers the first one: only the server's Expose repaints it
    PumpFor(200);
    HostPixel p = 0;
    ASSERT_TRUE(host->ReadScreen({30, 30, 31, 31}, &p));
    EXPECT_EQ(p, 0x00aa00u);
}

// ---- displays we cannot use ----

TEST(X11Start, EightBitScreenIsRefusedWithAClearMessage)
{
    XvfbServer server;
    if (!server.Start(320, 240, 8)) GTEST_SKIP() << "Xvfb cannot start here";
    std::string error;
    EXPECT_EQ(X11Start(server.display.c_str(), &error), nullptr);
    EXPECT_NE(error.find("needs a TrueColor display of 15 bits or more"), std::string::npos) << error;
    EXPECT_NE(error.find("8-bit PseudoColor"), std::string::npos) << error;
}

TEST(X11Start, MissingDisplayIsRefusedWithAClearMessage)
{
    std::string error;
    EXPECT_EQ(X11Start(":987654", &error), nullptr);
    EXPECT_NE(error.find("cannot open the X display \":987654\""), std::string::npos) << error;
}

TEST(X11Start, NoDisplayNamedIsRefusedWithAClearMessage)
{
    const char* saved = std::getenv("DISPLAY");
    std::string keep = saved ? saved : "";
    unsetenv("DISPLAY");
    std::string error;
    EXPECT_EQ(X11Start(nullptr, &error), nullptr);
    EXPECT_EQ(error, "Morvane needs an X display, and DISPLAY names none.");
    if (saved) setenv("DISPLAY", keep.c_str(), 1);
}

TEST(X11Start, LostConnectionEndsTheProgramWithAMessage)
{
    XvfbServer server;
    if (!server.Start(320, 240, 24)) GTEST_SKIP() << "Xvfb cannot start here";
    pid_t serverPid = server.pid;
    EXPECT_EXIT(
        {
            std::string error;
            const HostDriver* host = X11Start(server.display.c_str(), &error);
            if (!host) _exit(3);
            kill(serverPid, SIGKILL);
            HostEvent e;
            for (int i = 0; i < 100; ++i) host->NextEvent(&e, 100);
            _exit(4);  // never reached when the loss is noticed
        },
        ::testing::ExitedWithCode(1), "connection to the X display \":[0-9]+\" was lost");
}

// ---- input ----

TEST_F(X11Fixture, ClicksComeInScreenCoordinatesWithTheTimeTheyWereMade)
{
    StartOn(24);
    HostFramebuffer fb = Solid(200, 200, 0x808080);
    ShowPopup(fb, 50, 60);
    // Nothing is read while the tool runs: the events wait, as for a program that stalls.
    ASSERT_TRUE(RunTool({"xdotool", "mousemove", "100", "110", "click", "1", "mousemove", "150", "160", "click", "3",
                            "sleep", "0.6", "click", "3"},
        "/dev/null", /*pump=*/false));
    std::vector<HostEvent> downs, ups;
    for (const HostEvent& e : Drain(300)) {
        if (e.type == HostEventType::ButtonDown) downs.push_back(e);
        if (e.type == HostEventType::ButtonUp) ups.push_back(e);
    }
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 3u);
    EXPECT_EQ(downs[0].x, 100);
    EXPECT_EQ(downs[0].y, 110);
    EXPECT_EQ(downs[0].surface, surface);
    EXPECT_EQ(downs[1].button, HostRight);
    EXPECT_EQ(downs[1].buttons, 4u);  // the pressed button already counts as held
    EXPECT_EQ(ups[1].buttons, 0u);    // and the released one no longer
    EXPECT_EQ(ups[2].x, 150);
    // The pause lies between the presses' times, though both were read at once.
    EXPECT_GE((int32_t)(downs[2].time - downs[1].time), 600);
    EXPECT_GE((int32_t)(host->TickCount() - downs[2].time), 0);  // never later than now
}

TEST_F(X11Fixture, MovesCoalesceButPressesKeepTheirPositions)
{
    StartOn(24);
    HostFramebuffer fb = Solid(300, 300, 0x808080);
    ShowPopup(fb, 0, 0);
    ASSERT_TRUE(RunTool({"xdotool", "mousemove", "10", "10", "mousemove", "20", "20", "mousemove", "30", "30",
                            "mousedown", "1", "mousemove", "40", "40", "mousemove", "50", "50", "mouseup", "1"},
        "/dev/null", /*pump=*/false));
    int x = 0, y = 0;
    host->GetPointer(&x, &y);  // a round trip: every event the tool caused is in by its answer
    std::vector<HostEvent> events = Drain(0);
    std::vector<std::string> seen;
    for (const HostEvent& e : events)
        if (e.type == HostEventType::MouseMove || e.type == HostEventType::ButtonDown ||
            e.type == HostEventType::ButtonUp)
            seen.push_back((e.type == HostEventType::MouseMove       ? "move "
                               : e.type == HostEventType::ButtonDown ? "down "
                                                                     : "up ") +
                           std::to_string(e.x));
    EXPECT_EQ(seen, (std::vector<std::string>{"move 30", "down 30", "move 50", "up 50"}));
}

TEST_F(X11Fixture, KeysBecomeVirtualKeysAndCharacters)
{
    StartOn(24);
    HostFramebuffer fb = Solid(100, 100, 0x808080);
    ShowMain(fb, "Morvane keys");
    ASSERT_TRUE(RunTool({"xdotool", "search", "--sync", "--name", "Morvane keys", "windowfocus", "--sync", "key",
        "shift+a", "b", "Delete", "Insert", "BackSpace", "Left", "Return", "Escape", "F10", "ctrl+c", "alt+x", "5"}));
    std::vector<std::pair<unsigned, unsigned>> downs;  // vk, ch
    std::vector<unsigned> mods;
    for (const HostEvent& e : Drain(300))
        if (e.type == HostEventType::KeyDown) downs.push_back({e.vk, e.ch}), mods.push_back(e.modifiers);
    const std::vector<std::pair<unsigned, unsigned>> expected = {{0x10, 0}, {'A', 'A'}, {'B', 'b'}, {0x2e, 0},
        {0x2d, 0}, {0x08, 8}, {0x25, 0}, {0x0d, 13}, {0x1b, 27}, {0x79, 0}, {0x11, 0}, {'C', 3}, {0x12, 0}, {'X', 'x'},
        {'5', '5'}};
    EXPECT_EQ(downs, expected);
    ASSERT_EQ(mods.size(), expected.size());
    EXPECT_EQ(mods[0], (unsigned)HostShift);
    EXPECT_EQ(mods[1], (unsigned)HostShift);
    EXPECT_EQ(mods[11], (unsigned)HostControl);
    EXPECT_EQ(mods[13], (unsigned)HostAlt);  // Alt found through the modifier mapping
    EXPECT_EQ(mods[14], 0u);
}

// The input method opens at the first key press, and composes from that very press: a dead
// key first of all, then its letter, types one character.
TEST_F(X11Fixture, ADeadKeyAsTheFirstKeyComposes)
{
    StartOn(24);
    if (!HaveProgram("setxkbmap")) GTEST_SKIP() << "setxkbmap is missing";
    HostFramebuffer fb = Solid(100, 100, 0x808080);
    ShowMain(fb, "Morvane dead key");
    ASSERT_TRUE(RunTool({"setxkbmap", "-layout", "de"}));
    Drain(200);
    // On a German keyboard the key left of 1 is a dead circumflex; the e is where US has it.
    ASSERT_TRUE(RunTool(
        {"xdotool", "search", "--sync", "--name", "Morvane dead key", "windowfocus", "--sync", "key", "49", "26"}));
    std::vector<unsigned> typed;
    for (const HostEvent& e : Drain(300))
        if (e.type == HostEventType::KeyDown && e.ch) typed.push_back(e.ch);
    EXPECT_EQ(typed, std::vector<unsigned>{0xea});
}

// The modifier map is read after the first picture, at the host's first wait; a key that
// comes before that wait is still read with it (AltGr here, on Mod5 of the server's map).
TEST_F(X11Fixture, AKeyBeforeTheFirstWaitHasItsModifiers)
{
    StartOn(24);
    HostFramebuffer fb = Solid(100, 100, 0x808080);
    ShowMain(fb, "Morvane early key");
    // Only looks, never waits (nor does the host while xdotool runs): the first look sends
    // the window's requests to the server.
    HostEvent e;
    while (host->NextEvent(&e, 0)) {}
    ASSERT_TRUE(RunTool({"xdotool", "search", "--sync", "--name", "Morvane early key", "windowfocus", "--sync", "key",
                            "ISO_Level3_Shift+x"},
        "/dev/null", false));
    std::vector<unsigned> mods;
    for (uint32_t end = host->TickCount() + 2000; mods.empty() && (int32_t)(end - host->TickCount()) > 0;)
        if (host->NextEvent(&e, 0) && e.type == HostEventType::KeyDown && e.vk == 'X') mods.push_back(e.modifiers);
    EXPECT_EQ(mods, std::vector<unsigned>{HostControl | HostAlt});
}

TEST_F(X11Fixture, AltMovedToAnotherModifierIsStillAlt)
{
    StartOn(24);
    if (!HaveProgram("xmodmap")) GTEST_SKIP() << "xmodmap is missing";
    HostFramebuffer fb = Solid(100, 100, 0x808080);
    ShowMain(fb, "Morvane mapping");
    // Alt leaves Mod1 for Mod3; the server announces it with MappingNotify.
    ASSERT_TRUE(RunTool({"xmodmap", "-e", "clear mod1", "-e", "clear mod3", "-e", "add mod3 = Alt_L"}));
    Drain(200);
    ASSERT_TRUE(
        RunTool({"xdotool", "search", "--sync", "--name", "Morvane mapping", "windowfocus", "--sync", "key", "alt+x"}));
    std::vector<unsigned> mods;
    for (const HostEvent& e : Drain(300))
        if (e.type == HostEventType::KeyDown && e.vk == 'X') mods.push_back(e.modifiers);
    EXPECT_EQ(mods, std::vector<unsigned>{HostAlt});
}

// ---- the pointer ----

// MessageBeep's bell: rung by the server, as a desktop's sound or visual bell sees it; the
// watch without a beep sees none.
const HostDriver* bellHost = nullptr;
TEST_F(X11Fixture, TheBeepRingsTheDisplaysBell)
{
    StartOn(24);
    bellHost = host;
    EXPECT_FALSE(X11InspectBell(
        server.display.c_str(), [] {}, 1));
    EXPECT_TRUE(X11InspectBell(
        server.display.c_str(), [] { bellHost->Beep(); }, 5));
}

TEST_F(X11Fixture, WarpAndQueryAgree)
{
    StartOn(24);
    host->WarpPointer(123, 234);
    int x = 0, y = 0;
    host->GetPointer(&x, &y);
    EXPECT_EQ(x, 123);
    EXPECT_EQ(y, 234);
}

TEST_F(X11Fixture, GrabFollowsThePointerOverOtherWindowsAndReadsTheirColours)
{
    StartOn(24);
    HostFramebuffer mine = Solid(100, 100, 0x808080), other = Solid(100, 100, 0x00ff00);
    HostSurface grabber = ShowPopup(mine, 0, 0);
    ShowPopup(other, 400, 300);
    host->WarpPointer(50, 50);
    Drain(50);
    ASSERT_TRUE(host->GrabPointer(grabber));
    host->WarpPointer(450, 350);
    HostEvent move;
    ASSERT_TRUE(WaitFor(HostEventType::MouseMove, &move));
    EXPECT_EQ(move.surface, grabber);
    EXPECT_EQ(move.x, 450);
    EXPECT_EQ(move.y, 350);
    std::vector<HostPixel> area(32 * 32);
    ASSERT_TRUE(host->ReadScreen({move.x - 16, move.y - 16, move.x + 16, move.y + 16}, area.data()));
    EXPECT_EQ(std::count(area.begin(), area.end(), 0x00ff00u), 32 * 32);
    host->UngrabPointer();
    Drain(50);
    host->WarpPointer(460, 360);
    PumpFor(100);
    EXPECT_FALSE(HasEvent(HostEventType::MouseMove, grabber));  // no longer ours
}

// ---- cursors ----

TEST_F(X11Fixture, CursorsShowAsTheServerDrawsThem)
{
    StartOn(24);
    HostFramebuffer fb = Solid(100, 100, 0x808080);
    ShowPopup(fb, 0, 0);
    host->WarpPointer(50, 50);
    PumpFor(50);
    X11CursorShot shot;
    ASSERT_TRUE(X11InspectCursor(server.display.c_str(), &shot));
    EXPECT_GT(std::count_if(shot.argb.begin(), shot.argb.end(), [](uint32_t p) { return p >> 24; }), 0)
        << "the arrow before any program cursor";

    HostCursor box;
    box.hotX = box.hotY = 16;
    box.andMask.assign(32 * 32, 1);
    box.xorMask.assign(32 * 32, 0);
    box.andMask[0] = 0;                        // black
    box.andMask[31] = 0, box.xorMask[31] = 1;  // white
    box.xorMask[16 * 32 + 16] = 1;             // invert: black with a white edge
    host->SetCursorImage(&box);
    ASSERT_TRUE(X11InspectCursor(server.display.c_str(), &shot));
    ASSERT_EQ(shot.width, 32);
    EXPECT_EQ(shot.hotX, 16);
    EXPECT_EQ(shot.hotY, 16);
    auto at = [&](int x, int y) { return shot.argb[y * 32 + x]; };
    EXPECT_EQ(at(0, 0), 0xff000000u);
    EXPECT_EQ(at(31, 0), 0xffffffffu);
    EXPECT_EQ(at(16, 16), 0xff000000u);
    EXPECT_EQ(at(15, 16), 0xffffffffu);
    EXPECT_EQ(at(10, 10) >> 24, 0u);

    host->SetCursorImage(nullptr);
    ASSERT_TRUE(X11InspectCursor(server.display.c_str(), &shot));
    EXPECT_EQ(std::count_if(shot.argb.begin(), shot.argb.end(), [](uint32_t p) { return p >> 24; }), 0)
        << "no program cursor: nothing visible";
}

}  // namespace
