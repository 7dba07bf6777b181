// Foreign clipboard images: whatever bytes another program sends as image/png or image/bmp
// must decode or be refused, within the pixel bound, without reading outside the buffer.
#include "win/host/png_image.h"
#include "win/host/x11/bmp_image.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    HostImage image;
    for (int maxPixels : {1024, 1 << 20}) {
        if (X11DecodeBmp(data, size, maxPixels, &image) &&
            ((long long)image.width * image.height > maxPixels ||
                image.pixels.size() != (size_t)image.width * image.height))
            __builtin_trap();
        if (DecodePng(data, size, maxPixels, &image) && ((long long)image.width * image.height > maxPixels ||
                                                            image.pixels.size() != (size_t)image.width * image.height))
            __builtin_trap();
    }
    return 0;
}
