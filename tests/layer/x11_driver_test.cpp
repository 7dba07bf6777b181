// The X11 host on a private Xvfb: presenting and reading the screen back at 24 and 16 bits,
// with and without shared memory, reading beyond the screen's edges, and refusing displays
// it cannot use.
#include "tests/layer/x11_xvfb.h"
#include "win/host/x11/x11.h"

#include <gtest/gtest.h>

namespace {

struct Quadrants {
    HostFramebuffer fb;
    explicit Quadrants(int w, int h) : fb{w, h, std::vector<HostPixel>((size_t)w * h)}
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) fb.pixels[(size_t)y * w + x] = (HostPixel)((x * 3 & 0xff) << 16 | (y * 5 & 0xff) << 8 | ((x + y) & 0xff));
    }
};

class X11Display : public ::testing::Test {
protected:
    void StartOn(int depth, std::vector<std::string> extra = {})
    {
        if (!server.Start(640, 480, depth, extra)) GTEST_SKIP() << "Xvfb cannot start here";
        std::string error;
        host = X11Start(server.display.c_str(), &error);
        ASSERT_NE(host, nullptr) << error;
    }
    void TearDown() override { X11Stop(); }

    // A popup (no window manager needed) at (left, top) showing fb.
    HostSurface ShowPopup(const HostFramebuffer& fb, int left, int top)
    {
        HostSurfaceDesc desc;
        desc.kind = HostSurfaceKind::Popup;
        desc.outer = {left, top, left + fb.width, top + fb.height};
        HostSurface s = host->CreateSurface(desc);
        host->AttachFramebuffer(s, &fb);
        host->SetShowState(s, HostShowState::Normal);
        HostRect all{0, 0, fb.width, fb.height};
        host->Present(s, &all, 1);
        return s;
    }

    XvfbServer server;
    const HostDriver* host = nullptr;
};

TEST_F(X11Display, PresentedPixelsReadBackExactlyAt24Bits)
{
    StartOn(24);
    Quadrants q(300, 200);
    ShowPopup(q.fb, 20, 30);
    std::vector<HostPixel> back(300 * 200);
    ASSERT_TRUE(host->ReadScreen({20, 30, 320, 230}, back.data()));
    EXPECT_EQ(back, q.fb.pixels);
}
}  // namespace
namespace {
TEST_F(X11Display, SmallSampleReadsOneArea)
{
    StartOn(24);
    Quadrants q(300, 200);
    ShowPopup(q.fb, 20, 30);
    std::vector<HostPixel> back(32 * 32);
    ASSERT_TRUE(host->ReadScreen({100, 100, 132, 132}, back.data()));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(back[y * 32 + x], q.fb.pixels[(70 + y) * 300 + 80 + x]) << x << "," << y;
}
}  // namespace
