// The program's text: UTF-8, as later Windows allows for its 8-bit code page, where a byte
// that begins no well-formed sequence stands alone for its Windows-1252 character (text
// written in that code page, a host name in another encoding). Its characters, case mapping,
// the conversions to and from the host, and the lstr* and Ansi* families. Null pointers
// read as empty text, so that no call crashes.
#include "win/kernel/kernel.h"
#include "win/kernel/kernel_internal.h"

#include <algorithm>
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

void AppendUtf8(std::string* out, char32_t code)
{
    if (code < 0x80) {
        out->push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out->push_back(static_cast<char>(0xC0 | (code >> 6)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | (code >> 12)));
        out->push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | (code >> 18)));
        out->push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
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

// Case pairs beyond Windows-1252, for the letters of Latin Extended-A, Greek and Cyrillic:
// each row maps capitals first..last (every `step`-th) onto capital + delta.
struct CaseRange {
    char32_t first, last;
    int delta, step;
};
// clang-format off
constexpr CaseRange kCaseRanges[] = {
    {0x00C0, 0x00D6, 32, 1}, {0x00D8, 0x00DE, 32, 1}, {0x0100, 0x012E, 1, 2}, {0x0132, 0x0136, 1, 2},
    {0x0139, 0x0147, 1, 2},  {0x014A, 0x0176, 1, 2},  {0x0179, 0x017D, 1, 2}, {0x0178, 0x0178, -0x79, 1},
    {0x0386, 0x0386, 38, 1}, {0x0388, 0x038A, 37, 1}, {0x038C, 0x038C, 64, 1}, {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1}, {0x03A3, 0x03AB, 32, 1}, {0x0400, 0x040F, 80, 1}, {0x0410, 0x042F, 32, 1},
    {0x0460, 0x0480, 1, 2},  {0x048A, 0x04BE, 1, 2},  {0x04D0, 0x04FE, 1, 2},
};
// clang-format on

char32_t CharLower(char32_t c)
{
    if (c < 0x80) return c >= 'A' && c <= 'Z' ? c + 32 : c;
    for (const CaseRange& r : kCaseRanges)
        if (c >= r.first && c <= r.last && (c - r.first) % r.step == 0) return c + r.delta;
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

char32_t CharUpper(char32_t c)
{
    if (c < 0x80) return c >= 'a' && c <= 'z' ? c - 32 : c;
    for (const CaseRange& r : kCaseRanges) {
        char32_t capital = c - r.delta;
        if (capital >= r.first && capital <= r.last && (capital - r.first) % r.step == 0) return capital;
    }
    return c;
}

// One character mapped by map, written back in as many bytes as it had: a lone byte by its
// Windows-1252 pair, a sequence by its Unicode pair when that takes the same bytes.
void MapChar(std::string_view text, size_t at, size_t length, char32_t (*map)(char32_t), std::string* out)
{
    char32_t code = TextCharAt(text, at);
    std::string mapped;
    if (length == 1) {
        int byte = ByteOf(map(code));
        mapped.push_back(byte >= 0 ? static_cast<char>(byte) : text[at]);
    } else {
        AppendUtf8(&mapped, map(code));
        if (mapped.size() != length) mapped = text.substr(at, length);
    }
    out->append(mapped);
}

std::string MapText(std::string_view text, char32_t (*map)(char32_t))
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {  // ASCII, most of every name: mapped in place of the general path
            out.push_back(static_cast<char>(map(byte)));
            ++at;
            continue;
        }
        size_t length = TextCharLength(text, at);
        MapChar(text, at, length, map, &out);
        at += length;
    }
    return out;
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

// A pointer whose bits above the low 16 are zero is a character passed by value; null counts as
// one too.
bool CarriesOneCharacter(const char* pointer) { return (reinterpret_cast<uintptr_t>(pointer) >> 16) == 0; }

}  // namespace

// ---- the program's characters ----------------------------------------------------------

size_t TextCharLength(std::string_view text, size_t at)
{
    if (at >= text.size()) return 0;
    size_t next = at;
    return NextCodePoint(text, &next) < 0 ? 1 : next - at;
}

size_t TextCharFloor(std::string_view text, size_t at)
{
    at = std::min(at, text.size());
    // The nearest byte before that is no continuation byte starts the only sequence that
    // could hold `at`; continuation bytes that no lead byte owns stand alone.
    for (size_t q = at; q + 3 >= at && q > 0;) {
        --q;
        if ((static_cast<uint8_t>(text[q]) & 0xC0) == 0x80) continue;
        return q + TextCharLength(text, q) > at ? q : at;
    }
    return at;
}

size_t TextCharStart(std::string_view text, size_t at)
{
    at = std::min(at, text.size());
    return at == 0 ? 0 : TextCharFloor(text, at - 1);
}

char32_t TextCharAt(std::string_view text, size_t at)
{
    if (at >= text.size()) return 0;
    size_t next = at;
    long code = NextCodePoint(text, &next);
    return code < 0 ? CodePointOf(static_cast<uint8_t>(text[at])) : static_cast<char32_t>(code);
}

std::string TextToUtf8(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size();) {
        size_t length = TextCharLength(text, at);
        if (length > 1 || static_cast<uint8_t>(text[at]) < 0x80)
            out.append(text.substr(at, length));
        else
            AppendUtf8(&out, CodePointOf(static_cast<uint8_t>(text[at])));
        at += length;
    }
    return out;
}

std::string KernelFoldCase(std::string_view text) { return MapText(text, CharLower); }

int Cp1252ByteOf(char32_t code) { return ByteOf(code); }

// Compares as the folded texts compare, a character at a time, without making them.
int KernelCompareNoCase(std::string_view a, std::string_view b)
{
    size_t i = 0, j = 0;
    std::string x, y;
    while (i < a.size() && j < b.size()) {
        uint8_t p = static_cast<uint8_t>(a[i]), q = static_cast<uint8_t>(b[j]);
        if (p < 0x80 && q < 0x80) {  // the common case: two ASCII bytes
            int order = Cp1252Lower(p) - Cp1252Lower(q);
            if (order != 0) return order < 0 ? -1 : 1;
            ++i, ++j;
            continue;
        }
        size_t m = TextCharLength(a, i), n = TextCharLength(b, j);
        x.clear(), y.clear();
        MapChar(a, i, m, CharLower, &x);
        MapChar(b, j, n, CharLower, &y);
        if (x != y) {
            auto [p1, p2] = std::mismatch(x.begin(), x.end(), y.begin(), y.end());
            if (p1 != x.end() && p2 != y.end()) return static_cast<uint8_t>(*p1) < static_cast<uint8_t>(*p2) ? -1 : 1;
            // One character's bytes begin the other's: the bytes after them decide.
            return KernelFoldCase(a.substr(i)) < KernelFoldCase(b.substr(j)) ? -1 : 1;
        }
        i += m, j += n;
    }
    if (i == a.size() && j == b.size()) return 0;
    return i == a.size() ? -1 : 1;
}

std::string TextOfChar(char32_t code)
{
    std::string out;
    AppendUtf8(&out, code);
    return out;
}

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

bool TextEqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && KernelFoldCase(a) == KernelFoldCase(b);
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

// Alphabetical as Windows' language driver sorts: letters without regard to case first (by
// their code points, lone bytes by their own values); of two texts that differ only in case,
// the one with the small letter first comes first.
int lstrcmp(LPCSTR a, LPCSTR b)
{
    int folded = lstrcmpi(a, b);
    if (folded != 0) return folded;
    std::string_view x = OrEmpty(a), y = OrEmpty(b);
    size_t at = 0;
    while (at < x.size() && x[at] == y[at]) ++at;
    if (at == x.size()) return 0;
    at = TextCharStart(x, at + 1);
    return CharLower(TextCharAt(x, at)) == TextCharAt(x, at) ? -1 : 1;
}

int lstrcmpi(LPCSTR a, LPCSTR b) { return KernelCompareNoCase(OrEmpty(a), OrEmpty(b)); }

// ---- Ansi* ---------------------------------------------------------------------------

static LPSTR MapCase(LPSTR text, uint8_t (*byteMap)(uint8_t), char32_t (*map)(char32_t))
{
    if (CarriesOneCharacter(text)) {
        uintptr_t value = reinterpret_cast<uintptr_t>(text);
        return reinterpret_cast<LPSTR>((value & ~uintptr_t{0xFF}) | byteMap(value & 0xFF));
    }
    std::string mapped = MapText(text, map);
    std::memcpy(text, mapped.data(), mapped.size());
    return text;
}

LPSTR AnsiUpper(LPSTR text) { return MapCase(text, Cp1252Upper, CharUpper); }
LPSTR AnsiLower(LPSTR text) { return MapCase(text, Cp1252Lower, CharLower); }

static UINT MapCaseBuffer(LPSTR text, UINT length, char32_t (*map)(char32_t))
{
    if (!text) return 0;
    std::string mapped = MapText(std::string_view(text, length), map);
    std::memcpy(text, mapped.data(), length);
    return length;
}

UINT AnsiUpperBuff(LPSTR text, UINT length) { return MapCaseBuffer(text, length, CharUpper); }
UINT AnsiLowerBuff(LPSTR text, UINT length) { return MapCaseBuffer(text, length, CharLower); }

// A character is a whole UTF-8 sequence, or one lone byte.
LPSTR AnsiNext(LPCSTR current)
{
    if (!current) return nullptr;
    return const_cast<LPSTR>(current + TextCharLength(std::string_view(current, strnlen(current, 4)), 0));
}

LPSTR AnsiPrev(LPCSTR start, LPCSTR current)
{
    if (!current || !start || current <= start) return const_cast<LPSTR>(current);
    size_t at = static_cast<size_t>(current - start);
    return const_cast<LPSTR>(start + TextCharStart(std::string_view(start, at), at));
}
