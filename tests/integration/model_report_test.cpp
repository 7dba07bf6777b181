// The program's one warning box: formatted text, the caption "Morvane", answered with OK.
#include "model_harness.h"

#include <gtest/gtest.h>

using namespace model_test;

namespace {

// Runs ReportError with a number, a path and a very long path, and compares the box text and
// caption that AnswerBoxes collects.
TEST(ReportError, FormatsItsValuesAndShowsComposedTextUnchanged)
{
    StartModel();
    // 3011 characters ending in percent signs: as an argument the text must come through whole,
    // its %s and %d not expanded again.
    std::string longPath = "Z:\\" + std::string(3000, 'p') + "%s%d.ico";
    // clang-format off
    struct { std::function<void()> report; std::string shown; } cases[] = {
        {[] { ReportError("Unable to create color window %d", 16); }, "Unable to create color window 16"},
        {[] { ReportError("Unable to save file:  %s", "Z:\\100%d\\%s.ico"); }, "Unable to save file:  Z:\\100%d\\%s.ico"},
        {[&] { ReportError("%s", longPath.c_str()); }, longPath},
    };
    // clang-format on
    for (auto& c : cases) {
        std::vector<std::string> boxes = AnswerBoxes(c.report);
        EXPECT_EQ(boxes, std::vector<std::string>{c.shown});
        EXPECT_EQ(answer_boxes::captions, std::vector<std::string>{"Morvane"});
    }
}

}  // namespace
