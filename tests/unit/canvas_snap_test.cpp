// Snapping the rubber band: rectangles to whole cells, a snapped line's end to the eight
// directions, and the ordering of corners.
#include "canvas/canvas.h"
#include "canvas/snap.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Rect = std::array<SHORT, 4>;

struct SnapRectCase {
    const char* name;
    int cell;
    Rect in, out;
};

// Cell size 10 unless a case says otherwise; the start corner is (x1, y1).
const SnapRectCase kSnapRectCases[] = {
    {"one cell, no move: equal cells take the end as the lower", 10, {55, 57, 55, 57}, {59, 59, 50, 50}},
    {"down and right", 10, {55, 55, 123, 77}, {50, 50, 129, 79}},
    {"up and left keeps the start as the higher corner", 10, {55, 55, 21, 3}, {59, 59, 20, 0}},
    {"left of and above the grid clamps to cell 0", 10, {55, 55, -40, -300}, {59, 59, 0, 0}},
    {"between -cell and 0 is cell 0", 10, {55, 55, -9, -1}, {59, 59, 0, 0}},
    {"past the right and bottom edges ends in cell 31", 10, {55, 55, 700, 321}, {50, 50, 319, 319}},
    {"mixed: right and up", 10, {55, 55, 80, 12}, {50, 59, 89, 10}},
    {"same cell, end left of start in the cell", 10, {58, 58, 51, 51}, {59, 59, 50, 50}},
    {"cell size 1 is the pixels", 1, {3, 4, 40, -2}, {3, 4, 31, 0}},
    {"cell size 7", 7, {0, 223, 15, 100}, {0, 223, 20, 98}},
    {"a zero cell size changes nothing", 0, {5, 6, 7, 8}, {5, 6, 7, 8}},
};

TEST(SnapRectToCells, CoversWholeCellsAndKeepsTheStartCorner)
{
    for (const SnapRectCase& c : kSnapRectCases) {
        Rect r = c.in;
        SnapRectToCells(r.data(), c.cell);
        EXPECT_EQ(r, c.out) << c.name;
        Rect again = r;  // snapping its own result changes nothing
        SnapRectToCells(again.data(), c.cell);
        EXPECT_EQ(again, r) << c.name << " (again)";
    }
}

struct SnapLineCase {
    const char* name;
    int px, py;      // the pointer
    int endX, endY;  // the end, in cells
};

// Cell size 10, snapped start at cell (5, 5), pixel (50, 50).
const SnapLineCase kSnapLineCases[] = {
    {"mostly horizontal", 125, 75, 12, 5},
    {"diagonal beyond the pointer's cell", 121, 99, 12, 12},
    {"exactly half snaps to horizontal", 95, 75, 9, 5},
    {"exactly half snaps to vertical", 75, 95, 5, 9},
    {"a tie is diagonal", 85, 29, 8, 2},
    {"up and left diagonal", 22, 28, 2, 2},
    {"straight up", 52, 3, 5, 0},
    {"straight left", 3, 58, 0, 5},
    {"down and left diagonal, x larger", 0, 80, 0, 10},
    {"the start cell itself", 59, 51, 5, 5},
    {"past the right edge", 500, 55, 50, 5},
    // Left of or above the grid the pointer counts as lying on the grid's edge.
    {"left of the grid, horizontal", -100, 60, 0, 5},
    {"above the grid, vertical", 55, -500, 5, 0},
    {"above and left, diagonal", -30, -20, 0, 0},
    {"left, mostly vertical, diagonal", -5, 100, 0, 10},
};

TEST(SnapLineEnd, SnapsToEightDirectionsOnCellCorners)
{
    for (const SnapLineCase& c : kSnapLineCases) {
        Rect r{50, 50, 0, 0};
        SnapLineEnd(r.data(), c.px, c.py, 10);
        EXPECT_EQ(r[0], 50) << c.name;
        EXPECT_EQ(r[1], 50) << c.name;
        EXPECT_EQ(r[2], c.endX * 10) << c.name;
        EXPECT_EQ(r[3], c.endY * 10) << c.name;
        int dx = r[2] - 50, dy = r[3] - 50;
        EXPECT_TRUE(dx == 0 || dy == 0 || dx == dy || dx == -dy) << c.name << ": not one of the eight directions";
    }
}

TEST(SnapLineEnd, AnEndLeftOfTheGridStaysACellCorner)
{
    // Start in cell (3, 5); the pointer far up and left gives a diagonal whose x passes 0.
    Rect r{30, 50, 0, 0};
    SnapLineEnd(r.data(), -200, -200, 10);
    EXPECT_EQ(r[2], -20);
    EXPECT_EQ(r[3], 0);
}

TEST(NormalizeRect, OrdersEachAxis)
{
    const std::array<Rect, 2> kCases[] = {
        {Rect{1, 2, 3, 4}, Rect{1, 2, 3, 4}},
        {Rect{9, 2, 3, 4}, Rect{3, 2, 9, 4}},
        {Rect{1, 8, 3, -4}, Rect{1, -4, 3, 8}},
        {Rect{319, 319, 0, 0}, Rect{0, 0, 319, 319}},
        {Rect{5, 5, 5, 5}, Rect{5, 5, 5, 5}},
    };
    for (const auto& c : kCases) {
        Rect r = c[0];
        NormalizeRect(r.data());
        EXPECT_EQ(r, c[1]) << r[0] << "," << r[1] << "," << r[2] << "," << r[3];
    }
}

}  // namespace
