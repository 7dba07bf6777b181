// Feeds arbitrary bytes to the checked DIB calls as a header block followed by bits: the
// header is never trusted beyond the sizes given, and nothing is read outside them.
#include "win/gdi/dib_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HDC dc = nullptr;
    static HBITMAP bitmap = nullptr;
    if (!dc) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(64, 64, 1, 24, nullptr);
        SelectObject(dc, bitmap);
    }
    if (size < 2) return 0;
    // The first byte splits the rest between the header block and the bits.
    size_t infoSize = std::min<size_t>(size - 1, (size_t)data[0] * 4);
    std::vector<uint8_t> info(data + 1, data + 1 + infoSize), bits(data + 1 + infoSize, data + size);
    const BITMAPINFO* bi = reinterpret_cast<const BITMAPINFO*>(info.data());
    int extent = 1 + data[size - 1] % 96;
    StretchDIBitsChecked(
        dc, -3, -3, extent, extent, 0, 0, 32, 32, bits.data(), bits.size(), bi, info.size(), DIB_RGB_COLORS, SRCCOPY);
    SetDIBitsToDeviceChecked(
        dc, 0, 0, 40, 40, 0, 0, data[1] % 8, 40, bits.data(), bits.size(), bi, info.size(), DIB_RGB_COLORS);
    return 0;
}
