// The shape tools driven by the mouse on the edit window: every figure, at every line width
// and dragged in each of the four directions, commits exactly the pixels that gdiprobe
// draws for the same call; those take the action colour and the mask of the screen mode,
// and every other pixel keeps its index and mask, in a palette that holds black twice.
#include "canvas_harness.h"

#include <cstdio>
#include <fstream>

using namespace canvas_test;

namespace {

struct Figure {
    const char* name;
    int tool;
    const char* call;  // gdiprobe's figure word
    bool filled;
};

// clang-format off
const Figure kFigures[] = {
    {"line", IDT_LINE, "L", false},         {"snapped line", IDT_SLINE, "L", false},
    {"rectangle", IDT_SQUARE, "R", false},  {"filled rectangle", IDT_FSQUARE, "R", true},
    {"rounded", IDT_RNDSQU, "RR", false},   {"filled rounded", IDT_FRNDSQU, "RR", true},
    {"ellipse", IDT_CIRCLE, "E", false},    {"filled ellipse", IDT_FCIRCLE, "E", true},
};
// clang-format on

// A drag from the start cell to the end cell; for the snapped line, where its end snaps to.
struct Drag {
    const char* direction;
    int x1, y1, x2, y2;
    int snappedX, snappedY;
};

const Drag kDrags[] = {
    {"down right", 6, 5, 27, 19, 27, 26},  // 21 x 14: more than half, diagonal
    {"down left", 25, 4, 3, 9, 3, 4},      // 22 x 5: horizontal
    {"up right", 4, 28, 9, 2, 4, 2},       // 5 x 26: vertical
    {"up left", 30, 30, 1, 12, 1, 1},      // 29 x 18: diagonal
};

// The call and arguments the release makes, in gdiprobe's notation.
std::string ProbeLine(const Figure& f, const Drag& d, int penWidth)
{
    char line[96];
    if (f.tool == IDT_LINE || f.tool == IDT_SLINE) {
        int ex = f.tool == IDT_SLINE ? d.snappedX : d.x2, ey = f.tool == IDT_SLINE ? d.snappedY : d.y2;
        std::snprintf(line, sizeof line, "L O %d %d %d %d %d -", penWidth, d.x1, d.y1, ex, ey);
        return line;
    }
    int l = std::min(d.x1, d.x2), r = std::max(d.x1, d.x2) + 1;
    int t = std::min(d.y1, d.y2), b = std::max(d.y1, d.y2) + 1;
    std::string corner = "-";
    if (f.tool == IDT_RNDSQU || f.tool == IDT_FRNDSQU) corner = std::to_string(std::min(r - 1 - l, b - 1 - t) / 3);
    std::snprintf(line, sizeof line, "%s %s %d %d %d %d %d %s", f.call, f.filled ? "F" : "O", penWidth, l, t, r, b,
        corner.c_str());
    return line;
}

// Runs gdiprobe over the lines; each answer is the 128 bytes of its bitmap.
std::vector<std::array<BYTE, MONO_BYTES>> RunProbe(const std::vector<std::string>& lines, const std::string& dir)
{
    std::string input = dir + "/probe-input.txt";
    {
        std::ofstream out(input);
        for (const std::string& l : lines) out << l << "\n";
    }
    std::string command = "'" + std::string(MORVANE_BINARY_DIR) + "/tools/gdiprobe/gdiprobe' < '" + input + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::vector<std::array<BYTE, MONO_BYTES>> answers;
    char text[4096];
    while (pipe && std::fgets(text, sizeof text, pipe)) {
        std::string result = text;
        result = result.substr(result.find(" | ") + 3);
        result.erase(result.find_last_not_of("\r\n") + 1);
        std::array<BYTE, MONO_BYTES> bits{};
        size_t colon = result.find(':');
        if (colon != std::string::npos) {
            int row = std::stoi(result.substr(0, colon));
            std::string hex = result.substr(colon + 1);
            for (size_t i = 0; i + 1 < hex.size() && row * 4 + i / 2 < MONO_BYTES; i += 2)
                bits[row * 4 + i / 2] = (BYTE)std::stoi(hex.substr(i, 2), nullptr, 16);
        }
        answers.push_back(bits);
    }
    if (pipe) pclose(pipe);
    return answers;
}

Bits Expected(const Bits& before, const std::array<BYTE, MONO_BYTES>& cover, int colorIndex, int screenMode)
{
    Bits out = before;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (GetMonoBit(x, y, cover.data())) {
                SetColorIndex(x, y, out.data(), colorIndex);
                SetMaskBit(x, y, out.data(), screenMode);
            }
    return out;
}

std::string PixelDifferences(const Bits& want, const Bits& got)
{
    std::string text;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            int wi = GetColorIndex(x, y, want.data()), gi = GetColorIndex(x, y, got.data());
            int wm = GetMaskBit(x, y, want.data()), gm = GetMaskBit(x, y, got.data());
            if (wi != gi || wm != gm)
                text += " (" + std::to_string(x) + "," + std::to_string(y) + ") want " + std::to_string(wi) + "/" +
                        std::to_string(wm) + " got " + std::to_string(gi) + "/" + std::to_string(gm);
        }
    return text.empty() ? "" : text.substr(0, 600);
}

struct FigureRun {
    std::string label;
    const Figure* figure;
    const Drag* drag;
    int lineWidth, button, screenMode;
};

struct CanvasFigures : CanvasTest {
    // Each run starts from the fixture, commits its figure and is compared with gdiprobe.
    void Check(const std::vector<FigureRun>& runs)
    {
        Load("twice.ico");
        ASSERT_EQ(ColorTable[0], ColorTable[12]) << "the fixture's palette holds black twice";
        const Bits original = ImageBits();
        std::vector<std::string> lines;
        for (const FigureRun& r : runs) {
            bool wide = ToolTable[r.figure->tool - IDT_LINE].flags & TF_LINEWIDTH;
            lines.push_back(ProbeLine(*r.figure, *r.drag, wide ? r.lineWidth + 1 : 1));
        }
        auto answers = RunProbe(lines, FreshTestDir());
        ASSERT_EQ(answers.size(), runs.size()) << "gdiprobe answered every line";
        for (size_t i = 0; i < runs.size(); ++i) {
            const FigureRun& r = runs[i];
            SetImageBits(original);
            Use(r.figure->tool);
            EditorState.LineWidth = (SHORT)r.lineWidth;
            EditorState.ScreenMode = (SHORT)r.screenMode;
            const Drag& d = *r.drag;
            DragCells(d.x1, d.y1, d.x2, d.y2, r.button);
            int color = r.screenMode           ? EditorState.ScreenColor
                        : r.button == HostLeft ? EditorState.LeftColor
                                               : EditorState.RightColor;
            Bits want = Expected(original, answers[i], color, r.screenMode);
            Bits got = ImageBits();
            EXPECT_TRUE(want == got) << r.label << " [" << lines[i] << "]:" << PixelDifferences(want, got);
            EXPECT_EQ(EditorState.DragButton, 0) << r.label;
            EXPECT_EQ(EditorState.SelectionShown, 0) << r.label << ": no marquee after the release";
        }
    }
};

TEST_F(CanvasFigures, EveryFigureWidthAndDirectionMatchesTheRasteriser)
{
    SetColors(12, 15, 7);  // the left colour is black's second entry
    std::vector<FigureRun> runs;
    for (const Figure& f : kFigures)
        for (int width = 0; width < 3; ++width)
            for (const Drag& d : kDrags)
                runs.push_back({std::string(f.name) + " width " + std::to_string(width) + " " + d.direction, &f, &d,
                    width, HostLeft, 0});
    Check(runs);
}

TEST_F(CanvasFigures, RightButtonAndScreenModeTakeTheirColourAndMask)
{
    SetColors(0, 4, 9);
    std::vector<FigureRun> runs;
    for (const Figure& f : kFigures) {
        runs.push_back({std::string(f.name) + " right button", &f, &kDrags[0], 1, HostRight, 0});
        runs.push_back({std::string(f.name) + " left, screen mode", &f, &kDrags[1], 2, HostLeft, 1});
        runs.push_back({std::string(f.name) + " right, screen mode", &f, &kDrags[3], 0, HostRight, 1});
    }
    Check(runs);
}

}  // namespace
