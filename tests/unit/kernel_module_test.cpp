// The module and the version: GetVersion, the display driver module and its CHECKCURSOR
// export, which exists on Windows 3.0 only and makes the host show the pointer again.
#include "win/host/headless/headless.h"
#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

namespace {

// Checks the reported version and the lookup of modules and routines, with the headless host
// standing behind the kernel. The fixture swaps in a driver whose pointer refresh only bumps this
// counter, so a call through the looked-up export can be seen from outside. Version and host are
// global settings, so they are put back after each test.
int refreshes = 0;
void CountRefresh() { ++refreshes; }

class KernelModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A copy is changed, leaving the headless driver's own table as it was. SetHost receives
        // the address of this member, so TearDown must install another host before the fixture
        // goes away.
        driver = *HeadlessStart();
        driver.RefreshPointer = CountRefresh;
        SetHost(&driver);
        refreshes = 0;
    }
    void TearDown() override
    {
        KernelSetVersion(0x0A03);
        SetHost(HeadlessStart());
    }
    HostDriver driver{};
};

TEST_F(KernelModule, VersionIsMajorInTheLowByteAndMinorInTheHigh)
{
    // 0x0A03 holds major 3 in the low byte and minor 0x0A, which is 10, in the high byte.
    EXPECT_EQ(LOWORD(GetVersion()), 0x0A03) << "3.10 by default";
    KernelSetVersion(0x0003);
    EXPECT_EQ(LOWORD(GetVersion()), 0x0003);
    EXPECT_EQ(LOBYTE(LOWORD(GetVersion())), 3);
    EXPECT_EQ(HIBYTE(LOWORD(GetVersion())), 0);
    EXPECT_GE(HIBYTE(HIWORD(GetVersion())), 3) << "a DOS version in the high word";
}

TEST_F(KernelModule, CheckCursorExistsOnlyOnWindows30AndRefreshesThePointer)
{
    struct Case {
        WORD version;
        bool exported;
    };
    const Case cases[] = {{0x0003, true}, {0x0A03, false}, {0x5F03, false}};
    for (const Case& c : cases) {
        KernelSetVersion(c.version);
        HMODULE display = GetModuleHandle("DISPLAY");
        ASSERT_NE(display, nullptr);
        FARPROC check = GetProcAddress(display, "CHECKCURSOR");
        EXPECT_EQ(check != nullptr, c.exported) << std::hex << c.version;
        if (!check) continue;
        check();
        // Only the first case gets this far, so one call in total is expected.
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(KernelModule, UnknownModulesAndRoutinesAreNotFound)
{
    // CHECKCURSOR exists under this version, so the null results below come from the arguments
    // alone.
    KernelSetVersion(0x0003);
    HMODULE display = GetModuleHandle("display");
    EXPECT_EQ(display, GetModuleHandle("DISPLAY"));
    EXPECT_EQ(GetModuleHandle("KEYBOARD"), nullptr);
    EXPECT_EQ(GetModuleHandle(nullptr), nullptr);
    EXPECT_EQ(GetProcAddress(display, "NOSUCHROUTINE"), nullptr);
    EXPECT_EQ(GetProcAddress(display, MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(GetProcAddress(nullptr, "CHECKCURSOR"), nullptr);
    EXPECT_EQ(GetProcAddress(KernelProgramInstance(), "CHECKCURSOR"), nullptr);
}

}  // namespace
