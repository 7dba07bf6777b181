// Our own PNG reader: whatever bytes another program sends as image/png, a picture it takes
// keeps the pixel bound, fills its size, and reads as libpng's reader reads it; a picture it
// refuses by the size rule is one libpng's reader refuses too.
#include "win/host/png_internal.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    for (long long maxPixels : {1024LL, 1LL << 20}) {
        HostImage ours, theirs;
        PngRead read = DecodeCommonPng(data, size, maxPixels, &ours);
        if (read == PngRead::NotOurs) continue;
        bool libpng = DecodePngWithLibpng(data, size, maxPixels, &theirs);
        if (read == PngRead::Refused && libpng) __builtin_trap();
        if (read != PngRead::Decoded) continue;
        if ((long long)ours.width * ours.height > maxPixels ||
            ours.pixels.size() != (size_t)ours.width * ours.height)
            __builtin_trap();
        if (libpng && (ours.width != theirs.width || ours.height != theirs.height || ours.pixels != theirs.pixels))
            __builtin_trap();
    }
    return 0;
}
