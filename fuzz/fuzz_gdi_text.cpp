// Feeds arbitrary text, formats and rectangles to DrawText and TextOut: prefixes, line ends,
// word breaks and tabs of any arrangement draw without harm.
#include "win/gdi/device_context.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HostFramebuffer fb{64, 48, std::vector<HostPixel>(64 * 48)};
    static HDC dc = GdiCreateFramebufferDC(&fb, {3, 2}, nullptr, 0);
    if (size < 4) return 0;
    UINT format = (UINT)(data[0] | data[1] << 8) & 0x0fff;
    RECT r = {(int8_t)data[2], (int8_t)data[3], (int8_t)data[2] + data[2] % 80, (int8_t)data[3] + data[3] % 60};
    std::string text(reinterpret_cast<const char*>(data + 4), size - 4);
    SetBkMode(dc, format & 1 ? OPAQUE : TRANSPARENT);
    DrawText(dc, text.c_str(), (int)text.size(), &r, format);
    TextOut(dc, r.left, r.top, text.data(), (int)text.size());
    return 0;
}
