// The headless host's screen: reads within and beyond its edges, and PNG screenshots.
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(HeadlessScreen, ReadsDesktopAndReportsPixelsBeyondTheEdge)
{
    HeadlessOptions options;
    options.screenWidth = 64;
    options.screenHeight = 48;
    const HostDriver* host = HeadlessStart(options);

    HostPixel inside[4];
    EXPECT_TRUE(host->ReadScreen({10, 20, 12, 22}, inside));
    EXPECT_EQ(inside[3], HeadlessDesktopPixel(11, 21));

    HostPixel edge[4];
    EXPECT_FALSE(host->ReadScreen({63, 47, 65, 49}, edge));
    EXPECT_EQ(edge[0], HeadlessDesktopPixel(63, 47));
    EXPECT_EQ(edge[1], 0u);
    EXPECT_EQ(edge[3], 0u);
}

TEST(HeadlessScreen, ShownSurfaceCoversTheDesktopAndScreenshotRoundTrips)
{
    HeadlessOptions options;
    options.screenWidth = 40;
    options.screenHeight = 30;
    const HostDriver* host = HeadlessStart(options);
    HostSurfaceDesc desc;
    desc.outer = {5, 6, 15, 16};
    HostSurface s = host->CreateSurface(desc);
    HostFramebuffer fb{10, 10, std::vector<HostPixel>(100, 0x123456)};
    host->AttachFramebuffer(s, &fb);
    host->SetShowState(s, HostShowState::Normal);

    HostImage shot = HeadlessScreenshot();
    EXPECT_EQ(shot.pixels[6 * 40 + 5], 0x123456u);
    EXPECT_EQ(shot.pixels[16 * 40 + 5], HeadlessDesktopPixel(5, 16));

    std::string path = testing::TempDir() + "/shot.png";
    ASSERT_TRUE(WritePng(path, shot));
    HostImage back;
    ASSERT_TRUE(ReadPng(path, &back));
    EXPECT_EQ(back.width, 40);
    EXPECT_EQ(back.pixels, shot.pixels);
    std::remove(path.c_str());
}
