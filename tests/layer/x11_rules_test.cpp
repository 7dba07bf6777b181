// The X11 host's rules that need no display: keys and characters, server times on the host's
// clock, button states, 16-bit and other pixel layouts, cursor planes, the clipboard's image formats,
// and the files of a drag's text/uri-list.
#include "win/host/x11/cursor_planes.h"
#include "win/host/x11/bmp_image.h"
#include "win/host/x11/input_rules.h"
#include "win/host/x11/latin1.h"
#include "win/host/x11/pixel_format.h"
#include "win/host/x11/uri_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- the files of a drag ----

TEST(X11UriList, LocalFilesComeInOrderDecodedAndTheRestIsLeftOut)
{
    // An empty files list means that nothing in the list names a usable local file. The call
    // answers with fewer files, or none, and reports no error.
    struct Case {
        const char* what;
        std::string list;
        std::vector<std::string> files;
    } cases[] = {
        {"two files, CR LF", "file:///home/a/one.ico\r\nfile:///tmp/two.ICO\r\n", {"/home/a/one.ico", "/tmp/two.ICO"}},
        {"LF alone, no last end", "file:///a.ico\nfile:///b.ico", {"/a.ico", "/b.ico"}},
        {"escapes", "file:///home/a/my%20icon%2B1.ico\r\n", {"/home/a/my icon+1.ico"}},
        {"UTF-8 escaped", "file:///tmp/%D0%B8.ico\r\n", {"/tmp/\xd0\xb8.ico"}},
        {"this machine by name", "file://localhost/a.ico\r\nfile://box/b.ico\r\n", {"/a.ico", "/b.ico"}},
        {"another machine", "file://elsewhere/a.ico\r\n", {}},
        {"comments and blanks", "# from a file manager\r\n\r\nfile:///a.ico\r\n", {"/a.ico"}},
        {"other schemes", "http://example.org/a.ico\r\nsmb://box/a.ico\r\n", {}},
        {"the scheme in capitals", "FILE:///a.ico\r\n", {"/a.ico"}},
        {"a broken escape", "file:///a%2.ico\r\nfile:///b%zz.ico\r\nfile:///c.ico%\r\n", {}},
        {"an escaped NUL", "file:///a%00.ico\r\n", {}},
        {"no path", "file://\r\nfile://box\r\n", {}},
        {"a fragment", "file:///a.ico#x\r\n", {"/a.ico"}},
        {"empty", "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(X11FilesOfUriList(c.list, "box"), c.files) << c.what;
}

// ---- keys ----

struct KeyCase {
    // An X key symbol in one table, but a hardware key code in the table for X11VirtualKeyAt,
    // which casts it down to unsigned.
    unsigned long keysym;
    // 0 stands for a key that has no virtual key.
    unsigned vk;
};

// Several symbols share one virtual key: both cases of a letter give its capital, Return and
// keypad Enter (0xff0d, 0xff8d) give 0x0d, and the keypad's Left and Delete (0xff96, 0xff9f) match
// the plain ones. Shift+Tab arrives as its own symbol, 0xfe20, and must still be Tab. The media
// key and é have no virtual key and give 0.
TEST(X11Keys, KeySymbolsBecomeWindowsVirtualKeys)
{
    // clang-format off
    const KeyCase cases[] = {
        {'a', 'A'},      {'z', 'Z'},       {'Q', 'Q'},      {'0', '0'},      {'9', '9'},
        {0xffff, 0x2e},  {0xff63, 0x2d},   {0xff08, 0x08},  {0xff0d, 0x0d},  {0xff8d, 0x0d},
        {0xff1b, 0x1b},  {0xffc7, 0x79},   {0xffbe, 0x70},  {0xffc9, 0x7b},  {0xff51, 0x25},
        {0xff52, 0x26},  {0xff53, 0x27},   {0xff54, 0x28},  {0xff96, 0x25},  {0xff9f, 0x2e},
        {0xffe1, 0x10},  {0xffe4, 0x11},   {0xffe9, 0x12},  {0xffb5, 0x65},  {0x0020, 0x20},
        {0x002c, 0xbc},  {0xfe20, 0x09},   {0x1008ff13, 0}, {0x00e9, 0},
    };
    // clang-format on
    for (const KeyCase& c : cases) EXPECT_EQ(X11VirtualKey(c.keysym), c.vk) << std::hex << "keysym " << c.keysym;
}

// A key symbol with the text Xlib would deliver beside it, and the character expected from the
// two; 0 means that the key types nothing.
struct CharCase {
    unsigned long keysym;
    const char* text;
    unsigned ch;
};

// Text and symbol each decide some cases. With Ctrl held the symbol is still 'a' but the text is
// 1, and the text wins. Where the text is empty the symbol fills in: keypad Enter gives 13, and
// 0x20ac, whose value is also the euro's code point, gives itself. Delete brings the text 0x7f and
// must still type nothing.
TEST(X11Keys, TypedTextBecomesCharacters)
{
    // clang-format off
    const CharCase cases[] = {
        {'a', "a", 'a'},         {'A', "A", 'A'},           {'a', "\x01", 0x01},     // Ctrl+A types 1
        {0xff08, "\b", 0x08},    {0xff0d, "\r", 0x0d},      {0xff8d, "", 0x0d},      // KP_Enter: empty text
        {0xff1b, "\x1b", 0x1b},  {0xffff, "\x7f", 0},       {0xffc7, "", 0},         // Delete and F10 type nothing
        {0x00e9, "\xe9", 0xe9},  {0x20ac, "", 0x20ac},      {0xff09, "\t", 0x09},
    };
    // clang-format on
    for (const CharCase& c : cases)
        EXPECT_EQ(X11WindowsChar(c.keysym, c.text, (int)std::strlen(c.text)), c.ch)
            << std::hex << "keysym " << c.keysym;
}

// This lookup serves layouts such as Cyrillic, where the symbol names no Latin letter. Only places
// that carry a character on the US layout answer: 41 is F and 34 is the left bracket, while Escape
// (9), Return (36) and codes at either end of the range give 0.
TEST(X11Keys, KeysWithoutALatinSymbolTakeTheirVirtualKeyFromTheirPlace)
{
    // X key codes of the evdev driver: the US layout's key at that place, nothing elsewhere.
    // clang-format off
    const KeyCase cases[] = {
        {41, 'F'},  {38, 'A'},  {24, 'Q'},  {52, 'Z'},  {10, '1'},  {19, '0'},  {34, 0xdb},
        {47, 0xba}, {48, 0xde}, {49, 0xc0}, {94, 0xe2}, {61, 0xbf}, {9, 0},     {36, 0},
        {108, 0},   {0, 0},     {255, 0},
    };
    // clang-format on
    for (const KeyCase& c : cases) EXPECT_EQ(X11VirtualKeyAt((unsigned)c.keysym), c.vk) << "key code " << c.keysym;
}

TEST(X11Keys, ComposedCharactersBecomeTheirCodePoints)
{
    // Here the character comes as a code point instead of Latin-1 text; a code of 0 means that
    // none was delivered, so the symbol alone must decide.
    struct Case {
        unsigned long keysym;
        uint32_t code;
        unsigned ch;
    };
    // clang-format off
    const Case cases[] = {
        {'e', 0xea, 0xea},      {'a', 'a', 'a'},         {0x20ac, 0x20ac, 0x20ac}, {0, 0x2026, 0x2026},
        {0, 0x0178, 0x178},     {0, 0x0430, 0x430},      {0, 0x0081, 0},           {0, 0x7f, 0},
        {0xff0d, '\r', 0x0d},  {0xff8d, 0, 0x0d},       {0x20ac, 0, 0x20ac},      {0, 0x1f600, 0x1f600},
        {0, 0x4e2d, 0x4e2d},    {0, 0xd800, 0},
    };
    // clang-format on
    for (const Case& c : cases)
        EXPECT_EQ(X11WindowsCharOf(c.keysym, c.code), c.ch) << std::hex << "keysym " << c.keysym << " code " << c.code;
}

// ---- event times ----

struct Stamp {
    // The event's stamp on the server's clock, the host's clock when the event was read, and the
    // host time the event should be given.
    uint32_t server, readAt, hostTime;
};

// Feeds the stamps in order through one clock. The order matters, because the smallest gap between
// stamp and reading seen so far sets the offset for the stamps after it.
void ExpectStamps(std::initializer_list<Stamp> stamps)
{
    X11Clock clock;
    int i = 0;
    for (const Stamp& s : stamps) EXPECT_EQ(X11HostTime(&clock, s.server, s.readAt), s.hostTime) << "event " << i++;
}

// Events read together after a stall keep the distance between their stamps.
TEST(X11Times, EventsReadLateKeepTheirDistance)
{
    // The first event sets the offset to 5100 - 100 = 5000. The second is read 8300 after its
    // stamp, a larger gap, so the offset stays and it gets 700 + 5000 = 5700.
    ExpectStamps({{100, 5100, 5100}, {700, 9000, 5700}, {1300, 9001, 6300}});
}
// An event read sooner after its stamp than any before shows the true offset from then on.
TEST(X11Times, TheSmallestGapIsTheOffset) { ExpectStamps({{100, 5200, 5200}, {200, 5250, 5250}, {300, 5400, 5350}}); }
TEST(X11Times, TheClocksWrap)
{
    // All sums are modulo 2^32. The first gap is 50 - 0xffffff00 = 306, so stamp 0x10 becomes 16 +
    // 306 = 322, or 0x142. The third gap is 0x150 - 0x20 = 304, smaller than 306, so it becomes
    // the new offset and the event gets the very time it was read.
    ExpectStamps({{0xffffff00u, 50, 50}, {0x00000010u, 400, 0x142}, {0x00000020u, 0x150, 0x150}});
}

// An X button event carries the button state from just before it, so the press has to be added and
// the release taken away. X numbers the right button 3, and here it is bit 4.
TEST(X11Buttons, StateAfterPressAndRelease)
{
    EXPECT_EQ(X11ButtonsAfter(0, 1, true), 1u);
    // Left is already held (1) and right goes down (4): 1 + 4 = 5.
    EXPECT_EQ(X11ButtonsAfter(1, 3, true), 5u);
    EXPECT_EQ(X11ButtonsAfter(5, 1, false), 4u);  // X still shows the released button as held
    EXPECT_EQ(X11ButtonsAfter(4, 4, true), 4u);   // a wheel is no button here
}

// ---- pixels ----

TEST(X11Pixels, MasksGiveChannels)
{
    X11PixelFormat f;
    // 0xf800 is five set bits starting at bit 11, which gives shift 11 and 5 bits.
    ASSERT_TRUE(X11FormatFromMasks(0xf800, 0x07e0, 0x001f, 16, &f));
    EXPECT_EQ(f.red.shift, 11);
    EXPECT_EQ(f.red.bits, 5);
    EXPECT_EQ(f.green.bits, 6);
    EXPECT_FALSE(X11FormatFromMasks(0xf0f000, 0xff00, 0xff, 32, &f));  // a gap
    // A channel without bits is refused too, since no shift or width can be had from it.
    EXPECT_FALSE(X11FormatFromMasks(0, 0xff00, 0xff, 32, &f));
    EXPECT_FALSE(X11FormatFromMasks(0xff0000, 0xff00, 0xff, 24, &f));  // packed 3-byte pixels
}

// One layout given by its channel masks, a host pixel, its value on that layout, and what
// unpacking that value gives. Narrow channels lose low bits, so back may differ from in.
struct PixelCase {
    unsigned long r, g, b;
    HostPixel in;
    uint32_t packed;
    HostPixel back;
};

TEST(X11Pixels, PackAndUnpackOnEachLayout)
{
    // Packing cuts low bits off and unpacking repeats the high bits into the gap. For 0x808080 at
    // 5-6-5, red is 0x80 >> 3 = 16, which widens to 16 << 3 | 16 >> 2 = 0x84; green is 32, which
    // widens to 0x82. Repeating the bits is what brings white back as 0xff and not 0xf8. At 30
    // bits a channel is only shifted up, so 0xff packs as 0x3fc.
    const PixelCase cases[] = {
        {0xf800, 0x07e0, 0x001f, 0xffffff, 0xffff, 0xffffff},  // 16 bits: white stays white
        {0xf800, 0x07e0, 0x001f, 0x000000, 0x0000, 0x000000}, {0xf800, 0x07e0, 0x001f, 0xff0000, 0xf800, 0xff0000},
        {0xf800, 0x07e0, 0x001f, 0x808080, 0x8410, 0x848284},
        {0x7c00, 0x03e0, 0x001f, 0x00ff00, 0x03e0, 0x00ff00},  // 15 bits
        {0x7c00, 0x03e0, 0x001f, 0xc0c0c0, 0x6318, 0xc6c6c6},
        {0xff0000, 0xff00, 0xff, 0x123456, 0x123456, 0x123456},        // 24 in 32
        {0xff, 0xff00, 0xff0000, 0x123456, 0x563412, 0x123456},        // blue first
        {0x3ff00000, 0xffc00, 0x3ff, 0xff8001, 0x3fc80004, 0xff8001},  // 30 bits
    };
    for (const PixelCase& c : cases) {
        X11PixelFormat f;
        // The last argument is the bits per pixel. Blue is tested as well as red because in the
        // blue-first layout the red mask is only 0xff.
        ASSERT_TRUE(X11FormatFromMasks(c.r, c.g, c.b, c.r > 0xffff || c.b > 0xffff ? 32 : 16, &f));
        EXPECT_EQ(X11PackPixel(f, c.in), c.packed) << std::hex << c.in;
        // Unpacks the expected value, not the result of the line above, so each direction is
        // checked on its own.
        EXPECT_EQ(X11UnpackPixel(f, c.packed), c.back) << std::hex << c.in;
    }
}

TEST(X11Pixels, RowsConvertBothWaysAt16Bits)
{
    X11PixelFormat f;
    ASSERT_TRUE(X11FormatFromMasks(0xf800, 0x07e0, 0x001f, 16, &f));
    // Full and empty channels survive 5-6-5 exactly, so this row can be compared without allowing
    // for lost bits.
    const HostPixel row[3] = {0xff0000, 0x00ff00, 0x0000ff};
    uint16_t packed[3];
    X11PackRow(f, row, 3, packed);
    EXPECT_EQ(packed[0], 0xf800);
    EXPECT_EQ(packed[2], 0x001f);
    HostPixel back[3];
    X11UnpackRow(f, packed, 3, back);
    EXPECT_EQ(std::vector<HostPixel>(back, back + 3), std::vector<HostPixel>(row, row + 3));
}

// ---- cursors ----

HostCursor GridCursor(const std::vector<std::string>& rows)
{
    // 'a' AND 1 XOR 0 (clear), '#' black, 'o' white, '~' invert
    HostCursor c;
    // The first row sets the width, so there must be at least one row and all must be equally
    // long.
    c.width = (int)rows[0].size();
    c.height = (int)rows.size();
    for (const std::string& row : rows)
        for (char ch : row) {
            // The masks combine as on Windows: AND 0 with XOR 0 is black, 0 with 1 white, 1 with 0
            // leaves the screen and 1 with 1 inverts it. A character other than 'a', 'o' and '~'
            // comes out black.
            c.andMask.push_back(ch == 'a' || ch == '~');
            c.xorMask.push_back(ch == 'o' || ch == '~');
        }
    return c;
}

// Draws the planes back as text for comparison: '.' where the mask is clear, whatever the source
// holds there, otherwise 'o' for white and '#' for black.
std::vector<std::string> Shades(const X11CursorPlanes& p)
{
    std::vector<std::string> rows;
    // Rows are padded to whole bytes: 5 pixels take one byte, 9 would take two.
    int stride = (p.width + 7) / 8;
    for (int y = 0; y < p.height; ++y) {
        std::string row;
        for (int x = 0; x < p.width; ++x) {
            // The lowest bit of a byte is its leftmost pixel, the order of X bitmaps.
            bool shown = p.mask[y * stride + x / 8] >> (x % 8) & 1, white = p.source[y * stride + x / 8] >> (x % 8) & 1;
            row += !shown ? '.' : white ? 'o' : '#';
        }
        rows.push_back(row);
    }
    return rows;
}

// A two-colour X cursor cannot invert what lies beneath it. The inverted pixel at (2, 1) turns
// black and its eight clear neighbours white, so that it shows on any background. The plain black
// pixel at (0, 3) gets no such edge.
TEST(X11Cursors, InvertedPixelsBecomeBlackWithAWhiteEdge)
{
    X11CursorPlanes p;
    ASSERT_TRUE(X11MakeCursorPlanes(GridCursor({"aaaaa", "aa~aa", "aaaaa", "#oaaa", "aaaaa"}), &p));
    EXPECT_EQ(Shades(p), (std::vector<std::string>{".ooo.", ".o#o.", ".ooo.", "#o...", "....."}));
}

TEST(X11Cursors, PlanesOfWrongSizeAreRefused)
{
    HostCursor c = GridCursor({"aa", "aa"});
    // Leaves three XOR entries for a 2 × 2 cursor.
    c.xorMask.pop_back();
    X11CursorPlanes p;
    EXPECT_FALSE(X11MakeCursorPlanes(c, &p));
}

// ---- Latin-1 text ----

TEST(X11Text, Latin1AndUtf8)
{
    // A byte from 0x80 up becomes two: 0xe9 gives 0xc0 | 0xe9 >> 6 = 0xc3, then 0x80 | 0xe9 & 0x3f
    // = 0xa9.
    const uint8_t latin[] = {'c', 'a', 'f', 0xe9, ' ', 0xa0, 0xff};
    EXPECT_EQ(X11Latin1ToUtf8(latin, sizeof latin), "caf\xc3\xa9 \xc2\xa0\xc3\xbf");
    struct Case {
        const char* utf8;
        const char* latin;
    };
    // A whole character beyond Latin-1 leaves one '?', however many bytes it had, while malformed
    // bytes vanish without a mark. A valid byte that follows a broken lead byte is kept.
    const Case cases[] = {
        {"caf\xc3\xa9", "caf\xe9"}, {"\xe2\x82\xac 5", "? 5"},  // the euro sign is beyond Latin-1
        {"\xf0\x9f\x98\x80!", "?!"},                            // so is anything of four bytes
        {"a\xc3", "a"},                                         // a sequence cut at the end
        {"\x80\xbfz", "z"},                                     // stray continuation bytes
        {"\xc3\x28", "("},                                      // a lead byte without its continuation
    };
    for (const Case& c : cases) EXPECT_EQ(X11Utf8ToLatin1(c.utf8), c.latin) << c.utf8;
}

// A title goes straight into WM_NAME as STRING only when it is Latin-1 text; anything else
// is left to compound text.
TEST(X11Text, Latin1TextForStringProperties)
{
    struct Case {
        const char* utf8;
        bool plain;
        // Null where the text is refused; the output is not compared then.
        const char* latin;
    };
    const Case cases[] = {
        {"Morvane - checker.ico", true, "Morvane - checker.ico"},
        {"", true, ""},
        {"caf\xc3\xa9 \xc2\xa0\xc3\xbf", true, "caf\xe9 \xa0\xff"},  // the top of Latin-1
        {"a\tb\nc", true, "a\tb\nc"},                              // the two controls STRING allows
        {"\xe2\x82\xac", false, nullptr},                           // the euro sign
        {"\xd0\x9f", false, nullptr},                                // Cyrillic
        {"\xc2\x85", false, nullptr},                                // a C1 control
        {"a\rb", false, nullptr}, {"\x7f", false, nullptr},          // other controls
        {"a\xc3", false, nullptr}, {"\xc3\x28", false, nullptr},    // cut or malformed sequences
        {"\xc1\xa1", false, nullptr},                                // an overlong 'a'
    };
    for (const Case& c : cases) {
        // Starts filled, so that an accepted title, the empty one above all, must replace the old
        // content and not append to it or leave it.
        std::string latin = "left over";
        EXPECT_EQ(X11Utf8IsLatin1Text(c.utf8, &latin), c.plain) << c.utf8;
        if (c.plain) {
            EXPECT_EQ(latin, c.latin) << c.utf8;
        }
    }
}

// ---- clipboard images ----

HostImage Sample(int w, int h)
{
    HostImage image{w, h, std::vector<HostPixel>((size_t)w * h)};
    // The unsigned product wraps and scatters the values, so swapped rows, columns or channels
    // would show. The top byte is cleared because whole pixels are compared after decoding and the
    // formats carry only the three colours.
    for (int i = 0; i < w * h; ++i) image.pixels[i] = (HostPixel)(i * 2654435761u) & 0xffffff;
    return image;
}

TEST(X11Images, PngAndBmpRoundTrip)
{
    // The widths 1, 3 and 33 are not multiples of four, where mistakes in row padding come to
    // light. The limit passed is exactly w * h, so an image right at the limit must be accepted.
    for (auto [w, h] : {std::pair{1, 1}, {32, 32}, {3, 7}, {33, 2}}) {
        HostImage image = Sample(w, h), back;
        X11Bytes png, bmp;
        ASSERT_TRUE(EncodePng(image, &png));
        ASSERT_TRUE(DecodePng(png.data(), png.size(), w * h, &back));
        EXPECT_EQ(back.pixels, image.pixels) << w << "x" << h << " png";
        ASSERT_TRUE(X11EncodeBmp(image, &bmp));
        ASSERT_TRUE(X11DecodeBmp(bmp.data(), bmp.size(), w * h, &back));
        EXPECT_EQ(back.width, w);
        EXPECT_EQ(back.pixels, image.pixels) << w << "x" << h << " bmp";
    }
}

TEST(X11Images, TooManyPixelsAreRefusedFromTheHeader)
{
    // 200 pixels against a limit of 199, one too many. The single pixel 7 in back is there to show
    // that a refusal leaves the caller's image alone.
    HostImage image = Sample(20, 10), back{1, 1, {7}};
    X11Bytes png, bmp;
    ASSERT_TRUE(EncodePng(image, &png));
    ASSERT_TRUE(X11EncodeBmp(image, &bmp));
    EXPECT_FALSE(DecodePng(png.data(), png.size(), 199, &back));
    EXPECT_FALSE(X11DecodeBmp(bmp.data(), bmp.size(), 199, &back));
    EXPECT_EQ(back.pixels, std::vector<HostPixel>{7});  // untouched
}

// Writes v lowest byte first, as BMP files store numbers; at + 4 must not pass the end of b.
void Put32(X11Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i) b[at + i] = v >> (8 * i) & 0xff;
}

TEST(X11Images, CorruptAndUnsupportedFilesAreRefused)
{
    X11Bytes png, bmp;
    ASSERT_TRUE(EncodePng(Sample(16, 16), &png));
    ASSERT_TRUE(X11EncodeBmp(Sample(16, 16), &bmp));
    HostImage out;
    // The header is still whole here, so the refusal has to come from the missing image data.
    X11Bytes truncatedPng(png.begin(), png.begin() + png.size() / 2);
    EXPECT_FALSE(DecodePng(truncatedPng.data(), truncatedPng.size(), 1 << 20, &out));
    X11Bytes garbage(500, 0x5a);
    EXPECT_FALSE(DecodePng(garbage.data(), garbage.size(), 1 << 20, &out));
    EXPECT_FALSE(X11DecodeBmp(garbage.data(), garbage.size(), 1 << 20, &out));
    // The offsets patched below count from the start of the file, whose file header takes 14
    // bytes: pixel data offset at 10, width at 18, height at 22, compression at 30.
    X11Bytes huge = bmp;  // claims 30000 × 30000: refused before any pixel is read
    Put32(huge, 18, 30000);
    Put32(huge, 22, 30000);
    // 30000 × 30000 is 900,000,000, which is below the limit of 1 << 30 (1,073,741,824). The limit
    // does not stop this one; the claim has to be held against the bytes present.
    EXPECT_FALSE(X11DecodeBmp(huge.data(), huge.size(), 1 << 30, &out));
    // Even one missing byte at the end must be refused.
    X11Bytes truncatedBmp(bmp.begin(), bmp.end() - 1);
    EXPECT_FALSE(X11DecodeBmp(truncatedBmp.data(), truncatedBmp.size(), 1 << 20, &out));
    X11Bytes rle = bmp;
    Put32(rle, 30, 1);  // BI_RLE8
    EXPECT_FALSE(X11DecodeBmp(rle.data(), rle.size(), 1 << 20, &out));
    X11Bytes offsetBeyond = bmp;
    Put32(offsetBeyond, 10, 0x7fffffff);
    EXPECT_FALSE(X11DecodeBmp(offsetBeyond.data(), offsetBeyond.size(), 1 << 20, &out));
    X11Bytes zeroWidth = bmp;
    Put32(zeroWidth, 18, 0);
    EXPECT_FALSE(X11DecodeBmp(zeroWidth.data(), zeroWidth.size(), 1 << 20, &out));
}

X11Bytes FourBitDib(bool topDown)
{
    // A bare BITMAPINFOHEADER, 2 colours used, 3 × 2 pixels at 4 bits: rows of 4 bytes.
    X11Bytes b(40 + 8 + 8, 0);
    Put32(b, 0, 40);
    Put32(b, 4, 3);
    // A negative height marks rows stored from the top down; otherwise the first row in the file
    // is the bottom one.
    Put32(b, 8, topDown ? (uint32_t)-2 : 2);
    b[12] = 1;
    b[14] = 4;
    // The count of colours used places the pixels: 40 + 2 × 4 = 48. Left at 0 it would mean all 16
    // colours of a 4-bit image, and the pixels would be sought at 104.
    Put32(b, 32, 2);
    Put32(b, 40, 0x00ff0000);  // index 0: red (B, G, R, 0 in the file)
    Put32(b, 44, 0x000000ff);  // index 1: blue
    // The high half of a byte is the left pixel. Three pixels fill 12 bits and the row is padded
    // to 4 bytes, so the second row starts at 52.
    b[48] = 0x01;
    b[49] = 0x00;  // first row in the file: 0 1 0
    b[52] = 0x11;
    b[53] = 0x10;  // second: 1 1 1
    return b;
}

TEST(X11Images, PaletteDibsBottomUpAndTopDown)
{
    HostImage up, down;
    X11Bytes a = FourBitDib(false), b = FourBitDib(true);
    ASSERT_TRUE(X11DecodeBmp(a.data(), a.size(), 100, &up));
    ASSERT_TRUE(X11DecodeBmp(b.data(), b.size(), 100, &down));
    // Both DIBs hold the same pixel bytes, so the results differ only in the order of their two
    // rows.
    const std::vector<HostPixel> fileOrder = {0xff0000, 0x0000ff, 0xff0000, 0x0000ff, 0x0000ff, 0x0000ff};
    const std::vector<HostPixel> flipped = {0x0000ff, 0x0000ff, 0x0000ff, 0xff0000, 0x0000ff, 0xff0000};
    EXPECT_EQ(down.pixels, fileOrder);
    EXPECT_EQ(up.pixels, flipped);
}

TEST(X11Images, SixteenBitBitfieldsWidenToEightBitChannels)
{
    // Header, three masks and one row: two pixels of 2 bytes fill the 4 bytes exactly, so no
    // padding follows.
    X11Bytes b(40 + 12 + 4, 0);
    Put32(b, 0, 40);
    Put32(b, 4, 2);
    Put32(b, 8, 1);
    b[12] = 1;
    b[14] = 16;
    Put32(b, 16, 3);  // BI_BITFIELDS, masks after the header
    Put32(b, 40, 0xf800);
    Put32(b, 44, 0x07e0);
    Put32(b, 48, 0x001f);
    b[52] = 0xff;
    b[53] = 0xff;  // white
    // Lowest byte first, so 00 f8 reads as 0xf800, the whole red mask.
    b[54] = 0x00;
    b[55] = 0xf8;  // red
    HostImage out;
    ASSERT_TRUE(X11DecodeBmp(b.data(), b.size(), 10, &out));
    // Full 5-bit and 6-bit channels must widen to 0xff, not to 0xf8 or 0xfc.
    EXPECT_EQ(out.pixels, (std::vector<HostPixel>{0xffffff, 0xff0000}));
}

}  // namespace
