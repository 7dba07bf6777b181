// The toolbox, the palette column and the previews as the screen shows them right after
// start-up, compared pixel for pixel with the pictures in tests/fixtures/palette/reference:
// at the first placement, maximised on a 1024 x 768 screen, and in a window small enough for
// the 16 x 16 faces. Run with MORVANE_UPDATE_REFERENCES=1 to write the pictures again after
// a deliberate change of the look.
#include "harness/run_until_idle.h"
#include "palette_harness.h"
#include "tests/support/reference_picture.h"

#include <algorithm>
#include <cstdlib>

using namespace palette_test;

namespace {

const std::string kReference = std::string(MORVANE_SOURCE_DIR) + "/tests/fixtures/palette/reference/";

struct Area {
    const char* name;
    int x, y, width, height;  // in the main window's client area
};

// The three areas from the layout: the band of tool buttons, the indicators with the colour
// buttons under them, and the screen field with the sample on it.
std::vector<Area> Areas()
{
    const LayoutMetricsRecord& m = LayoutMetrics;
    int stepX = m.ToolButtonSize + 2 * m.BorderX + 1, stepY = m.ToolButtonSize + 2 * m.BorderY + 1;
    ChildPlace screen = ChildRect(m, CHILD_SCREEN);
    return {
        {"toolbox", m.ToolButtonsX, m.ToolButtonsY, 8 * stepX - 1, 2 * stepY - 1},
        {"palette", m.Margin, m.ScreenIndicatorY, 2 * m.ColorButtonWidth,
            m.ColorButtonsY + 8 * m.ColorButtonHeight - m.ScreenIndicatorY},
        {"previews", screen.x, screen.y, screen.width, screen.height},
    };
}

HostImage Crop(const HostImage& screen, const Area& area)
{
    POINT origin{area.x, area.y};
    ClientToScreen(MainWindow, &origin);
    return CropScreen(screen, origin.x, origin.y, area.width, area.height);
}

void Check(const std::string& name, const HostImage& shot)
{
    MatchesReferencePicture(
        kReference + name + ".png", shot, std::string(MORVANE_BINARY_DIR) + "/" + name + ".seen.png");
}

struct Screens : EditorTest {
    void CheckAreas(const std::string& placement)
    {
        HostImage screen = HeadlessScreenshot();
        for (const Area& area : Areas()) Check(placement + "_" + area.name, Crop(screen, area));
    }
};

TEST_F(Screens, AtTheFirstPlacement)
{
    Start();
    ASSERT_EQ(LayoutMetrics.ToolButtonSize, 32);
    CheckAreas("default");
}

TEST_F(Screens, MaximisedOnA1024By768Screen)
{
    Start(SW_SHOWMAXIMIZED);
    ASSERT_TRUE(IsZoomed(MainWindow));
    ASSERT_GT(LayoutMetrics.CellSize, 10);
    CheckAreas("maximized");
}

TEST_F(Screens, SmallWithTheShrunkFaces)
{
    Start();
    MoveWindow(MainWindow, 20, 10, 306, 240, TRUE);
    HeadlessRunUntilIdle();
    ASSERT_EQ(LayoutMetrics.ToolButtonSize, 16);
    CheckAreas("small");
}

}  // namespace
