// Device-independent bitmaps with their sizes known: the checked paths behind StretchDIBits
// and SetDIBitsToDevice. Callers that know how many bytes the header block and the bits
// hold (a clipboard DIB, a file read into memory) use these, so that nothing is read beyond them.
#pragma once

#include "win/gdi/blit_internal.h"

#include <vector>

struct DibLayout {
    int width = 0, height = 0, bpp = 0;
    size_t stride = 0;     // bytes per scan line: a whole number of 32-bit words
    size_t sizeImage = 0;  // biSizeImage as given (0: not given)
    std::vector<HostPixel> palette;
};

// Checks a header block of infoSize bytes; false when it does not describe bits we can read.
bool DibDescribe(const BITMAPINFO* info, size_t infoSize, UINT usage, DibLayout* out);
// The size of the header block with its colour table, as the header states it.
size_t DibInfoSize(const BITMAPINFO* info);

int StretchDIBitsChecked(HDC hdc, int xDst, int yDst, int wDst, int hDst, int xSrc, int ySrc, int wSrc, int hSrc,
    const void* bits, size_t bitsSize, const BITMAPINFO* info, size_t infoSize, UINT usage, DWORD rop);
int SetDIBitsToDeviceChecked(HDC hdc, int xDst, int yDst, int w, int h, int xSrc, int ySrc, UINT startScan,
    UINT numScans, const void* bits, size_t bitsSize, const BITMAPINFO* info, size_t infoSize, UINT usage);
