// Resources: the grid alphabets, names matched without regard to case or by number, and
// the system icons.
#include "win/user/ui_internal.h"

#include <gtest/gtest.h>

namespace {

// Each string is one row and each character one pixel: a hex digit picks a palette colour, '.'
// lets the screen through and 'x' inverts it.
constexpr const char* kIconRows[] = {"0f.x", "9c.."};
constexpr const char* kCursorRows[] = {".#ox", "##.."};
// 'g' lies just past the last hex digit.
constexpr const char* kBadRows[] = {"0g", "00"};
// The second row is one character short of the width of 3 it is decoded with.
constexpr const char* kShortRows[] = {"000", "00"};
constexpr const char* kUpperRows[] = {"Ae"};
constexpr const char* kInverseRows[] = {"0x"};
constexpr const char* kHighRows[] = {"0\xe9"};  // a byte past ASCII, which is no grid character

TEST(ResourceGrid, ColorAlphabetWithMask)
{
    RESOURCEGRID grid{4, 2, kIconRows, 0, 0};
    HostImage color, mask;
    ASSERT_TRUE(DecodeColorGrid(grid, true, &color, &mask));
    // Pixels run row by row, so index 4 is the '9' that starts the second row.
    const HostPixel expectedColor[] = {0x000000, 0xFFFFFF, 0, 0xFFFFFF, 0xFF0000, 0x0000FF, 0, 0};
    // A white mask pixel keeps the screen and the colour is then XORed in: '.' is black over white
    // and changes nothing, 'x' is white over white and inverts. A digit has a black mask, so its
    // colour replaces the screen.
    const HostPixel expectedMask[] = {0, 0, 0xFFFFFF, 0xFFFFFF, 0, 0, 0xFFFFFF, 0xFFFFFF};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(color.pixels[i], expectedColor[i]) << i;
        EXPECT_EQ(mask.pixels[i], expectedMask[i]) << i;
    }
    EXPECT_FALSE(DecodeColorGrid(grid, false, &color, nullptr));  // '.' is no bitmap colour
    EXPECT_FALSE(DecodeColorGrid(RESOURCEGRID{2, 2, kBadRows, 0, 0}, false, &color, nullptr));
    EXPECT_FALSE(DecodeColorGrid(RESOURCEGRID{3, 2, kShortRows, 0, 0}, false, &color, nullptr));
    // An empty grid is refused, so its null row pointer is not taken for a picture.
    EXPECT_FALSE(DecodeColorGrid(RESOURCEGRID{0, 0, nullptr, 0, 0}, false, &color, nullptr));
    EXPECT_FALSE(DecodeColorGrid(RESOURCEGRID{2, 1, kInverseRows, 0, 0}, false, &color, nullptr));  // nor is 'x'
    // Where char is signed this byte is negative, so a check of the upper bound alone would let it
    // through.
    EXPECT_FALSE(DecodeColorGrid(RESOURCEGRID{2, 1, kHighRows, 0, 0}, true, &color, &mask));
    ASSERT_TRUE(DecodeColorGrid(RESOURCEGRID{2, 1, kUpperRows, 0, 0}, false, &color, nullptr));
    EXPECT_EQ(color.pixels[0], 0x00FF00u);  // either case of a digit is the same colour
    EXPECT_EQ(color.pixels[1], 0x00FFFFu);
    // Grey has three equal channels, so this holds in COLORREF's byte order as well as in
    // HostPixel's, which keeps red in the high byte.
    EXPECT_EQ(GridColor(7), RGB(192, 192, 192));
}

// These checks run at compile time, so GridIsValid must stay usable in constant expressions and
// the rows must stay constexpr.
static_assert(GridIsValid(kIconRows, 4, GridAlphabet::Icon));
static_assert(!GridIsValid(kIconRows, 4, GridAlphabet::Bitmap));  // '.' is no bitmap colour
static_assert(!GridIsValid(kShortRows, 3, GridAlphabet::Bitmap));
static_assert(!GridIsValid(kBadRows, 2, GridAlphabet::Bitmap));
static_assert(GridIsValid(kCursorRows, 4, GridAlphabet::Cursor));

TEST(ResourceGrid, CursorAlphabet)
{
    HostCursor cursor;
    ASSERT_TRUE(DecodeCursorGrid(RESOURCEGRID{4, 2, kCursorRows, 1, 1}, &cursor));
    EXPECT_EQ(cursor.hotX, 1);
    // Traced for the first row: '.' is AND 1, XOR 0 (screen); '#' is 0, 0 (black); 'o' is 0, 1
    // (white); 'x' is 1, 1 (inverted).
    EXPECT_EQ(cursor.andMask, (std::vector<uint8_t>{1, 0, 0, 1, 0, 0, 1, 1}));
    EXPECT_EQ(cursor.xorMask, (std::vector<uint8_t>{0, 0, 1, 1, 0, 0, 0, 0}));
    // Hex digits belong to the icon alphabet and are refused in a cursor.
    EXPECT_FALSE(DecodeCursorGrid(RESOURCEGRID{4, 2, kIconRows, 0, 0}, &cursor));
}

// The rows are a flattened tree: the items after an MF_POPUP row belong to that popup until
// MF_END, which is not an item itself. That is why three rows give a popup with one item.
const MENUTEMPLATEITEM kMenuRows[] = {{MF_POPUP, 0, "&File"}, {0, 1, "E&xit"}, {MF_END, 0, nullptr}};
const ACCEL kAccelRows[] = {{FVIRTKEY, 0x2E, 7}};

TEST(ResourceNames, FoundByTextOrNumber)
{
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(uintptr_t{0x77});
    const RESOURCEENTRY entries[] = {
        {ResourceKind::Menu, "TestMenu", kMenuRows, 3},
        {ResourceKind::Accelerators, MAKEINTRESOURCE(5), kAccelRows, 1},
    };
    AddResources(instance, entries, 2);
    HMENU menu = LoadMenu(instance, "TESTMENU");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 1);
    DestroyMenu(menu);
    // The whole name has to match; a registered name that is only its beginning is not enough.
    EXPECT_EQ(LoadMenu(instance, "TestMenus"), nullptr);
    EXPECT_EQ(LoadMenu(instance, MAKEINTRESOURCE(5)), nullptr);  // a menu is no accelerator table
    EXPECT_NE(LoadAccelerators(instance, MAKEINTRESOURCE(5)), nullptr);
    // MAKEINTRESOURCE carries the number in the pointer value itself, so the text "5" is a
    // different name.
    EXPECT_EQ(LoadAccelerators(instance, "5"), nullptr);
    EXPECT_EQ(LoadAccelerators(instance, nullptr), nullptr);
}

TEST(SystemIcons, TheMessageBoxIconsExistAndDiffer)
{
    // The order matters: the colour checks after the loop pick icons by their index here.
    LPCSTR names[] = {IDI_HAND, IDI_QUESTION, IDI_EXCLAMATION, IDI_ASTERISK, IDI_APPLICATION};
    std::vector<HICON> icons;
    for (LPCSTR name : names) {
        HICON icon = LoadIcon(nullptr, name);
        ASSERT_NE(icon, nullptr);
        IconRecord* record = IconFromHandle(icon);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->color.width, 32);
        EXPECT_EQ(record->mask.pixels[0], 0xFFFFFFu);      // the corner shows the screen
        // Pixels are indexed as row * width + column, here row 16, column 16.
        EXPECT_EQ(record->mask.pixels[16 * 32 + 16], 0u);  // the middle is drawn
        EXPECT_EQ(LoadIcon(nullptr, name), icon);          // made once
        icons.push_back(icon);
    }
    EXPECT_EQ(IconFromHandle(icons[2])->color.pixels[8 * 32 + 8], 0xFFFF00u);   // yellow exclamation
    EXPECT_EQ(IconFromHandle(icons[0])->color.pixels[6 * 32 + 16], 0xFF0000u);  // red stop sign
    EXPECT_EQ(LoadIcon(nullptr, MAKEINTRESOURCE(1)), nullptr);
}

}  // namespace
