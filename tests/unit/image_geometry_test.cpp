// The flips, the quarter turn and the flood fill on plain blocks.
#include "image/pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

namespace {

using Block = std::array<BYTE, ICON_BITS_BYTES>;

// A block where every pixel differs from its neighbours and a third are transparent.
Block Pattern()
{
    Block bits{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            SetColorIndex(x, y, bits.data(), (x + 3 * y) % 16);
            SetMaskBit(x, y, bits.data(), (x * 5 + y) % 3 == 0);
        }
    return bits;
}

Block Apply(const Block& in, std::initializer_list<BitsTransform> steps)
{
    Block cur = in;
    for (BitsTransform t : steps) {
        Block next{};
        TransformBits(next.data(), cur.data(), t);
        cur = next;
    }
    return cur;
}

struct Composition {
    const char* name;
    std::vector<BitsTransform> left, right;
};

TEST(Transforms, InversesAndCompositions)
{
    const auto H = TRANSFORM_FLIP_HORIZONTAL, V = TRANSFORM_FLIP_VERTICAL, R = TRANSFORM_ROTATE_LEFT;
    const Composition cases[] = {
        {"two horizontal flips", {H, H}, {}},
        {"two vertical flips", {V, V}, {}},
        {"four quarter turns", {R, R, R, R}, {}},
        {"horizontal then vertical is a half turn", {H, V}, {R, R}},
        {"vertical then horizontal is a half turn", {V, H}, {R, R}},
    };
    Block start = Pattern();
    for (const Composition& c : cases) {
        Block a = start, b = start;
        for (auto t : c.left) {
            a = Apply(a, {t});
        }
        for (auto t : c.right) {
            b = Apply(b, {t});
        }
        EXPECT_EQ(a, b) << c.name;
    }
    EXPECT_NE(Apply(start, {R}), start);
}

struct Move {
    BitsTransform transform;
    int fromX, fromY, toX, toY;
};

TEST(Transforms, PixelsGoToTheirNewPlaces)
{
    // clang-format off
    const Move moves[] = {
        {TRANSFORM_ROTATE_LEFT, 31, 0, 0, 0}, {TRANSFORM_ROTATE_LEFT, 0, 0, 0, 31},
        {TRANSFORM_ROTATE_LEFT, 0, 31, 31, 31}, {TRANSFORM_ROTATE_LEFT, 31, 31, 31, 0},
        {TRANSFORM_ROTATE_LEFT, 5, 2, 2, 26}, {TRANSFORM_FLIP_HORIZONTAL, 0, 0, 31, 0},
        {TRANSFORM_FLIP_HORIZONTAL, 4, 9, 27, 9}, {TRANSFORM_FLIP_VERTICAL, 4, 9, 4, 22},
    };
    // clang-format on
    for (const Move& m : moves) {
        Block bits{};
        FillBlankBits(bits.data());
        SetColorIndex(m.fromX, m.fromY, bits.data(), 3);
        SetMaskBit(m.fromX, m.fromY, bits.data(), 1);
        Block out = Apply(bits, {m.transform});
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                bool here = x == m.toX && y == m.toY;
                ASSERT_EQ(GetColorIndex(x, y, out.data()), here ? 3 : 15) << m.fromX << "," << m.fromY;
                ASSERT_EQ(GetMaskBit(x, y, out.data()), here ? 1 : 0) << m.fromX << "," << m.fromY;
            }
    }
}

TEST(Transforms, KeepTransparencyCountAndColours)
{
    Block start = Pattern();
    auto census = [](const Block& b) {
        std::array<int, 17> n{};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                ++n[GetColorIndex(x, y, b.data())];
                n[16] += GetMaskBit(x, y, b.data());
            }
        return n;
    };
    for (auto t : {TRANSFORM_FLIP_HORIZONTAL, TRANSFORM_FLIP_VERTICAL, TRANSFORM_ROTATE_LEFT})
        EXPECT_EQ(census(Apply(start, {t})), census(start)) << t;
}

// ---- Flood fill ----------------------------------------------------------------------

Block Checkerboard()
{
    Block bits{};
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) SetColorIndex(x, y, bits.data(), (x + y) % 2 ? 4 : 11);
    return bits;
}

// A white block with a black ring around the rectangle (8..15, 8..15), one transparent
// pixel in grey (the screen colour 7) inside it and one opaque grey pixel touching that.
Block Ring()
{
    Block bits{};
    FillBlankBits(bits.data());
    for (int i = 7; i <= 16; ++i) {
        SetColorIndex(i, 7, bits.data(), 0);
        SetColorIndex(i, 16, bits.data(), 0);
        SetColorIndex(7, i, bits.data(), 0);
        SetColorIndex(16, i, bits.data(), 0);
    }
    SetColorIndex(10, 10, bits.data(), 7);
    SetMaskBit(10, 10, bits.data(), 1);
    SetColorIndex(11, 10, bits.data(), 7);
    return bits;
}

struct FillCase {
    const char* name;
    Block (*make)();
    int x, y, color, screenMode;
    int filled;              // cells filled
    int expectX, expectY;    // a cell that must hold color afterwards
    int expectMask;          // its mask bit
    int outsideX, outsideY;  // a cell that must keep its colour
};

Block Blank()
{
    Block b{};
    FillBlankBits(b.data());
    return b;
}

const FillCase kFills[] = {
    {"blank image with black", Blank, 0, 0, 0, 0, 1024, 31, 31, 0, -1, -1},
    {"blank image in screen mode", Blank, 5, 5, 7, 1, 1024, 0, 31, 1, -1, -1},
    {"checkerboard fills only the start cell", Checkerboard, 3, 4, 2, 0, 1, 3, 4, 0, 4, 4},
    {"inside the ring stops at the ring", Ring, 12, 12, 9, 0, 62, 8, 8, 0, 7, 7},
    {"outside the ring", Ring, 0, 0, 9, 0, 1024 - 100, 31, 0, 0, 12, 12},
    {"a transparent start joins opaque screen-coloured cells", Ring, 10, 10, 5, 0, 2, 11, 10, 0, 12, 10},
    {"the start cell already has the colour", Blank, 9, 9, 15, 0, 0, 9, 9, 0, -1, -1},
    {"screen mode on a transparent pixel", Ring, 10, 10, 7, 1, 0, 10, 10, 1, -1, -1},
    {"screen mode on an opaque screen-coloured pixel", Ring, 11, 10, 7, 1, 0, 11, 10, 0, -1, -1},
};

TEST(FloodFill, RegionsAndTheirMasks)
{
    for (const FillCase& c : kFills) {
        Block bits = c.make();
        Block before = bits;
        int keep = c.outsideX >= 0 ? GetColorIndex(c.outsideX, c.outsideY, bits.data()) : 0;
        EXPECT_EQ(FloodFillBits(bits.data(), c.x, c.y, c.color, c.screenMode), c.filled) << c.name;
        EXPECT_EQ(GetColorIndex(c.expectX, c.expectY, bits.data()), c.color) << c.name;
        EXPECT_EQ(GetMaskBit(c.expectX, c.expectY, bits.data()), c.expectMask) << c.name;
        if (c.outsideX >= 0) {
            EXPECT_EQ(GetColorIndex(c.outsideX, c.outsideY, bits.data()), keep) << c.name;
        }
        if (c.filled == 0) {
            EXPECT_EQ(bits, before) << c.name;
        }
    }
}

TEST(FloodFill, FilledCellsAreExactlyTheConnectedRegion)
{
    // Breadth-first reference over the same block, compared cell by cell.
    Block bits = Ring();
    Block ref = bits;
    int target = GetColorIndex(0, 0, ref.data());
    std::vector<bool> in(1024, false);
    std::vector<int> queue{0};
    in[0] = true;
    for (size_t i = 0; i < queue.size(); ++i) {
        int x = queue[i] % 32, y = queue[i] / 32;
        const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (auto& s : d) {
            int nx = x + s[0], ny = y + s[1];
            if (nx < 0 || ny < 0 || nx > 31 || ny > 31 || in[ny * 32 + nx]) continue;
            if (GetColorIndex(nx, ny, ref.data()) == target) {
                in[ny * 32 + nx] = true;
                queue.push_back(ny * 32 + nx);
            }
        }
    }
    FloodFillBits(bits.data(), 0, 0, 3, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(GetColorIndex(x, y, bits.data()), in[y * 32 + x] ? 3 : GetColorIndex(x, y, ref.data()))
                << x << "," << y;
}

}  // namespace
