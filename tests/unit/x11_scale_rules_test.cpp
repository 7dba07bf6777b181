// The X11 host's scale rules without a display: the scale from Xft.dpi and MORVANE_SCALE,
// the division of screen pixels into program pixels (negative ones included), a window
// placed between blocks, exposed areas, widened rows and scaled cursor planes.
#include "win/host/x11/scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Checks the arithmetic between screen pixels and program pixels, where one program pixel is a
// block of n x n screen pixels. A scale is chosen first, from the variable or else the dpi; the
// other helpers take it as n to divide coordinates, place windows, convert exposed areas and widen
// rows and cursor planes. Negative coordinates run through the division, placement and area tests,
// since plain integer division would round them the wrong way.
TEST(X11Scale, DpiRoundsDownToWholeScales)
{
    // The scale is dpi / 96 rounded down and held to 1 to 8: 287 gives 2, 767 gives 7 and 5000
    // gives 8. NaN and infinity give 1, not the upper limit.
    const struct {
        double dpi;
        int scale;
        // clang-format off
    } cases[] = {
        {96, 1},    {0, 1},     {-192, 1},  {72, 1},    {95.9, 1},  {120, 1},   {144, 1},   {191.9, 1},
        {192, 2},   {200, 2},   {287, 2},   {288, 3},   {384, 4},   {767, 7},   {768, 8},   {5000, 8},
        {std::numeric_limits<double>::quiet_NaN(), 1}, {std::numeric_limits<double>::infinity(), 1},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(X11ScaleOfDpi(c.dpi), c.scale) << c.dpi;
}

// An empty variable counts as unset and brings no warning. A bad one falls back to the dpi, so "0"
// with 192 gives 2. The variable takes digits only, while the dpi text may have a trailing space.
TEST(X11Scale, TheVariableWinsAndABadOneIsIgnoredWithAWarning)
{
    const struct {
        const char* variable;
        const char* dpi;
        int scale;
        bool warns;
        // clang-format off
    } cases[] = {
        {nullptr, nullptr, 1, false}, {nullptr, "96", 1, false},   {nullptr, "192", 2, false},
        {nullptr, "192.0", 2, false}, {nullptr, "288 ", 3, false}, {nullptr, "", 1, false},
        {nullptr, "big", 1, false},   {nullptr, "192dpi", 1, false},
        {"", "192", 2, false},        {"2", nullptr, 2, false},    {"1", "192", 1, false},
        {"3", "96", 3, false},        {"8", nullptr, 8, false},    {"02", nullptr, 2, false},
        {"0", "192", 2, true},        {"9", nullptr, 1, true},     {"2.5", nullptr, 1, true},
        {" 2", "192", 2, true},       {"2 ", nullptr, 1, true},    {"-2", nullptr, 1, true},
        {"+2", nullptr, 1, true},     {"two", "96", 1, true},      {"99999999999999", nullptr, 1, true},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Filled beforehand so that a call with nothing to warn about must clear it.
        std::string warning = "left over";
        EXPECT_EQ(X11ChooseScale(c.variable, c.dpi, &warning), c.scale) << c.variable << " " << c.dpi;
        EXPECT_EQ(!warning.empty(), c.warns) << c.variable << ": " << warning;
    }
    std::string warning;
    X11ChooseScale("2x", nullptr, &warning);
    EXPECT_EQ(warning, "Morvane: MORVANE_SCALE=\"2x\" is not a whole number from 1 to 8; it is ignored.");
    X11ChooseScale("a\nb", nullptr, &warning);  // one line, whatever the value holds
    EXPECT_EQ(warning.find('\n'), std::string::npos) << warning;
}

// Rounding down and up agree only on exact multiples: -3 / 2 gives -2 and -1, where C++ division
// would give -1 for both.
TEST(X11Scale, ScreenPixelsDivideTowardMinusInfinity)
{
    const struct {
        int v, n, down, up;
        // clang-format off
    } cases[] = {
        {0, 1, 0, 0},   {7, 1, 7, 7},     {-7, 1, -7, -7}, {0, 2, 0, 0},    {1, 2, 0, 1},    {2, 2, 1, 1},
        {3, 2, 1, 2},   {-1, 2, -1, 0},   {-2, 2, -1, -1}, {-3, 2, -2, -1}, {5, 3, 1, 2},    {-5, 3, -2, -1},
        {6, 3, 2, 2},   {-6, 3, -2, -2},  {15, 8, 1, 2},   {-15, 8, -2, -1},
    };
    // clang-format on
    for (const auto& c : cases) {
        EXPECT_EQ(X11DivDown(c.v, c.n), c.down) << c.v << "/" << c.n;
        EXPECT_EQ(X11DivUp(c.v, c.n), c.up) << c.v << "/" << c.n;
    }
}

// The position is at / n rounded up, and the phase is position * n - at. For 43 at scale 2 that is
// 22 and 44 - 43 = 1.
TEST(X11Scale, WindowsBetweenBlocksKeepTheirPixelsUnderThePointerAndTheirReads)
{
    const struct {
        int at, n, position, phase;
    } cases[] = {{42, 2, 21, 0}, {43, 2, 22, 1}, {0, 2, 0, 0}, {-1, 2, 0, 1}, {-2, 2, -1, 0}, {7, 3, 3, 2},
        {9, 3, 3, 0}, {5, 1, 5, 0}, {-5, 1, -5, 0}};
    for (const auto& c : cases) {
        // No valid phase is negative, so a call that leaves it unset shows up.
        int phase = -1;
        EXPECT_EQ(X11ProgramPosition(c.at, c.n, &phase), c.position) << c.at << " at " << c.n;
        EXPECT_EQ(phase, c.phase) << c.at << " at " << c.n;
    }
    // Wherever the window lies, its screen pixel k shows framebuffer pixel k / n: the
    // pointer there must come as that pixel's program point, and reading that point must
    // read a screen pixel of the same block.
    for (int n = 1; n <= 4; ++n)
        for (int at = -9; at <= 9; ++at) {
            int phase = 0, p = X11ProgramPosition(at, n, &phase);
            ASSERT_GE(phase, 0);
            ASSERT_LT(phase, n);
            for (int k = 0; k < 5 * n; ++k) {
                // With at = 43, n = 2 and k = 3 the pointer gives (43 + 3 + 1) / 2 = 23, which is
                // 22 + 3 / 2.
                ASSERT_EQ(X11DivDown(at + k + phase, n), p + k / n)
                    << "pointer at " << k << " of " << at << ", n " << n;
                // The same case reads screen pixel 23 * 2 - 43 = 3, in block 1 like k itself. This
                // holds because the phase stays below n.
                int read = (p + k / n) * n - at;  // the window's screen pixel that the read takes
                ASSERT_EQ(read / n, k / n) << "read of " << k << " of " << at << ", n " << n;
            }
        }
}

// Left and top round down, right and bottom round up, so a partly exposed block counts whole: 1 to
// 3 at scale 2 becomes 0 to 2.
TEST(X11Scale, ExposedScreenAreasCoverTheirProgramPixels)
{
    const struct {
        HostRect screen;
        int n;
        HostRect program;
    } cases[] = {
        {{0, 0, 10, 10}, 1, {0, 0, 10, 10}},
        {{0, 0, 10, 10}, 2, {0, 0, 5, 5}},
        {{1, 1, 3, 5}, 2, {0, 0, 2, 3}},
        {{5, 7, 6, 8}, 3, {1, 2, 2, 3}},
        {{-3, -1, 1, 2}, 2, {-2, -1, 1, 1}},
    };
    for (const auto& c : cases) {
        HostRect r = X11ProgramArea(c.screen, c.n);
        EXPECT_EQ((std::vector<int>{r.left, r.top, r.right, r.bottom}),
            (std::vector<int>{c.program.left, c.program.top, c.program.right, c.program.bottom}))
            << c.screen.left << "," << c.screen.top << " at " << c.n;
    }
}

TEST(X11Scale, RowsWidenEachPixelIntoItsBlock)
{
    for (int bytes : {2, 3, 4})
        for (int n : {1, 2, 3}) {
            // The extra byte at the end is a guard that the call must leave alone.
            std::vector<uint8_t> packed(3 * bytes), wide(3 * n * bytes + 1, 0xee);
            // Gives each byte its own value, none equal to the guard, so swapped or shifted bytes
            // are noticed.
            for (size_t i = 0; i < packed.size(); ++i) packed[i] = (uint8_t)(i * 17 + 1);
            X11WidenRow(packed.data(), 3, bytes, n, wide.data());
            for (int x = 0; x < 3 * n; ++x)
                ASSERT_EQ(std::memcmp(&wide[(size_t)x * bytes], &packed[(size_t)(x / n) * bytes], bytes), 0)
                    << bytes << " bytes, n " << n << ", pixel " << x;
            EXPECT_EQ(wide.back(), 0xee) << "written beyond the row";
        }
}

TEST(X11Scale, CursorPlanesScaleBitForBit)
{
    // 10 pixels wide: two bytes a row, the second one partly used.
    X11CursorPlanes p{10, 2, std::vector<uint8_t>(4), std::vector<uint8_t>(4)};
    // The lowest bit is the leftmost pixel: 0x02 in a row's second byte is x = 8 + 1 = 9.
    p.mask = {0x01, 0x02, 0x80, 0x00};    // mask: (0, 0), (9, 0), (7, 1)
    p.source = {0x01, 0x00, 0x00, 0x00};  // white: (0, 0)
    for (int n : {1, 2, 3}) {
        X11CursorPlanes s = X11ScalePlanes(p, n);
        ASSERT_EQ(s.width, 10 * n);
        ASSERT_EQ(s.height, 2 * n);
        // Rows are padded to whole bytes after scaling, so the stride is not simply n times the
        // old one: 10 pixels take 2 bytes, but 30 take 4.
        int stride = (s.width + 7) / 8;
        ASSERT_EQ(s.mask.size(), (size_t)stride * s.height);
        auto bit = [&](const std::vector<uint8_t>& plane, int x, int y) {
            return plane[y * stride + x / 8] >> (x % 8) & 1;
        };
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x) {
                int px = x / n, py = y / n;
                // Maps the scaled pixel back to its original, so each set bit must fill its whole
                // n x n block and nothing else.
                bool masked = (px == 0 && py == 0) || (px == 9 && py == 0) || (px == 7 && py == 1);
                ASSERT_EQ(bit(s.mask, x, y), masked ? 1 : 0) << n << ": " << x << "," << y;
                ASSERT_EQ(bit(s.source, x, y), px == 0 && py == 0 ? 1 : 0) << n << ": " << x << "," << y;
            }
    }
}

}  // namespace
