// Stretch index maps: one whole source pixel per destination pixel, in order, inside the
// source, with GDI's rounding.
#include "win/gdi/raster/raster.h"

#include <gtest/gtest.h>

#include <string>

using raster::StretchAxis;
using raster::StretchSourceIndex;

namespace {

// Checks which source pixel each destination pixel takes when a row or column is stretched. The
// helper joins the indexes for destinations 0 to d - 1 into one string, so a whole map compares
// with a literal from the table. Sweeps over many size pairs then check order and range, the ends
// when enlarging, and sizes or indexes out of range.
std::string Map(int s, int d, StretchAxis axis)
{
    std::string out;
    for (int i = 0; i < d; ++i) {
        if (i) out += ',';
        out += std::to_string(StretchSourceIndex(i, s, d, axis));
    }
    return out;
}

struct MapCase {
    int s, d;
    StretchAxis axis;
    const char* expected;
};

TEST(RasterStretch, MapsMatchGdiRounding)
{
    // The axis matters when shrinking: 5 to 2 takes pixels 2 and 4 across columns, but 0 and 3
    // down rows.
    const MapCase cases[] = {
        {1, 4, StretchAxis::Columns, "0,0,0,0"},
        {2, 3, StretchAxis::Columns, "0,0,1"},
        {2, 5, StretchAxis::Columns, "0,0,0,1,1"},
        {3, 3, StretchAxis::Rows, "0,1,2"},
        {2, 1, StretchAxis::Columns, "0"},
        {5, 1, StretchAxis::Columns, "3"},
        {5, 1, StretchAxis::Rows, "0"},
        {5, 2, StretchAxis::Columns, "2,4"},
        {5, 2, StretchAxis::Rows, "0,3"},
        {4, 3, StretchAxis::Columns, "0,2,3"},
        {4, 3, StretchAxis::Rows, "0,1,3"},
    };
    for (const MapCase& c : cases) EXPECT_EQ(Map(c.s, c.d, c.axis), c.expected) << c.s << " -> " << c.d;
}

TEST(RasterStretch, EveryMapIsOrderedAndInsideTheSource)
{
    for (StretchAxis axis : {StretchAxis::Columns, StretchAxis::Rows})
        for (int s = 1; s <= 70; ++s)
            for (int d = 1; d <= 70; ++d) {
                // Starting at 0 makes the first comparison also reject a negative index.
                int previous = 0;
                for (int i = 0; i < d; ++i) {
                    int k = StretchSourceIndex(i, s, d, axis);
                    ASSERT_GE(k, previous) << s << " -> " << d << " at " << i;
                    ASSERT_LT(k, s) << s << " -> " << d << " at " << i;
                    previous = k;
                }
            }
}

// Both ends must map to both ends, equal sizes included. Shrinking gives no such promise: 5 to 1
// across columns takes pixel 3.
TEST(RasterStretch, EnlargingUsesEverySourcePixel)
{
    for (StretchAxis axis : {StretchAxis::Columns, StretchAxis::Rows})
        for (int s = 1; s <= 40; ++s)
            for (int d = s; d <= 80; ++d) {
                EXPECT_EQ(StretchSourceIndex(0, s, d, axis), 0);
                EXPECT_EQ(StretchSourceIndex(d - 1, s, d, axis), s - 1) << s << " -> " << d;
            }
}

TEST(RasterStretch, DegenerateSizesStayInRange)
{
    // A size of 0 on either side gives index 0, and an index outside the destination is held to
    // the source's first or last pixel, so 99 gives 4 of 5.
    EXPECT_EQ(StretchSourceIndex(0, 0, 5, StretchAxis::Rows), 0);
    EXPECT_EQ(StretchSourceIndex(3, 5, 0, StretchAxis::Columns), 0);
    EXPECT_EQ(StretchSourceIndex(-4, 5, 10, StretchAxis::Columns), 0);
    EXPECT_EQ(StretchSourceIndex(99, 5, 10, StretchAxis::Columns), 4);
}

}  // namespace
