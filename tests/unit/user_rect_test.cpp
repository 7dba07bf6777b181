// The rectangle calls at the ends of the int range: sums wrap round as Windows' 32-bit
// arithmetic does (the sanitizer build stops at a signed overflow).
#include "win/user/user.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(UserRect, OffsetAndInflateWrapRoundAtTheEndsOfTheIntRange)
{
    struct Case {
        RECT r;
        int dx, dy;
        RECT offset, inflated;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 10, -20, {11, -18, 13, -16}, {-9, 22, 13, -16}},
        {{INT_MAX, 0, INT_MAX, 0}, 1, 0, {INT_MIN, 0, INT_MIN, 0}, {INT_MAX - 1, 0, INT_MIN, 0}},
        {{INT_MIN, INT_MIN, 0, 0}, 0, -1, {INT_MIN, INT_MAX, 0, -1}, {INT_MIN, INT_MIN + 1, 0, -1}},
        {{0, 0, 0, 0}, INT_MIN, INT_MAX, {INT_MIN, INT_MAX, INT_MIN, INT_MAX}, {INT_MIN, -INT_MAX, INT_MIN, INT_MAX}},
    };
    for (const Case& c : cases) {
        RECT r = c.r;
        OffsetRect(&r, c.dx, c.dy);
        EXPECT_TRUE(EqualRect(&r, &c.offset)) << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
        r = c.r;
        InflateRect(&r, c.dx, c.dy);
        EXPECT_TRUE(EqualRect(&r, &c.inflated)) << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom;
    }
}

}  // namespace
