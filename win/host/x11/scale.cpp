// The rules of the X11 host's scale: choosing it, and the arithmetic between screen and
// program pixels.
#include "win/host/x11/scale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

int X11ScaleOfDpi(double dpi)
{
    // NaN, infinity, negative values and anything under 96 all end at 1, so callers never divide
    // by zero.
    if (!std::isfinite(dpi) || dpi < 96) return 1;
    // The limit is tested before the cast because a double too large for int has no defined
    // conversion. 191 gives 1, 768 and above give 8.
    return dpi >= 96.0 * kMaxScale ? kMaxScale : (int)(dpi / 96);
}

namespace {

// A whole number of decimal digits, nothing around it; false otherwise or when too large.
bool ReadWholeNumber(const char* text, long* value)
{
    size_t length = std::strlen(text);
    // Six digits always fit a long, so strtol cannot overflow; "0000002" is refused for its length
    // alone.
    if (length == 0 || length > 6) return false;
    for (size_t i = 0; i < length; ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    *value = std::strtol(text, nullptr, 10);
    return true;
}

int ScaleOfDpiText(const char* text)
{
    if (!text || !*text) return 1;
    char* end = nullptr;
    double dpi = std::strtod(text, &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // Only blanks may follow the number: "192 " gives 2, while "192dpi" gives 1.
    return end && *end == '\0' ? X11ScaleOfDpi(dpi) : 1;
}

}  // namespace

int X11ChooseScale(const char* scaleVariable, const char* xftDpi, std::string* warning)
{
    warning->clear();
    if (scaleVariable && *scaleVariable) {
        long n = 0;
        // "0" and "9" read as numbers but fail the range, so they reach the warning too.
        if (ReadWholeNumber(scaleVariable, &n) && n >= 1 && n <= kMaxScale) return (int)n;
        // Shown as the user wrote it, but never more than a line of it.
        std::string shown(scaleVariable, strnlen(scaleVariable, 40));
        for (char& c : shown)
            if ((unsigned char)c < ' ') c = '?';
        *warning = "Morvane: MORVANE_SCALE=\"" + shown + "\" is not a whole number from 1 to " +
                   std::to_string(kMaxScale) + "; it is ignored.";
    }
    // A refused variable also ends here, so the desktop's setting still counts.
    return ScaleOfDpiText(xftDpi);
}

HostRect X11ProgramArea(const HostRect& s, int n)
{
    // Rounding outward keeps partly touched pixels: with n = 2, screen columns 3 to 5 become 1 to
    // 3.
    return {X11DivDown(s.left, n), X11DivDown(s.top, n), X11DivUp(s.right, n), X11DivUp(s.bottom, n)};
}

int X11ProgramPosition(int at, int n, int* phase)
{
    // With n = 3, at = 7 gives position 3 and phase 2; at = -4 gives -1 and phase 1.
    int p = X11DivUp(at, n);
    *phase = p * n - at;
    return p;
}

void X11WidenRow(const void* packed, int count, int bytesPerPixel, int n, void* out)
{
    const auto* from = static_cast<const uint8_t*>(packed);
    auto* to = static_cast<uint8_t*>(out);
    // This path needs both buffers aligned for uint32_t; the bytewise one below does not.
    if (bytesPerPixel == 4) {
        const auto* src = static_cast<const uint32_t*>(packed);
        auto* dst = static_cast<uint32_t*>(out);
        for (int i = 0; i < count; ++i)
            for (int k = 0; k < n; ++k) *dst++ = src[i];
        return;
    }
    for (int i = 0; i < count; ++i, from += bytesPerPixel)
        for (int k = 0; k < n; ++k, to += bytesPerPixel) std::memcpy(to, from, (size_t)bytesPerPixel);
}

X11CursorPlanes X11ScalePlanes(const X11CursorPlanes& p, int n)
{
    // Rows are padded to whole bytes: width 9 at n = 2 reads 2-byte rows and writes 3-byte ones.
    int w = p.width * n, h = p.height * n, stride = (w + 7) / 8, from = (p.width + 7) / 8;
    X11CursorPlanes out{w, h, std::vector<uint8_t>((size_t)stride * h), std::vector<uint8_t>((size_t)stride * h)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            size_t at = (size_t)(y / n) * from + (size_t)(x / n) / 8;
            // The lowest bit is the leftmost pixel. At n = 2, x = 13 tests bit 6 of source byte 0
            // and sets bit 5 of output byte 1.
            uint8_t bit = (uint8_t)(1u << ((x / n) % 8)), set = (uint8_t)(1u << (x % 8));
            if (p.source[at] & bit) out.source[(size_t)y * stride + x / 8] |= set;
            if (p.mask[at] & bit) out.mask[(size_t)y * stride + x / 8] |= set;
        }
    return out;
}
