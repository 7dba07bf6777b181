// The services never let a refused allocation escape into the program: with the host's
// memory refused for every large request, each call fails as its Windows call fails (NULL,
// FALSE, 0) and the next call works again. The global operator new of this test program
// refuses what the test asks it to, as an address-space limit would.
#include "win/gdi/device_context.h"
#include "win/host/headless/headless_state.h"
#include "win/kernel/kernel.h"
#include "win/user/ui.h"
#include "win/user/window_internal.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace {
size_t refuseFrom = 0;  // 0: every allocation is granted
}

void* operator new(size_t size)
{
    if (refuseFrom && size >= refuseFrom) throw std::bad_alloc();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {

// While it lives, every allocation of a megabyte or more is refused.
struct NoLargeMemory {
    NoLargeMemory() { refuseFrom = 1u << 20; }
    ~NoLargeMemory() { refuseFrom = 0; }
};

class ServicesOutOfMemory : public testing::Test {
protected:
    HWND w = nullptr;
    void SetUp() override
    {
        UserReset();
        HeadlessStart();
        WNDCLASS wc{};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "Plain";
        ASSERT_TRUE(RegisterClass(&wc));
        w = CreateWindow("Plain", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(w);
    }
    void TearDown() override { UserReset(); }
};

TEST_F(ServicesOutOfMemory, APictureTooLargeForMemoryIsNoClipboardBitmap)
{
    HeadlessOtherProgramCopiesImage(HostImage{1024, 1024, std::vector<HostPixel>(1024 * 1024, 0xFF0000)});
    ASSERT_TRUE(OpenClipboard(w));
    {
        NoLargeMemory refused;
        EXPECT_THROW(std::vector<char>(2u << 20), std::bad_alloc) << "the refusal is not in force";
        EXPECT_EQ(GetClipboardData(CF_BITMAP), nullptr);
    }
    HBITMAP fetched = (HBITMAP)GetClipboardData(CF_BITMAP);
    EXPECT_NE(fetched, nullptr) << "the clipboard did not work again once memory was there";
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(ServicesOutOfMemory, BitmapsDeviceContextsAndBlitsFailAsWindowsFails)
{
    HDC screen = GetDC(w);
    HDC memory = CreateCompatibleDC(screen);
    ASSERT_TRUE(memory);
    HBITMAP small = CreateCompatibleBitmap(screen, 8, 8);
    ASSERT_TRUE(small);
    SelectObject(memory, small);
    {
        NoLargeMemory refused;
        EXPECT_EQ(CreateCompatibleBitmap(screen, 2048, 2048), nullptr);
        EXPECT_EQ(CreateBitmap(2048, 2048, 1, 24, nullptr), nullptr);
        std::vector<BYTE> bits(64 * 3);
        EXPECT_EQ(SetBitmapBits(small, (DWORD)bits.size(), bits.data()), (LONG)bits.size()) << "a small bitmap is fine";
        EXPECT_TRUE(StretchBlt(memory, 0, 0, 8, 8, memory, 0, 0, 4, 4, SRCCOPY));
    }
    EXPECT_TRUE(CreateCompatibleBitmap(screen, 64, 64));
    DeleteDC(memory);
    ReleaseDC(w, screen);
}

// A window whose framebuffer cannot be had is not made (nothing of it is left: its class can
// go), and one that cannot get the framebuffer of a new size keeps its size and framebuffer.
TEST_F(ServicesOutOfMemory, WindowsWithoutMemoryForAFramebufferAreNotMadeOrResized)
{
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Framed";
    ASSERT_TRUE(RegisterClass(&wc));
    HWND framed = CreateWindow(
        "Framed", "framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(framed);
    RECT before;
    GetWindowRect(framed, &before);
    const HostFramebuffer* fb = WindowFromHandle(framed)->framebuffer.get();
    const int fbWidth = fb->width, fbHeight = fb->height;
    DLGTEMPLATE dialog{WS_POPUP | WS_CAPTION, 0, 0, 600, 400, "big", nullptr, 0, nullptr, 0};
    {
        NoLargeMemory refused;
        EXPECT_EQ(
            CreateWindow("Plain", "huge", WS_POPUP | WS_VISIBLE, 0, 0, 1024, 1024, nullptr, nullptr, nullptr, nullptr),
            nullptr);
        EXPECT_EQ(HeadlessSurfaceTitled("huge"), 0u) << "the surface of the window not made was left";
        EXPECT_EQ(DialogBoxIndirect(nullptr, &dialog, framed, nullptr), -1);
        EXPECT_FALSE(MoveWindow(framed, 10, 10, 4000, 4000, TRUE));
        EXPECT_FALSE(SetWindowPos(framed, nullptr, 0, 0, 4000, 4000, SWP_NOZORDER | SWP_NOMOVE));
        ShowWindow(framed, SW_SHOWMAXIMIZED);
        EXPECT_FALSE(IsZoomed(framed)) << "maximised without a framebuffer of the screen's size";
        RECT now;
        GetWindowRect(framed, &now);
        EXPECT_TRUE(EqualRect(&now, &before));
        EXPECT_EQ(HeadlessSurfaceInfoOf(WindowFromHandle(framed)->surface)->state, HostShowState::Normal);
        EXPECT_EQ(fb->width, fbWidth);
        EXPECT_EQ(fb->height, fbHeight);
        EXPECT_EQ(fb->pixels.size(), (size_t)fbWidth * fbHeight);
        EXPECT_TRUE(MoveWindow(framed, 20, 20, 220, 160, TRUE)) << "a small resize needs no large memory";
    }
    EXPECT_TRUE(MoveWindow(framed, 0, 0, 1024, 700, TRUE));
    EXPECT_GT(fb->pixels.size(), size_t(1) << 18) << "the window did not size once memory was there";
    ShowWindow(framed, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(IsZoomed(framed));
    HWND huge = CreateWindow("Plain", "huge", WS_POPUP, 0, 0, 1024, 1024, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(huge);
    DestroyWindow(huge);
    DestroyWindow(w);
    EXPECT_TRUE(UnregisterClass("Plain", nullptr)) << "a window not made still counts as one of its class";
}

}  // namespace
