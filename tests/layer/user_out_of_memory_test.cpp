// The services never let a refused allocation escape into the program: with the host's
// memory refused for every large request, each call fails as its Windows call fails (NULL,
// FALSE, 0) and the next call works again. The global operator new of this test program
// refuses what the test asks it to, as an address-space limit would.
#include "win/gdi/dc_internal.h"
#include "win/host/headless/headless_state.h"
#include "win/kernel/kernel.h"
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

}  // namespace
