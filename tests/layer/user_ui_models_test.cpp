// The pure models under the controls: the edit field's text and selection, the list box's
// entries and selection, dialog units, message box layout and the help file.
#include "win/user/ui_internal.h"

#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

namespace {

// ---- The edit field ----------------------------------------------------------------------

TEST(EditModelTest, SelectionIsClampedAndOrdered)
{
    EditModel edit;
    EditSetText(edit, "hello");
    // One EditModel serves all rows, so each row replaces the selection left by the one before. An
    // end of -1 or 32767 both reach the end of the text, 5. A negative start becomes 0, and {9, 9}
    // puts both ends at 5. {4, 1} is given backwards, yet EditSelStart and EditSelEnd still report
    // 1 and 4.
    struct Case {
        int start, end, selStart, selEnd;
    } cases[] = {{0, -1, 0, 5}, {0, 32767, 0, 5}, {4, 1, 1, 4}, {-3, 2, 0, 2}, {9, 9, 5, 5}};
    for (const Case& c : cases) {
        EditSetSel(edit, c.start, c.end);
        EXPECT_EQ(EditSelStart(edit), c.selStart) << c.start << "," << c.end;
        EXPECT_EQ(EditSelEnd(edit), c.selEnd) << c.start << "," << c.end;
    }
}

TEST(EditModelTest, TypingBeyondTheLimitKeepsWhatFits)
{
    EditModel edit;
    edit.limit = 5;
    EditSetText(edit, "abc");
    EditSetSel(edit, 3, 3);
    // False means that something was cut, not that nothing went in. Three characters under a limit
    // of 5 leave room for two, and the caret ends behind the inserted part.
    EXPECT_FALSE(EditReplaceSel(edit, "defgh"));  // only "de" fits
    EXPECT_EQ(edit.text, "abcde");
    EXPECT_EQ(edit.caret, 5);
    // With no room left the text stays as it is, and the result is again false.
    EXPECT_FALSE(EditReplaceSel(edit, "x"));
    EXPECT_EQ(edit.text, "abcde");
    EditSetSel(edit, 1, 4);  // replacing a selection frees its room
    // Taking out "bcd" leaves "ae", two characters, so the three of "XYZ" just reach the limit and
    // nothing is cut.
    EXPECT_TRUE(EditReplaceSel(edit, "XYZ"));
    EXPECT_EQ(edit.text, "aXYZe");
    EditSetText(edit, "a text longer than five");  // setting the text is not bound
    EXPECT_EQ(edit.text.size(), 23u);
    EditSetSel(edit, 0, -1);
    // The text is now over its limit. Replacing all of it leaves the full room of 5, so five of
    // the six characters go in.
    EXPECT_FALSE(EditReplaceSel(edit, "123456"));
    EXPECT_EQ(edit.text, "12345");
}

TEST(EditModelTest, CaretKeys)
{
    // Positions count from 0 to 11 in "hello world", and the second word starts at 6. With extend
    // the anchor stays and the caret alone moves; without it both end at the same place. At either
    // end of the text a further step changes nothing.
    struct Case {
        int anchor, caret;
        EditMove move;
        bool extend;
        int newAnchor, newCaret;
    } cases[] = {
        {2, 2, EditMove::Left, false, 1, 1},
        {0, 0, EditMove::Left, false, 0, 0},
        {1, 4, EditMove::Left, false, 1, 1},   // collapses to the start
        {1, 4, EditMove::Right, false, 4, 4},  // collapses to the end
        {2, 2, EditMove::Right, true, 2, 3},
        {2, 2, EditMove::Home, true, 2, 0},
        {2, 2, EditMove::End, false, 11, 11},
        {11, 11, EditMove::Right, false, 11, 11},
        {11, 11, EditMove::WordLeft, false, 6, 6},
        {0, 0, EditMove::WordRight, false, 6, 6},
    };
    for (const Case& c : cases) {
        EditModel edit;
        EditSetText(edit, "hello world");
        // Anchor and caret are written directly, without the clamping of EditSetSel, so the rows
        // must hold positions from 0 to 11.
        edit.anchor = c.anchor;
        edit.caret = c.caret;
        EditMoveCaret(edit, c.move, c.extend);
        EXPECT_EQ(edit.anchor, c.newAnchor) << static_cast<int>(c.move) << " from " << c.caret;
        EXPECT_EQ(edit.caret, c.newCaret) << static_cast<int>(c.move) << " from " << c.caret;
    }
}

TEST(EditModelTest, BackspaceAndDelete)
{
    EditModel edit;
    EditSetText(edit, "abcd");
    EditSetSel(edit, 0, 0);
    // At the start there is nothing before the caret to remove, so the result is false, while
    // Delete still has "a" after it. At the end, below, it is the other way round.
    EXPECT_FALSE(EditBackspace(edit));
    EXPECT_TRUE(EditDelete(edit));
    EXPECT_EQ(edit.text, "bcd");
    EditSetSel(edit, 3, 3);
    EXPECT_FALSE(EditDelete(edit));
    EXPECT_TRUE(EditBackspace(edit));
    EXPECT_EQ(edit.text, "bc");
    // With a selection, Backspace removes the selected text as a whole and not one character
    // before the caret.
    EditSetSel(edit, 0, 2);
    EXPECT_EQ(EditSelectedText(edit), "bc");
    EXPECT_TRUE(EditBackspace(edit));
    EXPECT_EQ(edit.text, "");
}

TEST(EditModelTest, AutoScrollKeepsTheCaretInside)
{
    TextMeasure measure = FixedMeasure(8, 16);
    EditModel edit;
    EditSetText(edit, std::string(40, 'x'));
    const int width = 80;  // ten characters
    EditSetSel(edit, 40, 40);
    EditScrollToCaret(edit, width, measure);
    int x = EditCaretX(edit, measure);
    EXPECT_GE(x, 0);
    EXPECT_LT(x, width);
    // The scroll counts characters, not pixels. At a scroll of 30 the caret would stand at (40 -
    // 30) × 8 = 80, just outside a field of 80 pixels, so it must be at least 31.
    EXPECT_GT(edit.scroll, 30);
    EditSetSel(edit, 0, 0);
    EditScrollToCaret(edit, width, measure);
    EXPECT_EQ(edit.scroll, 0);
    EditSetSel(edit, 20, 20);
    edit.scroll = 25;  // the caret left of the field: back so that a third shows before it
    EditScrollToCaret(edit, width, measure);
    // The caret may not be left of the first character shown, so 20 is the upper bound. A third of
    // ten characters is about three, which gives the lower bound of 17.
    EXPECT_LE(edit.scroll, 20);
    EXPECT_GE(edit.scroll, 17);
}

TEST(EditModelTest, ClicksFindTheNearestBoundary)
{
    TextMeasure measure = FixedMeasure(8, 16);
    EditModel edit;
    EditSetText(edit, "abcdef");
    // Each character is 8 pixels wide and the boundary changes at its middle: 3 still belongs to
    // position 0, 4 to position 1, and 12 = 8 + 4 to position 2. Clicks left of the text give 0,
    // and clicks beyond it give its length, 6.
    struct Case {
        int x, at;
    } cases[] = {{-5, 0}, {0, 0}, {3, 0}, {4, 1}, {11, 1}, {12, 2}, {47, 6}, {500, 6}};
    for (const Case& c : cases) EXPECT_EQ(EditCharAt(edit, c.x, measure), c.at) << c.x;
    // With two characters scrolled out, the left edge stands for position 2: the result is a
    // position in the whole text, not in the visible part.
    edit.scroll = 2;
    EXPECT_EQ(EditCharAt(edit, 0, measure), 2);
}

TEST(EditModelTest, EveryPositionLiesBetweenWholeCharacters)
{
    // "Я" (2 bytes), "日" (3), "😀" (4), "x": the caret, Backspace, Delete, the selection,
    // clicks, the scroll and the limit all keep to whole characters.
    const std::string text = "\xD0\xAF\xE6\x97\xA5\xF0\x9F\x98\x80x";
    // Every whole character measures 8 pixels whatever its length in bytes, so a mix-up of byte
    // positions and character counts shows in the results below.
    TextMeasure measure{[](std::string_view t) {
        int characters = 0;
        for (size_t at = 0; at < t.size(); at += TextCharLength(t, at)) ++characters;
        return 8 * characters;
    }};
    EditModel edit;
    EditSetText(edit, text);
    // Positions are byte offsets: the steps to the right add 2, 3, 4 and 1 bytes, which gives 2,
    // 5, 9 and 10.
    std::vector<int> rights;
    for (int i = 0; i < 4; ++i) EditMoveCaret(edit, EditMove::Right, false), rights.push_back(edit.caret);
    EXPECT_EQ(rights, (std::vector<int>{2, 5, 9, 10}));
    EditMoveCaret(edit, EditMove::Left, true);
    EXPECT_EQ(EditSelectedText(edit), "x");
    EditSetSel(edit, 9, 9);
    // One Backspace takes all four bytes before offset 9, and the Delete below takes both bytes of
    // the first character.
    EXPECT_TRUE(EditBackspace(edit));
    EXPECT_EQ(edit.text, "\xD0\xAF\xE6\x97\xA5x");
    EditSetSel(edit, 0, 0);
    EXPECT_TRUE(EditDelete(edit));
    EXPECT_EQ(edit.text, "\xE6\x97\xA5x");
    EditSetText(edit, text);
    EditSetSel(edit, 1, 7);  // inside "Я" and inside "😀": back to their starts
    EXPECT_EQ(edit.anchor, 0);
    EXPECT_EQ(edit.caret, 5);
    EXPECT_EQ(EditCharAt(edit, 13, measure), 5);  // past the middle of the second character
    // The third character covers pixels 16 to 24 with its middle at 20, so 19 goes to its start,
    // byte 5, and 20 to its end, byte 9.
    EXPECT_EQ(EditCharAt(edit, 19, measure), 5);
    EXPECT_EQ(EditCharAt(edit, 20, measure), 9);
    // Byte 6 lies inside the four-byte character that starts at 5. Scrolling to the caret must
    // leave the scroll at the start of a character, which TextCharFloor checks by returning it
    // unchanged.
    edit.scroll = 6;
    EditSetSel(edit, 10, 10);
    EditScrollToCaret(edit, 16, measure);
    EXPECT_EQ(TextCharFloor(text, (size_t)edit.scroll), (size_t)edit.scroll);
    // Typed past the limit: what fits goes in, never half a character.
    EditModel limited;
    // The limit counts bytes. The first character takes 2, and the next needs 3 more, which makes
    // 5, so it stays out although two bytes are still free.
    limited.limit = 4;
    EXPECT_FALSE(EditReplaceSel(limited, text));
    EXPECT_EQ(limited.text, "\xD0\xAF");
}

// ---- The list box ---------------------------------------------------------------------------

TEST(ListModelTest, SortedInsertWithoutRegardToCase)
{
    ListModel list;
    list.sorted = true;
    // The entries come in mixed order to show the grouping. By plain character codes "[-a-]" would
    // come before "[..]", because '-' is below '.'. "Apple" and "apple" are equal without regard
    // to case and both stay in the list.
    for (const char* text : {"pear", "[-a-]", "Apple", "[..]", "[zoo]", "banana", "apple", "[-c-]", "[Icons]"})
        ListAdd(list, text);
    std::vector<std::string> order;
    for (const ListEntry& e : list.items) order.push_back(e.text);
    // The parent first, then the folders, the drives and the files, as directory lists show them.
    EXPECT_EQ(order,
        (std::vector<std::string>{"[..]", "[Icons]", "[zoo]", "[-a-]", "[-c-]", "Apple", "apple", "banana", "pear"}));
    // A model is unsorted unless told otherwise, and then ListAdd appends.
    ListModel plain;
    ListAdd(plain, "b");
    ListAdd(plain, "a");
    EXPECT_EQ(plain.items[0].text, "b");
}

// Adding many at once puts each entry, the selection and the index returned where adding them
// one by one would: a listing's runs (files, folders, drives), equal names, many runs.
TEST(ListModelTest, AddingManyAtOnceMatchesAddingEach)
{
    using V = std::vector<std::string>;
    std::vector<std::string> reversed;
    // The leading digit falls and starts over, "n5-40", "n4-39" down to "n0-35", then "n6-34", so
    // the additions are out of order nearly throughout and form many short runs.
    for (int i = 40; i > 0; --i) reversed.push_back("n" + std::to_string(i % 7) + "-" + std::to_string(i));
    struct Case {
        V old;
        int selection;
        V added;
    } cases[] = {
        {{}, -1, {"a.ico", "B.ico", "c.ico", "[..]", "[Sub]", "[-c-]", "[-z-]"}},
        {{"apple", "[x]", "Mango"}, 2, {"Apple", "apple", "mango", "[..]", "[X]", "zebra"}},
        {{"apple", "apple", "kiwi"}, 1, {"APPLE", "aardvark", "apple"}},
        {{"m", "n"}, 0, reversed},
        {{"only"}, 0, {"zzz"}},
    };
    for (bool sorted : {true, false}) {
        for (const Case& c : cases) {
            ListModel each, many;
            each.sorted = many.sorted = sorted;
            for (const std::string& t : c.old) ListAdd(each, t), ListAdd(many, t);
            // The selection is set after the old entries are in, so it is an index into the
            // finished list, which for a sorted list differs from the order in the table.
            each.selection = many.selection = c.selection;
            // Keeps the index from the final ListAdd, which ListAddAll has to return for the whole
            // batch.
            int last = LB_ERR;
            for (const std::string& t : c.added) last = ListAdd(each, t);
            EXPECT_EQ(ListAddAll(many, c.added), last) << c.added.back();
            V expected, got;
            for (const ListEntry& e : each.items) expected.push_back(e.text);
            for (const ListEntry& e : many.items) got.push_back(e.text);
            EXPECT_EQ(got, expected);
            EXPECT_EQ(many.selection, each.selection) << c.added.back();
        }
    }
    ListModel list;
    // With nothing added there is no index to return, so the result is LB_ERR.
    EXPECT_EQ(ListAddAll(list, {}), LB_ERR);
}

TEST(ListModelTest, IndicesOutOfRangeAreErrors)
{
    ListModel list;
    for (const char* text : {"a", "b", "c"}) ListAdd(list, text);
    // The first row selects an entry so that the second can show that a bad index clears the
    // selection instead of keeping it. The last row leaves entry 2 selected, and the checks after
    // the loop depend on that.
    struct Case {
        int index, result, selection;
    } cases[] = {{1, 1, 1}, {3, LB_ERR, -1}, {-1, LB_ERR, -1}, {-7, LB_ERR, -1}, {2, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(ListSetSelection(list, c.index), c.result) << c.index;
        EXPECT_EQ(list.selection, c.selection) << c.index;
    }
    EXPECT_EQ(ListDelete(list, 3), LB_ERR);
    EXPECT_EQ(ListDelete(list, -1), LB_ERR);
    EXPECT_EQ(ListInsert(list, 4, "x"), LB_ERR);
    EXPECT_EQ(ListInsert(list, 0, "z"), 0);  // the selection moves with its entry
    EXPECT_EQ(list.selection, 3);
    // The list is now z, a, b, c with "c" selected. Deleting the selected entry leaves no
    // selection; it does not pass to a neighbour.
    EXPECT_EQ(ListDelete(list, 3), 3);
    EXPECT_EQ(list.selection, -1);
}

TEST(ListModelTest, FindWrapsAndIgnoresCase)
{
    ListModel list;
    for (const char* text : {"alpha", "beta", "Bravo", "charlie"}) ListAdd(list, text);
    // The search starts behind the given index and wraps round: from 1, "b" finds "Bravo" at 2,
    // and from 2 it passes the end and finds "beta" at 1. A start of -1 or one past the end, such
    // as 99, begins at the top. An exact search needs the whole text, so "bra" fails, and an empty
    // prefix matches the first entry.
    struct Case {
        int start;
        const char* prefix;
        bool exact;
        int found;
    } cases[] = {{-1, "b", false, 1}, {1, "b", false, 2}, {2, "B", false, 1}, {-1, "bravo", true, 2},
        {-1, "bra", true, LB_ERR}, {-1, "z", false, LB_ERR}, {99, "a", false, 0}, {-1, "", false, 0}};
    for (const Case& c : cases) EXPECT_EQ(ListFind(list, c.start, c.prefix, c.exact), c.found) << c.prefix;
    EXPECT_EQ(ListFind(ListModel{}, -1, "a", false), LB_ERR);
}

TEST(ListModelTest, KeysMoveTheSelectionWithinRange)
{
    ListModel list;
    for (int i = 0; i < 20; ++i) ListAdd(list, std::to_string(i));
    // The list has 20 entries and 5 visible rows. A page moves by 4, one less than the rows, so 2
    // goes to 6; 18 stops at 19 and 3 stops at 0. Without a selection, a step forward goes to
    // entry 0. A key that does not move the selection, such as 'A', gives -1.
    struct Case {
        int selection;
        UINT vk;
        int target;
    } cases[] = {{-1, 0x28, 0}, {0, 0x26, 0}, {5, 0x28, 6}, {19, 0x28, 19}, {2, 0x22, 6}, {18, 0x22, 19}, {3, 0x21, 0},
        {7, 0x24, 0}, {7, 0x23, 19}, {7, 0x25, 6}, {7, 0x27, 8}, {-1, 0x27, 0}, {0, 0x25, 0}, {7, 'A', -1}};
    for (const Case& c : cases) {
        list.selection = c.selection;
        EXPECT_EQ(ListKeyTarget(list, c.vk, 5), c.target) << c.selection << " " << c.vk;
    }
    list.top = 0;
    // The list scrolls no further than needed. Entry 12 becomes the last of five rows, 12 - 5 + 1
    // = 8, while entry 3, above the view, becomes the first row.
    ListEnsureVisible(list, 12, 5);
    EXPECT_EQ(list.top, 8);
    ListEnsureVisible(list, 3, 5);
    EXPECT_EQ(list.top, 3);
    ListEnsureVisible(list, 19, 5);
    EXPECT_EQ(list.top, 15);
}

// ---- Dialog units ----------------------------------------------------------------------------

TEST(DialogUnitsTest, ConvertWithTheFontsBaseUnits)
{
    DialogUnits units = DialogUnitsOf(FixedMeasure(6, 13));
    EXPECT_EQ(units.baseX, 6);
    EXPECT_EQ(units.baseY, 13);
    // The arguments are left, top, width and height. Values are rounded to the nearest pixel, and
    // the size is rounded by itself, not through the far edge: (33 + 86) × 13 / 8 = 193.4 would
    // put the bottom at 193 and make the height 139 instead of 140.
    RECT r = DialogRectToPixels(units, 68, 33, 181, 86);
    EXPECT_EQ(r.left, 102);            // 68 × 6 / 4
    EXPECT_EQ(r.top, 54);              // 33 × 13 / 8 = 53.6
    EXPECT_EQ(r.right - r.left, 272);  // 181 × 6 / 4 = 271.5, rounded
    EXPECT_EQ(r.bottom - r.top, 140);  // 86 × 13 / 8 = 139.75
}

// ---- Message box layout ---------------------------------------------------------------------

TEST(WrapTextTest, BreaksAtSpacesAndNewlines)
{
    TextMeasure measure = FixedMeasure(8, 16);
    // At 8 pixels a character, 80 pixels hold ten: "three four" fills them exactly and still fits,
    // and the space at the break is dropped. A word longer than the line is cut, here 12
    // characters into 5, 5 and 2. An empty text gives one empty line, not none.
    struct Case {
        const char* text;
        int width;
        std::vector<std::string> lines;
    } cases[] = {
        {"Overwrite existing file ?", 400, {"Overwrite existing file ?"}},
        {"one two three four", 80, {"one two", "three four"}},
        {"first\nsecond", 400, {"first", "second"}},
        {"abcdefghijkl", 40, {"abcde", "fghij", "kl"}},
        {"", 100, {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(WrapText(c.text, c.width, measure), c.lines) << c.text;
}

TEST(MessageBoxLayoutTest, ButtonsCentredBelowIconAndText)
{
    TextMeasure measure = FixedMeasure(8, 16);
    MessageBoxLayout layout = LayoutMessageBox("Overwrite existing file ?", true, 2, 1024, measure);
    ASSERT_EQ(layout.buttons.size(), 2u);
    EXPECT_EQ(layout.icon.right - layout.icon.left, 32);
    EXPECT_GE(layout.text.left, layout.icon.right);
    EXPECT_GE(layout.buttons[0].top, layout.icon.bottom);
    int leftGap = layout.buttons[0].left, rightGap = layout.client.cx - layout.buttons[1].right;
    // An odd number of spare pixels cannot be halved, so the two gaps may differ by one.
    EXPECT_LE(std::abs(leftGap - rightGap), 1);
    EXPECT_EQ(layout.buttons[0].right - layout.buttons[0].left, layout.buttons[1].right - layout.buttons[1].left);
    EXPECT_GT(layout.client.cy, layout.buttons[0].bottom);
    // 300 characters of 8 pixels make 2400, far over the 640 allowed, and there is no space to
    // break at, so the word itself must be cut.
    std::string longText(300, 'w');
    MessageBoxLayout wide = LayoutMessageBox(longText, false, 1, 640, measure);
    EXPECT_LE(wide.client.cx, 640);
    EXPECT_GT(wide.lines.size(), 1u);
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL).size(), 3u);
    EXPECT_EQ(MessageBoxButtons(MB_YESNOCANCEL)[1].id, IDNO);
    EXPECT_EQ(MessageBoxButtons(0x0F).size(), 1u);  // an unknown type shows OK
}

// ---- The help file ---------------------------------------------------------------------------

TEST(HelpFileTest, TopicsParagraphsAndLinks)
{
    // The text covers a comment line, two "- " lines that are paragraphs of their own, a blank
    // line, and two text lines that join into one paragraph with a space between them. "{{" stands
    // for a plain brace and opens no link.
    HelpFile file = ParseHelpFile(
        "# comment\n"
        "@topic index Contents\n"
        "- {Drawing|draw}\n"
        "- {Files|files}\n"
        "\n"
        "Some text\n"
        "goes on {{here}.\n"
        "@topic draw Drawing\n"
        "Press the {left button|index}.\n");
    ASSERT_TRUE(file.error.empty()) << file.error;
    ASSERT_EQ(file.topics.size(), 2u);
    EXPECT_EQ(file.topics[0].title, "Contents");
    ASSERT_EQ(file.topics[0].paragraphs.size(), 3u);
    // The link is the second span, as a "- " paragraph has a span in front of it.
    EXPECT_EQ(file.topics[0].paragraphs[0].spans[1].link, "draw");
    EXPECT_EQ(file.topics[0].paragraphs[2].spans[0].text, "Some text goes on {here}.");
    EXPECT_EQ(HelpFindTopic(file, "DRAW"), 1);
    EXPECT_EQ(HelpFindTopic(file, "nothing"), -1);
}

TEST(HelpFileTest, MalformedFilesSayWhy)
{
    // In order: an empty file, text before the first topic, a topic name used twice, a topic
    // without a name, and a link that is never closed.
    const char* bad[] = {
        "", "text first\n@topic a A\n", "@topic a A\n@topic a Again\n", "@topic\n", "@topic a A\nan {open link\n"};
    for (const char* text : bad) {
        HelpFile file = ParseHelpFile(text);
        EXPECT_FALSE(file.error.empty()) << text;
        // An error leaves no topics at all, even where a good one came before it, as in the third
        // text.
        EXPECT_TRUE(file.topics.empty()) << text;
    }
}

TEST(HelpFileTest, LayoutWrapsWordsAndKeepsLinks)
{
    HelpFile file = ParseHelpFile("@topic a Title\none two {three four|b} five\n@topic b B\n");
    std::vector<HelpLine> lines = LayoutHelpTopic(file.topics[0], 10 * 8, FixedMeasure(8, 16));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_TRUE(lines[0].title);
    EXPECT_TRUE(lines[1].pieces.empty());
    const HelpLine& first = lines[2];
    ASSERT_EQ(first.pieces.size(), 2u);  // "one two" fits in ten characters
    // The second word starts behind "one" and a space, four characters of 8 pixels.
    EXPECT_EQ(first.pieces[1].x, 4 * 8);
    EXPECT_EQ(lines[3].pieces[0].text, "three");
    // The link's text is split into words for wrapping, and the piece keeps the link's target.
    EXPECT_EQ(lines[3].pieces[0].link, "b");
}

}  // namespace

namespace {

// Arbitrary input never crashes the readers: a fixed sequence of made-up menu tables and
// help texts (the same on every run) either reads or is refused.
TEST(ArbitraryInput, MenuTablesAndHelpTextsReadOrAreRefused)
{
    uint32_t seed = 12345;
    // Unsigned arithmetic wraps, so the sequence is the same everywhere. The result is taken from
    // the upper bits and lies between 0 and 32767.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    const UINT flags[] = {0, MF_POPUP, MF_END, MF_SEPARATOR, MF_GRAYED, MF_CHECKED | MF_DISABLED, MF_POPUP | MF_GRAYED};
    const char* texts[] = {nullptr, "", "&", "&&x", "a\tb", "\t", "&File"};
    int made = 0, refused = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<MENUTEMPLATEITEM> rows(next() % 12);
        // A braced list is evaluated from left to right, which fixes the order of the three kinds
        // of draw from the sequence. The 7s must match the lengths of flags and texts.
        for (MENUTEMPLATEITEM& row : rows) row = {flags[next() % 7], next(), texts[next() % 7]};
        HMENU menu = LoadMenuIndirect(rows.data(), static_cast<int>(rows.size()));
        if (!menu) {
            ++refused;
            continue;
        }
        ++made;
        MenuRecord* record = MenuFromHandle(menu);
        LayoutMenuBar(*record, 50, 18, FixedMeasure(8, 16));
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            if (HMENU popup = GetSubMenu(menu, i)) LayoutPopup(*MenuFromHandle(popup), FixedMeasure(8, 16));
            MenuStep(*record, i, 1);
            MenuFindMnemonic(*record, 'f', i);
        }
        EXPECT_TRUE(DestroyMenu(menu));
    }
    // Both outcomes must occur, or the loop would have tested just one of the two paths.
    EXPECT_GT(made, 0);
    EXPECT_GT(refused, 0);
    const char pieces[] = "@topic x {|}\n- #a";
    for (int round = 0; round < 300; ++round) {
        std::string text;
        // Subtracting 1 leaves out the terminating null of the literal. The length, 0 to 59, is
        // drawn once, before the characters.
        for (unsigned n = next() % 60; n > 0; --n) text += pieces[next() % (sizeof pieces - 1)];
        HelpFile file = ParseHelpFile(text);
        // Either there is an error and no topic, or no error and at least one topic; a text
        // without topics may not pass as good.
        EXPECT_EQ(file.error.empty(), !file.topics.empty()) << text;
        for (const HelpTopic& topic : file.topics) LayoutHelpTopic(topic, 40, FixedMeasure(8, 16));
    }
}

}  // namespace
