// wsprintf and wvsprintf: the formatter Windows keeps in USER, with its directives (no
// floating point) and its bound of 1024 bytes of output, the terminator included.
#include "win/kernel/kernel.h"

#include <cstring>
#include <string>

namespace {

// Walks the format once, copying plain characters and reading each '%' sequence into a Directive
// that FormatDirective acts on. Numbers and text come back as a body string, which Pad brings to
// the field width. The helpers share one va_list by pointer, so a directive takes its argument
// where the one before it stopped. The output gathers in a string and is cut to the bound only
// before the final copy to the caller's buffer.
struct Directive {
    bool left = false, zero = false, alternate = false, isLong = false;
    int width = 0;
    // -1 means none was written. An explicit 0 differs: it prints nothing for the number zero and
    // turns zero filling off.
    int precision = -1;
    char type = 0;
};

// Reads flags, width, precision, size and type after a '%'; returns the position after it.
const char* ParseDirective(const char* p, Directive* d)
{
    for (;; ++p) {
        if (*p == '-')
            d->left = true;
        else if (*p == '0')
            d->zero = true;
        else if (*p == '#')
            d->alternate = true;
        else
            break;
    }
    // Once the value reaches 10000 further digits are read but not added, so the width tops out at
    // 99999 and cannot overflow.
    for (; *p >= '0' && *p <= '9'; ++p) d->width = d->width < 10000 ? d->width * 10 + (*p - '0') : d->width;
    if (*p == '.') {
        d->precision = 0;
        for (++p; *p >= '0' && *p <= '9'; ++p)
            d->precision = d->precision < 10000 ? d->precision * 10 + (*p - '0') : d->precision;
    }
    if (*p == 'l' || *p == 'L') {
        d->isLong = true;
        ++p;
    } else if (*p == 'h')
        ++p;
    d->type = *p;
    // At the end of the format p stays on the terminator, so the caller's loop ends there.
    return *p ? p + 1 : p;
}

std::string Digits(uint32_t value, unsigned base, bool upper)
{
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    do {
        out.insert(out.begin(), digits[value % base]);
        value /= base;
    } while (value);
    return out;
}

// A number: sign or prefix, precision zeros, then the digits; width pads it.
std::string FormatNumber(const Directive& d, va_list* args)
{
    bool isSigned = d.type == 'd' || d.type == 'i';
    // LONG and int are both 32 bits here, so "l" reads the same argument size.
    int32_t raw = va_arg(*args, int32_t);
    bool negative = isSigned && raw < 0;
    // Negated as unsigned, so -2147483648 becomes 2147483648 without signed overflow.
    uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(raw) : static_cast<uint32_t>(raw);
    unsigned base = (d.type == 'x' || d.type == 'X') ? 16 : 10;
    std::string digits = Digits(magnitude, base, d.type == 'X');
    if (d.precision == 0 && magnitude == 0) digits.clear();
    if (d.precision > static_cast<int>(digits.size())) digits.insert(0, d.precision - digits.size(), '0');
    std::string prefix = negative ? "-" : "";
    if (d.alternate && base == 16 && magnitude != 0) prefix = d.type == 'X' ? "0X" : "0x";
    int pad = d.width - static_cast<int>(prefix.size() + digits.size());
    // Zeros go between sign and digits: "%05d" of -42 has pad 2 and gives "-0042". Pad then finds
    // the width already met.
    if (pad > 0 && d.zero && !d.left && d.precision < 0) digits.insert(0, pad, '0');
    return prefix + digits;
}

std::string FormatText(const Directive& d, va_list* args)
{
    if (d.type == 'c') return std::string(1, static_cast<char>(va_arg(*args, int)));
    const char* text = va_arg(*args, const char*);
    if (!text) text = "(null)";
    size_t length = std::strlen(text);
    if (d.precision >= 0 && static_cast<size_t>(d.precision) < length) length = d.precision;
    return std::string(text, length);
}

void Pad(std::string* out, const Directive& d, const std::string& body)
{
    int pad = d.width - static_cast<int>(body.size());
    // Numbers had their zeros from FormatNumber, so what is still short here gets blanks: "%08.3d"
    // of 5 is five blanks and "005".
    char fill = (d.zero && !d.left && (d.type == 'c' || d.type == 's')) ? '0' : ' ';
    if (pad > 0 && !d.left) out->append(pad, fill);
    out->append(body);
    if (pad > 0 && d.left) out->append(pad, ' ');
}

bool FormatDirective(std::string* out, const Directive& d, va_list* args)
{
    switch (d.type) {
    case 'd':
    case 'i':
    case 'u':
    case 'x':
    case 'X': Pad(out, d, FormatNumber(d, args)); return true;
    case 'c':
    case 's': Pad(out, d, FormatText(d, args)); return true;
    case '%': out->push_back('%'); return true;
    default: return false;
    }
}

}  // namespace

int wvsprintf(LPSTR out, LPCSTR format, va_list arguments)
{
    if (!out) return 0;
    std::string text;
    va_list args;
    // The helpers need the address of a real va_list, and on some ABIs a va_list parameter has
    // decayed to a pointer.
    va_copy(args, arguments);
    for (const char* p = format ? format : ""; *p && text.size() < WSPRINTF_MAX;) {
        if (*p != '%') {
            text.push_back(*p++);
            continue;
        }
        const char* start = p;
        Directive d;
        p = ParseDirective(p + 1, &d);
        if (!FormatDirective(&text, d, &args)) text.append(start, p);  // unknown: kept as written
    }
    va_end(args);
    // The last directive may have run past the bound, so the text is cut to leave room for the
    // terminator.
    if (text.size() > WSPRINTF_MAX - 1) text.resize(WSPRINTF_MAX - 1);
    std::memcpy(out, text.c_str(), text.size() + 1);
    return static_cast<int>(text.size());
}

int wsprintf(LPSTR out, LPCSTR format, ...)
{
    va_list args;
    va_start(args, format);
    int length = wvsprintf(out, format, args);
    va_end(args);
    return length;
}
