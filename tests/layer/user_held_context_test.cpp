// A window's context held across messages, as screen capture holds the edit window's: what
// is drawn through it reaches the host at the next present, not only when it is released;
// a held context through which nothing was drawn presents nothing.
#include "tests/support/ui_harness.h"

namespace {

struct HeldContext : UiFixture {
    HWND window = nullptr;
    void SetUp() override
    {
        UiFixture::SetUp();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Held";
        wc.hbrBackground = (HBRUSH)GetStockObject(WHITE_BRUSH);
        ASSERT_TRUE(RegisterClass(&wc));
        window =
            CreateWindow("Held", "Held", WS_POPUP | WS_VISIBLE, 30, 40, 100, 80, nullptr, nullptr, nullptr, nullptr);
        RunUntilIdle();
    }
};

TEST_F(HeldContext, WhatIsDrawnShowsAtTheNextPresent)
{
    HDC dc = GetDC(window);
    ASSERT_TRUE(dc);
    int before = HeadlessPresentCount();
    PostMessage(window, WM_NULL, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(HeadlessPresentCount(), before) << "nothing was drawn";
    SetPixel(dc, 5, 6, RGB(255, 0, 0));
    PostMessage(window, WM_NULL, 0, 0);
    RunUntilIdle();
    EXPECT_GT(HeadlessPresentCount(), before);
    EXPECT_EQ(HeadlessScreenPixel(35, 46), 0xFF0000u);
    int after = HeadlessPresentCount();
    PostMessage(window, WM_NULL, 0, 0);
    RunUntilIdle();
    EXPECT_EQ(HeadlessPresentCount(), after) << "what was presented is not presented again";
    ReleaseDC(window, dc);
}

}  // namespace
