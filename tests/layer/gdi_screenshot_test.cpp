// Screenshots: what GDI draws on a framebuffer comes back pixel for pixel from its PNG, and
// files that cannot be written or read are reported.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

TEST(GdiScreenshot, AFramebufferRoundTripsThroughPng)
{
    HostFramebuffer fb{33, 17, std::vector<HostPixel>(33 * 17, 0)};
    HDC dc = GdiCreateFramebufferDC(&fb, {0, 0}, nullptr, 0);
    RECT r = {1, 1, 20, 10};
    HBRUSH brush = CreateSolidBrush(RGB(12, 200, 99));
    FillRect(dc, &r, brush);
    SetTextColor(dc, RGB(250, 1, 2));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 2, 2, "Ab", 2);
    DeleteObject(brush);
    DeleteDC(dc);
    std::string path = testing::TempDir() + "/gdi_shot.png";
    ASSERT_TRUE(WritePng(path, fb));
    HostImage back;
    ASSERT_TRUE(ReadPng(path, &back));
    EXPECT_EQ(back.width, 33);
    EXPECT_EQ(back.height, 17);
    EXPECT_EQ(back.pixels, fb.pixels);
    std::remove(path.c_str());
}

TEST(GdiScreenshot, FilesThatCannotBeWrittenOrReadAreReported)
{
    HostFramebuffer fb{2, 2, std::vector<HostPixel>(4, 0)};
    EXPECT_FALSE(WritePng("/nonexistent/dir/shot.png", fb));
    HostFramebuffer short_{4, 4, std::vector<HostPixel>(3, 0)};
    EXPECT_FALSE(WritePng(testing::TempDir() + "/short.png", short_)) << "pixels that do not fill the size";
    HostFramebuffer empty{0, 0, {}};
    EXPECT_FALSE(WritePng(testing::TempDir() + "/empty.png", empty));
    std::string path = testing::TempDir() + "/not_a_png.png";
    std::ofstream(path) << "plain text, not a picture";
    HostImage image;
    EXPECT_FALSE(ReadPng(path, &image));
    EXPECT_FALSE(ReadPng("/nonexistent/shot.png", &image));
    std::remove(path.c_str());
}

}  // namespace
