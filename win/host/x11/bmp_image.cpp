// BMP images in memory, for the clipboard.
#include "win/host/x11/bmp_image.h"

#include <cstring>

namespace {

uint32_t Le16(const uint8_t* p) { return p[0] | p[1] << 8; }
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }
void Put16(X11Bytes& b, uint32_t v)
{
    b.push_back(v & 0xff);
    b.push_back(v >> 8 & 0xff);
}
void Put32(X11Bytes& b, uint32_t v)
{
    Put16(b, v & 0xffff);
    Put16(b, v >> 16);
}

}  // namespace

bool X11EncodeBmp(const HostImage& image, X11Bytes* out)
{
    if (image.width <= 0 || image.height <= 0 || image.pixels.size() != (size_t)image.width * image.height)
        return false;
    uint32_t stride = ((uint32_t)image.width * 3 + 3) & ~3u;
    uint32_t bits = stride * image.height, offset = 14 + 40;
    X11Bytes b;
    b.reserve(offset + bits);
    b.push_back('B');
    b.push_back('M');
    Put32(b, offset + bits);
    Put32(b, 0);
    Put32(b, offset);
    Put32(b, 40);
    Put32(b, image.width);
    Put32(b, image.height);
    Put16(b, 1);
    Put16(b, 24);
    Put32(b, 0);
    Put32(b, bits);
    Put32(b, 2835);
    Put32(b, 2835);
    Put32(b, 0);
    Put32(b, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        const HostPixel* row = &image.pixels[(size_t)y * image.width];
        for (int x = 0; x < image.width; ++x) {
            b.push_back(row[x] & 0xff);
            b.push_back(row[x] >> 8 & 0xff);
            b.push_back(row[x] >> 16 & 0xff);
        }
        b.resize(b.size() + stride - image.width * 3, 0);
    }
    *out = std::move(b);
    return true;
}

namespace {

struct DibLayout {
    uint32_t width = 0, height = 0, bitCount = 0, colors = 0;
    bool topDown = false;
    uint32_t masks[3] = {0xff0000, 0xff00, 0xff};
    size_t palette = 0, bits = 0;  // offsets in the buffer
};

int MaskShift(uint32_t mask)
{
    int s = 0;
    while (mask && !(mask >> s & 1)) ++s;
    return s;
}

uint32_t Widen(uint32_t value, uint32_t mask)
{
    if (!mask) return 0;
    uint64_t max = mask >> MaskShift(mask);
    return (uint32_t)(((uint64_t)(value & mask) >> MaskShift(mask)) * 255 / max);
}

// Reads the info header at dib (the DIB starts there); bitsOffset is where the file header
// says the pixels are, or 0 when they follow the header and the colour table.
bool ReadDibHeader(const uint8_t* data, size_t size, size_t dib, size_t bitsOffset, long long maxPixels, DibLayout* l)
{
    if (size < dib + 40) return false;
    uint32_t headerSize = Le32(data + dib);
    if (headerSize < 40 || headerSize > size - dib) return false;
    int32_t w = (int32_t)Le32(data + dib + 4), h = (int32_t)Le32(data + dib + 8);
    uint32_t planes = Le16(data + dib + 12), compression = Le32(data + dib + 16);
    l->bitCount = Le16(data + dib + 14);
    l->colors = Le32(data + dib + 32);
    l->topDown = h < 0;
    l->width = w < 0 ? 0 : (uint32_t)w;
    l->height = h < 0 ? (uint32_t)(-(int64_t)h) : (uint32_t)h;
    if (planes != 1 || !ImageSizeAllowed(l->width, l->height, maxPixels)) return false;
    bool bitfields = compression == 3 && (l->bitCount == 16 || l->bitCount == 32);
    if (compression != 0 && !bitfields) return false;  // run-length and embedded images: not taken
    size_t masksEnd = dib + headerSize;
    if (bitfields) {
        if (headerSize == 40) masksEnd += 12;
        if (size < dib + 52 || masksEnd > size) return false;
        for (int i = 0; i < 3; ++i) l->masks[i] = Le32(data + dib + 40 + 4 * i);
    } else if (l->bitCount == 16) {
        l->masks[0] = 0x7c00;
        l->masks[1] = 0x3e0;
        l->masks[2] = 0x1f;
    }
    switch (l->bitCount) {
    case 1:
    case 4:
    case 8:
        if (l->colors == 0 || l->colors > (1u << l->bitCount)) l->colors = 1u << l->bitCount;
        break;
    case 16:
    case 24:
    case 32: l->colors = 0; break;
    default: return false;
    }
    l->palette = masksEnd;
    if ((size - l->palette) / 4 < l->colors) return false;
    l->bits = bitsOffset ? bitsOffset : l->palette + 4 * (size_t)l->colors;
    uint64_t stride = ((uint64_t)l->width * l->bitCount + 31) / 32 * 4;
    return l->bits <= size && stride * l->height <= size - l->bits;
}

HostPixel DibPixel(const uint8_t* data, const DibLayout& l, const uint8_t* row, uint32_t x)
{
    switch (l.bitCount) {
    case 1:
    case 4:
    case 8: {
        uint32_t bitPos = x * l.bitCount;
        uint32_t index = row[bitPos / 8] >> (8 - l.bitCount - bitPos % 8) & ((1u << l.bitCount) - 1);
        if (index >= l.colors) return 0;
        const uint8_t* q = data + l.palette + 4 * index;
        return q[2] << 16 | q[1] << 8 | q[0];
    }
    case 24: {
        const uint8_t* p = row + 3 * x;
        return p[2] << 16 | p[1] << 8 | p[0];
    }
    default: {
        uint32_t v = l.bitCount == 16 ? Le16(row + 2 * x) : Le32(row + 4 * x);
        return Widen(v, l.masks[0]) << 16 | Widen(v, l.masks[1]) << 8 | Widen(v, l.masks[2]);
    }
    }
}

// One row into out; the common true-colour rows without the per-pixel choice of DibPixel.
void DecodeRow(const uint8_t* data, const DibLayout& l, const uint8_t* row, HostPixel* out)
{
    bool plain32 = l.bitCount == 32 && l.masks[0] == 0xff0000 && l.masks[1] == 0xff00 && l.masks[2] == 0xff;
    if (l.bitCount == 24) {
        for (uint32_t x = 0; x < l.width; ++x, row += 3) out[x] = row[2] << 16 | row[1] << 8 | row[0];
    } else if (plain32) {
        for (uint32_t x = 0; x < l.width; ++x, row += 4) out[x] = row[2] << 16 | row[1] << 8 | row[0];
    } else {
        for (uint32_t x = 0; x < l.width; ++x) out[x] = DibPixel(data, l, row, x);
    }
}

}  // namespace

bool X11DecodeBmp(const uint8_t* data, size_t size, long long maxPixels, HostImage* out)
{
    size_t dib = 0, bitsOffset = 0;
    if (size >= 14 && data[0] == 'B' && data[1] == 'M') {
        dib = 14;
        bitsOffset = Le32(data + 10);
        if (bitsOffset < 14 + 40 || bitsOffset > size) return false;
    }
    DibLayout l;
    if (!ReadDibHeader(data, size, dib, bitsOffset, maxPixels, &l)) return false;
    size_t stride = ((size_t)l.width * l.bitCount + 31) / 32 * 4;
    HostImage image{(int)l.width, (int)l.height, std::vector<HostPixel>((size_t)l.width * l.height)};
    for (uint32_t y = 0; y < l.height; ++y) {
        const uint8_t* row = data + l.bits + stride * (l.topDown ? y : l.height - 1 - y);
        DecodeRow(data, l, row, &image.pixels[(size_t)y * l.width]);
    }
    *out = std::move(image);
    return true;
}
