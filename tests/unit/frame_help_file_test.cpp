// The editor's help file (resources/morvanik.hlp) as the help viewer reads it: it is a valid
// help file, every link leads to a topic, every topic can be reached from the index, and it
// documents every command, every tool and every message the program shows.
#include "win/user/ui_internal.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

HelpFile LoadHelp()
{
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/resources/morvanik.hlp", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return ParseHelpFile(text.str());
}

// A topic's title and text, as one string.
std::string TextOf(const HelpTopic& topic)
{
    std::string text = topic.title;
    for (const HelpParagraph& p : topic.paragraphs)
        for (const HelpSpan& s : p.spans) text += " " + s.text;
    return text;
}

TEST(HelpFile, IsValidAndEveryLinkAndTopicIsReachable)
{
    HelpFile help = LoadHelp();
    ASSERT_EQ(help.error, "");
    ASSERT_FALSE(help.topics.empty());
    EXPECT_EQ(help.topics[0].id, "index");
    std::set<int> reached{0};
    std::vector<int> todo{0};
    while (!todo.empty()) {
        const HelpTopic& topic = help.topics[todo.back()];
        todo.pop_back();
        for (const HelpParagraph& p : topic.paragraphs)
            for (const HelpSpan& s : p.spans) {
                if (s.link.empty()) continue;
                int target = HelpFindTopic(help, s.link);
                EXPECT_GE(target, 0) << "topic " << topic.id << " links to a missing topic " << s.link;
                if (target >= 0 && reached.insert(target).second) todo.push_back(target);
            }
    }
    for (size_t i = 0; i < help.topics.size(); ++i)
        EXPECT_TRUE(reached.count((int)i)) << "no way from the index to " << help.topics[i].id;
}

// A list item is one line of the file: the viewer takes a line after it for a paragraph of
// its own, which would cut the item in two.
TEST(HelpFile, EveryListItemIsOneLine)
{
    std::ifstream in(std::string(MORVANE_SOURCE_DIR) + "/resources/morvanik.hlp");
    std::string line, previous;
    for (int number = 1; std::getline(in, line); ++number, previous = line) {
        bool follows = previous.rfind("- ", 0) == 0;
        bool ends = line.empty() || line.rfind("- ", 0) == 0 || line[0] == '@' || line[0] == '#';
        EXPECT_TRUE(!follows || ends) << "line " << number << " continues a list item: " << line;
    }
}

// Each command of the menus and each tool has a topic of its own, which names it.
TEST(HelpFile, EveryCommandAndToolHasItsTopic)
{
    HelpFile help = LoadHelp();
    // clang-format off
    const struct { const char* topic; const char* names; } rows[] = {
        {"new", "New"}, {"open", "Open"}, {"save", "Save"}, {"saveas", "Save As"}, {"exit", "Exit"},
        {"undo", "Undo"}, {"capture", "Capture"}, {"cut", "Cut"}, {"copy", "Copy"}, {"paste", "Paste"},
        {"fliphorz", "Flip Horz"}, {"flipvert", "Flip Vert"}, {"rotate", "Rotate Left"}, {"clear", "Clear"},
        {"restore", "Restore"}, {"thin", "Thin Line"}, {"medium", "Medium Line"}, {"thick", "Thick Line"},
        {"helpmenu", "Index"}, {"usinghelp", "Using Help"}, {"about", "About Morvane"},
        {"t-line", "Line"}, {"t-sline", "Snapped line"}, {"t-pencil", "Pencil"}, {"t-fill", "Fill"},
        {"t-linesz", "Line width"}, {"t-select", "Select"}, {"t-horz", "Flip"}, {"t-vert", "Flip"},
        {"t-rotate", "Rotate"}, {"t-capture", "capture"}, {"t-square", "Rectangle"},
        {"t-fsquare", "Filled rectangle"}, {"t-rndsqu", "Rounded rectangle"},
        {"t-frndsqu", "Filled rounded rectangle"}, {"t-circle", "Ellipse"}, {"t-fcircle", "Filled ellipse"},
        {"colors", "colour button"}, {"screen", "screen colour"}, {"grid", "mouse"},
        {"filedialog", "Filename"}, {"pasteoptions", "Stretch/shrink Clipboard bitmap?"},
    };
    // clang-format on
    for (const auto& row : rows) {
        int topic = HelpFindTopic(help, row.topic);
        ASSERT_GE(topic, 0) << row.topic;
        EXPECT_NE(TextOf(help.topics[topic]).find(row.names), std::string::npos) << row.topic;
    }
}

// The manual names the colours as the program shows them: the palette's 7 is grey and its 8
// light grey, the screen colour starts as 7, and drives list in small letters.
TEST(HelpFile, ColoursAndDrivesAreNamedAsShown)
{
    HelpFile help = LoadHelp();
    const struct {
        const char* topic;
        const char* says;
    } rows[] = {
        {"colors", "dark cyan and grey, light grey and red"},
        {"screen", "At first it is grey."},
        {"filedialog", "[-z-]"},
    };
    for (const auto& row : rows) {
        int topic = HelpFindTopic(help, row.topic);
        ASSERT_GE(topic, 0) << row.topic;
        EXPECT_NE(TextOf(help.topics[topic]).find(row.says), std::string::npos) << row.topic << ": " << row.says;
    }
}

// What capture leaves to a beep is told where capture is.
TEST(HelpFile, ScreenCaptureTellsWhichCommandsOnlyBeep)
{
    HelpFile help = LoadHelp();
    int topic = HelpFindTopic(help, "capture");
    ASSERT_GE(topic, 0);
    std::string text = TextOf(help.topics[topic]);
    for (const char* command :
        {"Clear", "Undo", "Restore", "New", "Open", "Flip Horz", "Flip Vert", "Rotate Left", "second Capture", "beep"})
        EXPECT_NE(text.find(command), std::string::npos) << command;
}

// Every message the program can show is explained (a file name stands where "%s" is).
TEST(HelpFile, EveryMessageIsExplained)
{
    HelpFile help = LoadHelp();
    std::string all;
    for (const HelpTopic& topic : help.topics) all += TextOf(topic) + "\n";
    // clang-format off
    const char* const messages[] = {
        "Do you wish to save changes ?", "Overwrite existing file ?", "No filename specified.",
        "Unable to open file", "is not an icon file", "is not a 16 color icon", "is not a 32 X 32 icon",
        "Error while searching icon file", "Error while reading bitmap info from icon file",
        "Error while reading bitmap from icon file", "Unable to save file",
        "icon bitmap array", "icon bitmap info", "undo bitmap array", "flip bitmap array", "temporary bitmap",
        "temp bitmap info", "bitmap header", "directory", "Unable to create bitmap for copy buffer",
        "Unable to create edit window", "Unable to create Screen window", "Unable to create Sample window",
        "Unable to create tool window", "Unable to create left color window", "Unable to create right color window",
        "Unable to create screen color window", "Unable to create color window",
        "An important Morvane file is missing", "Unable to open the help file morvanik.hlp.",
        "Unable to put the bitmap on the Clipboard", "Unable to read the Clipboard bitmap",
        "Unable to create bitmap for paste buffer", "Unable to show the Paste Options dialog",
        "Unable to read the screen for capture",
    };
    // clang-format on
    for (const char* message : messages) EXPECT_NE(all.find(message), std::string::npos) << message;
}

}  // namespace
