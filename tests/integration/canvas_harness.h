// What the canvas's integration tests share: the editor started as WinMain starts it, its
// edit window (ORVEDITPROC), sample window and tool table, the colour brushes, and the mouse
// driven through the host as a person drives it.
#pragma once

#include "model_harness.h"

#include "canvas/canvas.h"
#include "harness/run_until_idle.h"
#include "palette/tools.h"
#include "records/ids.h"
#include "records/layout.h"
#include "tests/support/editor_fixture.h"
#include "win/user/window_internal.h"

#include <array>

namespace canvas_test {

using namespace model_test;

using Bits = std::array<BYTE, ICON_BITS_BYTES>;

// A COLORREF (0x00BBGGRR) as the host carries pixels (0x00RRGGBB).
inline HostPixel HostColor(COLORREF c) { return (HostPixel)((c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF)); }

inline std::string FixturePath(const char* name)
{
    return std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/canvas/" + name;
}

struct CanvasTest : EditorFixture {
    static constexpr int kCell = 6;  // the grid's cells at the editor's first place on 1024 x 768

    void SetUp() override
    {
        EditorFixture::SetUp();
        Start();
        ASSERT_EQ(LayoutMetrics.CellSize, kCell);
    }

    static void SetBrushes()
    {
        for (HBRUSH* b : {&EditorState.LeftBrush, &EditorState.RightBrush, &EditorState.ScreenBrush})
            if (*b) DeleteObject(*b);
        EditorState.LeftBrush = CreateSolidBrush(ColorTable[EditorState.LeftColor]);
        EditorState.RightBrush = CreateSolidBrush(ColorTable[EditorState.RightColor]);
        EditorState.ScreenBrush = CreateSolidBrush(ColorTable[EditorState.ScreenColor]);
    }
    static void SetColors(int left, int right, int screen)
    {
        EditorState.LeftColor = (SHORT)left;
        EditorState.RightColor = (SHORT)right;
        EditorState.ScreenColor = (SHORT)screen;
        SetBrushes();
    }
    static void Use(int tool)
    {
        ToolTable[EditorState.SelectedSlot].flags &= ~TF_SELECTED;
        EditorState.CurrentTool = (SHORT)tool;
        EditorState.SelectedSlot = (SHORT)(tool - IDT_LINE);
        ToolTable[tool - IDT_LINE].flags |= TF_SELECTED;
    }
    static void Run() { ASSERT_TRUE(HeadlessRunUntilIdle()); }

    // Screen position of an edit-window client point.
    static POINT Screen(int x, int y)
    {
        POINT p{x, y};
        ClientToScreen(EditWindow, &p);
        return p;
    }
    static int Centre(int cell) { return cell * kCell + kCell / 2; }
    static void MoveTo(int x, int y)
    {
        POINT p = Screen(x, y);
        HeadlessMoveMouse(p.x, p.y);
        Run();
    }
    static void Press(int x, int y, int button = HostLeft)
    {
        MoveTo(x, y);
        HeadlessPressButton(button);
        Run();
    }
    static void Release(int x, int y, int button = HostLeft)
    {
        MoveTo(x, y);
        HeadlessReleaseButton(button);
        Run();
    }
    // A drag from cell to cell, through two points on the way.
    static void DragCells(int x1, int y1, int x2, int y2, int button = HostLeft)
    {
        Press(Centre(x1), Centre(y1), button);
        MoveTo((Centre(x1) + Centre(x2)) / 2, Centre(y1));
        MoveTo(Centre(x2) + 1, Centre(y2) - 1);
        Release(Centre(x2), Centre(y2), button);
    }

    static Bits ImageBits()
    {
        Bits b{};
        LockedBlock bits(WorkImage.bits);
        std::memcpy(b.data(), bits.bytes, b.size());
        return b;
    }
    static void SetImageBits(const Bits& b)
    {
        {
            LockedBlock bits(WorkImage.bits);
            std::memcpy(bits.bytes, b.data(), b.size());
        }
        RepaintImage(false);
        Run();
    }
    static void Load(const char* fixture)
    {
        std::string path = DosPath(FixturePath(fixture));
        ASSERT_TRUE(AnswerBoxes([&] { ReadIconFile(path.c_str()); }).empty()) << fixture;
        SetBrushes();
        Run();
    }

    // What the edit window shows at a client pixel, as the screen presents it.
    static HostPixel Shown(int x, int y)
    {
        POINT p = Screen(x, y);
        return HeadlessScreenPixel(p.x, p.y) & 0xFFFFFF;
    }
    // What a repaint of the edit window shows there: the cell's palette colour.
    static HostPixel Painted(int x, int y)
    {
        LockedBlock bits(WorkImage.bits);
        return HostColor(ColorTable[GetColorIndex(x / kCell, y / kCell, bits.bytes)]);
    }
    // Every client pixel of the grid where the screen differs from a repaint; each must be
    // the exact inverse of the repaint's pixel (a preview drawn by inversion).
    static std::vector<POINT> Differences(bool* allInverted)
    {
        std::vector<POINT> out;
        *allInverted = true;
        for (int y = 0; y < 32 * kCell; ++y)
            for (int x = 0; x < 32 * kCell; ++x) {
                HostPixel s = Shown(x, y), p = Painted(x, y);
                if (s != p) {
                    out.push_back({x, y});
                    *allInverted &= s == (~p & 0xFFFFFF);
                }
            }
        return out;
    }
};

}  // namespace canvas_test
