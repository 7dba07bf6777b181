// The layout of the main window's children as pure arithmetic on the client size.
#include "records/layout.h"

#include <gtest/gtest.h>

namespace {

// Builds a record from a zeroed start for a w by h client. The borders go in first because they
// are the caller's to set: ComputeLayout fills in the sizes and positions and leaves BorderX as
// given.
LayoutMetricsRecord Layout(int w, int h, int bx = 1, int by = 1)
{
    LayoutMetricsRecord m{};
    m.BorderX = bx;
    m.BorderY = by;
    ComputeLayout(&m, w, h);
    return m;
}

// Width decides here: (392 - 64) * 0.6 = 196.8 is less than 304 * 0.65 = 197.6, and 196.8 / 32
// truncates to a cell of 6, so EditSize is 32 * 6 = 192. The sample and the screen are centred in
// the 124 pixels right of the edit area: 76 + 192 + 62 = 330, less half of 32 or 64, gives 314 and
// 298.
TEST(ComputeLayout, WorkedExample)
{
    LayoutMetricsRecord m = Layout(392, 304);
    // clang-format off
    struct { const char* name; int got, want; } fields[] = {
        {"ClientWidth", m.ClientWidth, 392}, {"ClientHeight", m.ClientHeight, 304},
        {"Margin", m.Margin, 6}, {"CellSize", m.CellSize, 6}, {"EditSize", m.EditSize, 192},
        {"ToolButtonSize", m.ToolButtonSize, 32}, {"ColorButtonWidth", m.ColorButtonWidth, 32},
        {"ColorButtonHeight", m.ColorButtonHeight, 24}, {"EditX", m.EditX, 76}, {"EditY", m.EditY, 82},
        {"IndicatorHeight", m.IndicatorHeight, 18}, {"IndicatorY", m.IndicatorY, 57},
        {"ScreenIndicatorY", m.ScreenIndicatorY, 22}, {"SampleX", m.SampleX, 314},
        {"SampleY", m.SampleY, 162}, {"ScreenX", m.ScreenX, 298}, {"ScreenY", m.ScreenY, 146},
        {"SampleSize", m.SampleSize, 32}, {"ScreenSize", m.ScreenSize, 64},
        {"BorderX kept", m.BorderX, 1},
    };
    // clang-format on
    for (auto& f : fields) EXPECT_EQ(f.got, f.want) << f.name;
}

// Borders widen the edit area, sample, screen and tools by one pixel a side (192 becomes 194), but
// not the colors or indicators. Colors run in rows of two, so number 15 is at y = 82 + 7 * 24 =
// 250. Tools run in columns of two, 35 apart, so number 14 is at x = 76 + 7 * 35 = 321.
TEST(ChildRect, WorkedExampleRectangles)
{
    LayoutMetricsRecord m = Layout(392, 304);
    // clang-format off
    struct { int child; ChildPlace want; } rects[] = {
        {CHILD_EDIT, {76, 82, 194, 194}}, {CHILD_SAMPLE, {314, 162, 34, 34}},
        {CHILD_SCREEN, {298, 146, 66, 66}}, {CHILD_LEFT_INDICATOR, {6, 57, 32, 18}},
        {CHILD_RIGHT_INDICATOR, {38, 57, 32, 18}}, {CHILD_SCREEN_INDICATOR, {6, 22, 64, 18}},
        {CHILD_COLOR0, {6, 82, 32, 24}}, {CHILD_COLOR0 + 1, {38, 82, 32, 24}},
        {CHILD_COLOR0 + 15, {38, 250, 32, 24}}, {CHILD_TOOL0, {76, 6, 34, 34}},
        {CHILD_TOOL0 + 1, {76, 41, 34, 34}}, {CHILD_TOOL0 + 14, {321, 6, 34, 34}},
        {CHILD_TOOL0 + 15, {321, 41, 34, 34}},
    };
    // clang-format on
    for (auto& r : rects) {
        ChildPlace got = ChildRect(m, r.child);
        EXPECT_EQ(got.x, r.want.x) << "child " << r.child;
        EXPECT_EQ(got.y, r.want.y) << "child " << r.child;
        EXPECT_EQ(got.width, r.want.width) << "child " << r.child;
        EXPECT_EQ(got.height, r.want.height) << "child " << r.child;
    }
}

// The sample and the screen share id 769, so an id alone cannot tell these two children apart.
TEST(ChildRect, ControlIds)
{
    // clang-format off
    struct { int child, id; } ids[] = {
        {CHILD_EDIT, 768}, {CHILD_SAMPLE, 769}, {CHILD_SCREEN, 769}, {CHILD_LEFT_INDICATOR, 512},
        {CHILD_RIGHT_INDICATOR, 513}, {CHILD_SCREEN_INDICATOR, 514}, {CHILD_COLOR0, 1024},
        {CHILD_COLOR0 + 15, 1039}, {CHILD_TOOL0, 1280}, {CHILD_TOOL0 + 15, 1295},
    };
    // clang-format on
    for (auto& c : ids) EXPECT_EQ(ChildControlId(c.child), c.id) << c.child;
    // Six single children, 16 colors and 16 tools.
    EXPECT_EQ(CHILD_COUNT, 38);
}

// Width 384 gives 5, not 6: the double 0.6 lies just under six tenths, so 320 * 0.6 stays just
// below 192. The same happens at 224 and 544. Tool buttons grow from 16 to 32 once the cell
// reaches 5.
TEST(ComputeLayout, CellSizeAtTheBoundaryWidths)
{
    // clang-format off
    struct { int w, h, cell, toolButton; } cases[] = {
        {384, 400, 5, 32}, {383, 400, 5, 32}, {385, 400, 6, 32}, {224, 400, 2, 16},
        {544, 400, 8, 32}, {64, 400, 0, 16}, {65, 400, 0, 16}, {304, 400, 4, 16},
        {392, 0, 0, 16}, {2000, 197, 4, 16}, {2000, 198, 4, 16}, {2000, 246, 4, 16},
        {2000, 247, 5, 32},
    };
    // clang-format on
    for (auto& c : cases) {
        LayoutMetricsRecord m = Layout(c.w, c.h);
        EXPECT_EQ(m.CellSize, c.cell) << c.w << " x " << c.h;
        EXPECT_EQ(m.ToolButtonSize, c.toolButton) << c.w << " x " << c.h;
    }
}

// Height decides here: 134 * 0.65 = 87.1, and 87.1 / 32 truncates to 2.
TEST(ComputeLayout, SmallestClientWithTheExampleMetrics)
{
    LayoutMetricsRecord m = Layout(298, 134);
    EXPECT_EQ(m.CellSize, 2);
    EXPECT_EQ(m.ToolButtonSize, 16);
    EXPECT_EQ(m.ColorButtonHeight, 8);
    EXPECT_EQ(m.EditY, 50);
    EXPECT_EQ(m.IndicatorY, 25);
    EXPECT_EQ(m.ScreenIndicatorY, 6);
}

TEST(ComputeLayout, MarginBelowEightyEight)
{
    struct {
        int w, margin;
    } cases[] = {{80, 4}, {87, 5}, {88, 6}, {64, 0}, {67, 0}, {68, 1}, {60, -1}, {0, -16}, {-3, -16}};
    for (auto& c : cases) EXPECT_EQ(Layout(c.w, 300).Margin, c.margin) << c.w;
}

// Below a width of 64 or a height of 0 the products are negative and truncate toward zero.
TEST(ComputeLayout, NegativeProductsTruncateTowardZero)
{
    // clang-format off
    struct { int w, h, cell, colorWidth; } cases[] = {
        {10, 300, -1, -8}, {63, 300, 0, 0}, {0, 300, -1, -12}, {392, -10, 0, 32},
        {392, -50, -1, 32}, {20, -100, -2, 8},
    };
    // clang-format on
    for (auto& c : cases) {
        LayoutMetricsRecord m = Layout(c.w, c.h);
        EXPECT_EQ(m.CellSize, c.cell) << c.w << " x " << c.h;
        EXPECT_EQ(m.ColorButtonWidth, c.colorWidth) << c.w << " x " << c.h;
    }
}

// The integer rules must equal the floating-point definition (factors 0.6, 0.65 and 0.4 as
// doubles, 0.25 in single precision, extended precision, truncation toward zero) everywhere,
// the negative products below a width of 64 or a height of 0 included.
TEST(ComputeLayout, IntegerRulesEqualTheFloatingPointDefinition)
{
    // Heights go in steps of 7 to keep the sweep short; starting at -700 they still hit 0 exactly.
    for (int w = -400; w < 3000; ++w)
        for (int h = -700; h < 1300; h += 7) {
            LayoutMetricsRecord m = Layout(w, h);
            // The casts keep the product in extended precision. Rounded to double, 320 * 0.6 would
            // become exactly 192 and the cell at width 384 would be 6.
            long double p = (long double)(w - 64) * 0.6, q = (long double)h * 0.65;
            int cell = (int)((q <= p ? q : p) / 32.0f);
            // The color width comes from what the already truncated cell leaves over, so a wrong
            // cell would spoil it too.
            long double r = (long double)(w - 64 - 32 * cell) * 0.4;
            int colorWidth = r >= 32.0f ? 32 : (int)r;
            long double mm = (long double)(w - 64) * 0.25f;
            int margin = mm >= 6.0f ? 6 : (int)mm;
            // ASSERT ends the test at the first mismatch instead of reporting up to a million
            // pairs.
            ASSERT_EQ(m.CellSize, cell) << w << " x " << h;
            ASSERT_EQ(m.ColorButtonWidth, colorWidth) << w << " x " << h;
            ASSERT_EQ(m.Margin, margin) << w;
        }
}

TEST(ComputeLayout, HugeSizesDoNotOverflow)
{
    // The smallest int is written as a subtraction because 0x80000000 would be an unsigned
    // literal. Taking 64 from it as a width would overflow in 32-bit arithmetic.
    const int sizes[] = {0x7FFFFFFF, -0x7FFFFFFF - 1, 65535, -32768, 1000000};
    for (int w : sizes)
        for (int h : sizes) {
            LayoutMetricsRecord m = Layout(w, h, 1, 1);
            EXPECT_EQ(m.ClientWidth, w);
            EXPECT_EQ(m.EditSize, 32 * m.CellSize);
        }
}

}  // namespace
