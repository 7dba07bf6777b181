// Windows-1252 text: the conversion to and from the host's UTF-8, case mapping, and the
// lstr* and Ansi* families. Null pointers read as empty text, so that no call crashes.
#include "win/kernel/kernel.h"
#include "win/kernel/kernel_internal.h"

#include <cstring>

namespace {

// Unicode code points of bytes 0x80 … 0x9F; the five unassigned ones map onto themselves.
// clang-format off
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
// clang-format on

char32_t CodePointOf(uint8_t byte)
{
    // Only 0x80 to 0x9F need the table; elsewhere byte and code point are the same number. 0x80
    // gives 0x20AC, while 0xE9 stays 0xE9.
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int ByteOf(char32_t code)
{
    // Code points 0x80 to 0x9F are left out here because most of those bytes mean something else.
    // They fall to the search: 0x81 finds itself in the table and gives byte 0x81, but 0x80 is not
    // in it and gives -1.
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (kHighControls[i] == code) return 0x80 + i;
    return -1;
}

// Three bytes are the longest form needed: the codes come from CodePointOf, whose results fit in
// 16 bits. 0x20AC becomes E2 82 AC.
void AppendUtf8(std::string* out, char32_t code)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

// Decodes one UTF-8 sequence at text[*at]; -1 (and one byte consumed) when malformed.
long NextCodePoint(std::string_view text, size_t* at)
{
    uint8_t lead = static_cast<uint8_t>(text[(*at)++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many bytes follow; 0x80 to 0xBF can only continue a sequence, so as
    // a lead it is malformed.
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    // The length check keeps the loop below from reading past the end of a text cut off inside a
    // sequence.
    if (extra < 0 || lead > 0xF4 || *at + extra > text.size()) return -1;
    // The mask keeps the lead's payload bits: 0x1F for one following byte, 0x0F for two, 0x07 for
    // three.
    long code = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        uint8_t next = static_cast<uint8_t>(text[*at]);
        // The offending byte is not consumed, so the next call starts on it: after E2 41 the 'A'
        // is still converted.
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
        ++*at;
    }
    static const long kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    // Refuses a code written longer than necessary (C0 80 decodes to 0, below 0x80), codes past
    // the Unicode range, and UTF-16 surrogates.
    if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code < 0xE000)) return -1;
    return code;
}

// Converts; unwritable characters become replacement, or fail when replacement is 0.
bool ConvertToCp1252(std::string_view utf8, char replacement, std::string* out)
{
    out->clear();
    for (size_t at = 0; at < utf8.size();) {
        long code = NextCodePoint(utf8, &at);
        int byte = code < 0 ? -1 : ByteOf(static_cast<char32_t>(code));
        // On failure out holds the part converted so far.
        if (byte < 0 && !replacement) return false;
        out->push_back(byte < 0 ? replacement : static_cast<char>(byte));
    }
    return true;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// A pointer whose bits above the low 16 are zero is a character passed by value; null counts as
// one too.
bool CarriesOneCharacter(const char* pointer) { return (reinterpret_cast<uintptr_t>(pointer) >> 16) == 0; }

}  // namespace

// ---- case mapping --------------------------------------------------------------------

uint8_t Cp1252Upper(uint8_t c)
{
    if (c >= 'a' && c <= 'z') return c - 32;
    // Capitals lie 32 below their small letters here, except that 0xF7 is the division sign. 0xFF
    // lies outside the range since its capital is 0x9F, not 0xDF.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    switch (c) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return c;
    }
}

uint8_t Cp1252Lower(uint8_t c)
{
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    switch (c) {
    case 0x8A: return 0x9A;
    case 0x8C: return 0x9C;
    case 0x8E: return 0x9E;
    case 0x9F: return 0xFF;
    default: return c;
    }
}

bool Cp1252EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Cp1252Lower(static_cast<uint8_t>(a[i])) != Cp1252Lower(static_cast<uint8_t>(b[i]))) return false;
    return true;
}

// ---- conversion ----------------------------------------------------------------------

std::string Cp1252ToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) AppendUtf8(&out, CodePointOf(static_cast<uint8_t>(c)));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8, char replacement)
{
    std::string out;
    // A replacement of 0 would make the conversion stop at the first unwritable character, so '?'
    // takes its place.
    ConvertToCp1252(utf8, replacement ? replacement : '?', &out);
    return out;
}

BOOL Utf8ToCp1252Exact(std::string_view utf8, std::string* out)
{
    // Converted into a local string first, so that *out keeps its old content on failure.
    std::string converted;
    if (!ConvertToCp1252(utf8, 0, &converted)) return FALSE;
    *out = std::move(converted);
    return TRUE;
}

// ---- lstr* ---------------------------------------------------------------------------

int lstrlen(LPCSTR text) { return static_cast<int>(std::strlen(OrEmpty(text))); }

LPSTR lstrcpy(LPSTR out, LPCSTR text)
{
    if (!out) return nullptr;
    // The ranges may overlap, which memmove allows; the extra byte is the terminating zero.
    std::memmove(out, OrEmpty(text), std::strlen(OrEmpty(text)) + 1);
    return out;
}

LPSTR lstrcpyn(LPSTR out, LPCSTR text, int size)
{
    if (!out || size <= 0) return out;
    size_t length = std::strlen(OrEmpty(text));
    // size includes the terminating zero: "abcdef" with size 4 becomes "abc".
    if (length > static_cast<size_t>(size - 1)) length = static_cast<size_t>(size - 1);
    std::memmove(out, OrEmpty(text), length);
    out[length] = '\0';
    return out;
}

LPSTR lstrcat(LPSTR out, LPCSTR text)
{
    if (!out) return nullptr;
    lstrcpy(out + std::strlen(out), text);
    return out;
}

// Alphabetical as Windows' language driver sorts: letters without regard to case first;
// of two texts that differ only in case, the one with the small letter first comes first.
int lstrcmp(LPCSTR a, LPCSTR b)
{
    int folded = lstrcmpi(a, b);
    if (folded != 0) return folded;
    const uint8_t* x = reinterpret_cast<const uint8_t*>(OrEmpty(a));
    const uint8_t* y = reinterpret_cast<const uint8_t*>(OrEmpty(b));
    while (*x && *x == *y) ++x, ++y;
    if (*x == *y) return 0;
    // The texts are equal without case, so these two bytes are the two cases of one letter. For
    // "a" and "A", x is the small one and the result is -1.
    return Cp1252Lower(*x) == *x ? -1 : 1;
}

int lstrcmpi(LPCSTR a, LPCSTR b)
{
    const uint8_t* x = reinterpret_cast<const uint8_t*>(OrEmpty(a));
    const uint8_t* y = reinterpret_cast<const uint8_t*>(OrEmpty(b));
    for (;; ++x, ++y) {
        // Bytes are compared unsigned, so accented letters sort after ASCII. The terminating zero
        // sorts lowest: "ab" comes before "abc".
        int order = Cp1252Lower(*x) - Cp1252Lower(*y);
        if (order != 0) return order > 0 ? 1 : -1;
        if (*x == 0) return 0;
    }
}

// ---- Ansi* ---------------------------------------------------------------------------

static LPSTR MapCase(LPSTR text, uint8_t (*map)(uint8_t))
{
    if (CarriesOneCharacter(text)) {
        uintptr_t value = reinterpret_cast<uintptr_t>(text);
        // Only the low byte is mapped and no memory is read: 0x0061 becomes 0x0041 with
        // Cp1252Upper. Null comes back as null, as both maps leave 0 alone.
        return reinterpret_cast<LPSTR>((value & ~uintptr_t{0xFF}) | map(value & 0xFF));
    }
    for (char* p = text; *p; ++p) *p = static_cast<char>(map(static_cast<uint8_t>(*p)));
    return text;
}

LPSTR AnsiUpper(LPSTR text) { return MapCase(text, Cp1252Upper); }
LPSTR AnsiLower(LPSTR text) { return MapCase(text, Cp1252Lower); }

static UINT MapCaseBuffer(LPSTR text, UINT length, uint8_t (*map)(uint8_t))
{
    if (!text) return 0;
    // Goes by length alone: a zero byte maps to itself and does not end the loop.
    for (UINT i = 0; i < length; ++i) text[i] = static_cast<char>(map(static_cast<uint8_t>(text[i])));
    return length;
}

UINT AnsiUpperBuff(LPSTR text, UINT length) { return MapCaseBuffer(text, length, Cp1252Upper); }
UINT AnsiLowerBuff(LPSTR text, UINT length) { return MapCaseBuffer(text, length, Cp1252Lower); }

// Windows-1252 has no double-byte characters: every character is one byte.
LPSTR AnsiNext(LPCSTR current)
{
    if (!current) return nullptr;
    // At the terminating zero the pointer stays put, so a caller cannot step past the end.
    return const_cast<LPSTR>(*current ? current + 1 : current);
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current) return nullptr;
    return const_cast<LPSTR>(current > start ? current - 1 : current);
}
