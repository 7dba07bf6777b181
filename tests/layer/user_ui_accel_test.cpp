// Accelerator matching: exact modifiers on virtual keys, character entries on WM_CHAR.
#include "win/user/ui_internal.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kKeyDown = 0x100, kKeyUp = 0x101, kChar = 0x102, kSysKeyDown = 0x104, kSysChar = 0x106;

const ACCEL kTable[] = {
    {FVIRTKEY | FSHIFT, 0x2E, 270},    // Shift+Delete
    {FVIRTKEY | FCONTROL, 0x2D, 271},  // Ctrl+Insert
    {FVIRTKEY, 0x2E, 260},             // Delete
    {FVIRTKEY | FALT, 0x08, 259},      // Alt+Backspace
    {FVIRTKEY | FCONTROL, 'R', 261},   // Ctrl+R
    {0, 'q', 300},                     // the character q
    {FALT, 'z', 301},                  // Alt+z as a character
};

TEST(Accelerators, MatchExactly)
{
    HACCEL handle = CreateAcceleratorTable(kTable, static_cast<int>(std::size(kTable)));
    ASSERT_NE(handle, nullptr);
    const AccelRecord& table = *AccelFromHandle(handle);
    struct Case {
        UINT message;
        WPARAM key;
        bool shift, control, alt;
        int command;  // 0: no match
    } cases[] = {
        {kKeyDown, 0x2E, true, false, false, 270},
        {kKeyDown, 0x2E, false, false, false, 260},
        {kKeyDown, 0x2E, true, true, false, 0},  // extra Ctrl: no entry
        {kKeyDown, 0x2D, false, true, false, 271},
        {kKeyDown, 0x2D, false, false, false, 0},
        {kSysKeyDown, 0x08, false, false, true, 259},
        {kKeyDown, 0x08, false, false, false, 0},
        {kKeyDown, 'R', false, true, false, 261},
        {kKeyDown, 'R', false, false, false, 0},
        {kKeyUp, 0x2E, false, false, false, 0},  // releases never match
        {kChar, 'q', false, false, false, 300},
        {kChar, 'Q', false, false, false, 0},     // characters match exactly
        {kKeyDown, 'q', false, false, false, 0},  // a character entry is no virtual key
        {kSysChar, 'z', false, false, true, 301},
        {kChar, 'z', false, false, false, 0},
    };
    for (const Case& c : cases) {
        const ACCEL* hit = MatchAccelerator(table, c.message, c.key, c.shift, c.control, c.alt);
        EXPECT_EQ(hit ? hit->cmd : 0, c.command) << std::hex << c.message << " " << c.key;
    }
    EXPECT_TRUE(DestroyAcceleratorTable(handle));
    EXPECT_FALSE(DestroyAcceleratorTable(handle));
    EXPECT_EQ(CreateAcceleratorTable(kTable, 0), nullptr);
}

}  // namespace
