// wsprintf, the lstr* and Ansi* families and the Windows-1252 ↔ UTF-8 conversion.
#include "win/kernel/kernel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Checks text formatting, string comparison, case mapping and code page conversion, mostly through
// tables of inputs and exact results. Format passes its arguments on to wvsprintf and confirms for
// each call that the returned length matches the text. It fills the buffer beforehand, so a
// missing terminator shows up as a wrong length, and keeps 16 spare bytes behind the largest
// permitted output.
std::string Format(const char* format, ...)
{
    char out[WSPRINTF_MAX + 16];
    std::memset(out, 'Z', sizeof out);
    va_list args;
    va_start(args, format);
    int length = wvsprintf(out, format, args);
    va_end(args);
    EXPECT_EQ(length, static_cast<int>(std::strlen(out)));
    return out;
}

TEST(KernelWsprintf, DirectivesAndFlags)
{
    struct Case {
        std::string got, expected;
    };
    // Precision sets a minimum number of digits apart from the sign, so -5 with %8.3d becomes -005
    // padded to 8. The # prefix is left off for zero, and an unknown directive or a lone % at the
    // end is copied as it stands. The l forms are given 32-bit arguments, so they must be read as
    // 32 bits even where the platform's long is wider.
    const Case cases[] = {
        {Format("%d", 0), "0"},
        {Format("%d", -4), "-4"},
        {Format("%d", INT32_MIN), "-2147483648"},
        {Format("%i|%u", 7, 4000000000u), "7|4000000000"},
        {Format("%u", -1), "4294967295"},
        {Format("%5d|%-5d|%05d", 42, 42, -42), "   42|42   |-0042"},
        {Format("%.3d|%8.3d", 5, -5), "005|    -005"},
        {Format("%x|%X|%04x|%#x|%#X", 255, 255, 10, 255, 0), "ff|FF|000a|0xff|0"},
        {Format("%lx|%ld|%lu", 0xDEADBEEFu, -100000, 3000000000u), "deadbeef|-100000|3000000000"},
        {Format("%c%c", 'O', 'K'), "OK"},
        {Format("[%s]", "C:\\A%B.ICO"), "[C:\\A%B.ICO]"},
        {Format("[%8s|%-8s|%.2s]", "abc", "abc", "abc"), "[     abc|abc     |ab]"},
        {Format("%s", static_cast<const char*>(nullptr)), "(null)"},
        {Format("100%%"), "100%"},
        {Format("%q|%", 1), "%q|%"},
        {Format("Unable to save file:  %s", "Z:\\X.ICO"), "Unable to save file:  Z:\\X.ICO"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
}

TEST(KernelWsprintf, OutputStopsAt1024BytesWithTheTerminator)
{
    std::string big(3000, 'x');
    std::string out = Format("%s%s", big.c_str(), big.c_str());
    EXPECT_EQ(out.size(), size_t{WSPRINTF_MAX - 1});
    // Padding counts towards the limit just like copied text, so a width of 2000 is cut at the
    // same place.
    std::string wide = Format("%2000d", 1);
    EXPECT_EQ(wide.size(), size_t{WSPRINTF_MAX - 1});
}

TEST(KernelLstr, CopiesConcatenatesAndCompares)
{
    char buffer[32] = "";
    EXPECT_EQ(lstrcpy(buffer, "Morv"), buffer);
    EXPECT_EQ(lstrcat(buffer, "ane"), buffer);
    EXPECT_STREQ(buffer, "Morvane");
    EXPECT_EQ(lstrlen(buffer), 7);
    EXPECT_EQ(lstrlen(nullptr), 0);
    // The count of 4 includes the terminator, which leaves three letters.
    lstrcpyn(buffer, "abcdef", 4);
    EXPECT_STREQ(buffer, "abc");

    struct Case {
        const char *a, *b;
        int exact, noCase;
    };
    // Letters are compared first and case only matters between equal ones: "B" follows "a"
    // although its byte is smaller. In "aBc" against "abC" the first difference in case decides,
    // and the capital comes later. A null string compares as an empty one.
    const Case cases[] = {
        {"abc", "abc", 0, 0},
        {"abc", "ABC", -1, 0},  // a small letter before its capital
        {"B", "a", 1, 1},       // alphabetical, not by byte
        {"aBc", "abC", 1, 0},
        {"abc", "abd", -1, -1},
        {"ab", "abc", -1, -1},
        {"\xC9T\xC9", "\xE9t\xE9", 1, 0},  // ÉTÉ and été
        {"", nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // Results are held to exactly -1, 0 or 1, not just to their sign.
        EXPECT_EQ(lstrcmp(c.a, c.b), c.exact) << c.a;
        EXPECT_EQ(lstrcmpi(c.a, c.b), c.noCase) << c.a;
    }
}

TEST(KernelAnsi, CaseMappingCoversWindows1252LatinGreekAndCyrillicLetters)
{
    // Lone bytes (no UTF-8 sequence) are Windows-1252 characters; sequences are Unicode ones,
    // each mapped in as many bytes as it had.
    struct Case {
        const char *lower, *upper;
    };
    const Case cases[] = {
        {"abz\xE0!\xFE \xF7 \xDF \x9A \xFF!", "ABZ\xC0!\xDE \xF7 \xDF \x8A \x9F!"},
        {"caf\xC3\xA9 \xC5\x93 \xC3\xBF", "CAF\xC3\x89 \xC5\x92 \xC5\xB8"},  // café œ ÿ
        {"\xD0\xBF\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD1\x91", "\xD0\x9F\xD0\xA0\xD0\x98\xD0\x92\xD0\x95\xD0\xA2 \xD0\x81"},  // привет ё
        {"\xCE\xB1\xCE\xB2\xCF\x89 \xCE\xAC", "\xCE\x91\xCE\x92\xCE\xA9 \xCE\x86"},  // αβω ά
        {"\xE6\x97\xA5 \xF0\x9F\x98\x80 \xCF\x82", "\xE6\x97\xA5 \xF0\x9F\x98\x80 \xCF\x82"},  // 日 😀 ς: no pair
    };
    for (const Case& c : cases) {
        std::string text = c.lower;
        AnsiUpper(text.data());
        EXPECT_EQ(text, c.upper);
        AnsiLower(text.data());
        EXPECT_EQ(text, c.lower);
        EXPECT_EQ(lstrcmpi(c.lower, c.upper), 0) << c.lower;
        EXPECT_EQ(KernelFoldCase(c.upper), c.lower);
    }
    // A character in the low word of the pointer comes back converted the same way.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AnsiUpper(reinterpret_cast<LPSTR>(uintptr_t{'q'}))), uintptr_t{'Q'});
    // Folded texts sort as lstrcmpi: by code point, lone bytes by their value.
    EXPECT_EQ(lstrcmpi("\xD0\xB0", "\xD0\x91"), -1);  // а before Б
    EXPECT_EQ(lstrcmpi("z", "\xC3\xA9"), -1);
    EXPECT_EQ(lstrcmp("\xD0\xB0", "\xD0\x90"), -1);  // а before А
}

TEST(KernelText, CharactersAreWholeSequencesOrLoneBytes)
{
    // "a", "é", "日", "😀", a lone 0xE9, a cut sequence (its two bytes alone), "z".
    const std::string text = "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xE9\xE6\x97z";
    const size_t starts[] = {0, 1, 3, 6, 10, 11, 12, 13, 14};
    for (size_t i = 0; i + 1 < std::size(starts); ++i) {
        EXPECT_EQ(TextCharLength(text, starts[i]), starts[i + 1] - starts[i]) << starts[i];
        EXPECT_EQ(TextCharStart(text, starts[i + 1]), starts[i]) << starts[i + 1];
        for (size_t inside = starts[i]; inside < starts[i + 1]; ++inside)
            EXPECT_EQ(TextCharFloor(text, inside), starts[i]) << inside;
        EXPECT_EQ(AnsiNext(text.c_str() + starts[i]), text.c_str() + starts[i + 1]);
        EXPECT_EQ(AnsiPrev(text.c_str(), text.c_str() + starts[i + 1]), text.c_str() + starts[i]);
    }
    EXPECT_EQ(TextCharLength(text, text.size()), 0u);
    EXPECT_EQ(TextCharAt(text, 3), U'\x65E5');
    EXPECT_EQ(TextCharAt(text, 6), U'\x1F600');
    EXPECT_EQ(TextCharAt(text, 10), U'\xE9');
    EXPECT_EQ(TextToUtf8(text), "a\xC3\xA9\xE6\x97\xA5\xF0\x9F\x98\x80\xC3\xA9\xC3\xA6\xE2\x80\x94z");
    EXPECT_EQ(TextOfChar(U'\x1F600'), "\xF0\x9F\x98\x80");
}

TEST(KernelText, LoneBytesReachTheHostAsTheirWindows1252Characters)
{
    struct Case {
        std::string text, utf8;
    };
    const Case cases[] = {
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x80", "\xE2\x82\xAC"},  // euro sign
        {"\x9F", "\xC5\xB8"},      // Ÿ
        {"\x93q\x94", "\xE2\x80\x9Cq\xE2\x80\x9D"},
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},  // unassigned bytes: the control characters of their values
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},  // an overlong sequence is two lone bytes
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // so is a surrogate
        {"\xE6\x97\xA5 \xF0\x9F\x98\x80", "\xE6\x97\xA5 \xF0\x9F\x98\x80"},  // UTF-8 as it is
    };
    for (const Case& c : cases) EXPECT_EQ(TextToUtf8(c.text), c.utf8);
    // Every byte that begins no sequence comes back as one character, never lost.
    for (int b = 0x80; b < 0x100; ++b) {
        std::string lone(1, static_cast<char>(b));
        EXPECT_EQ(TextCharLength(TextToUtf8(lone), 0), TextToUtf8(lone).size()) << b;
        EXPECT_EQ(Cp1252ByteOf(TextCharAt(lone, 0)), b) << b;
    }
}

}  // namespace
