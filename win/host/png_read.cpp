// Our own reader of the pictures other programs put on the clipboard: 8-bit RGB and RGBA
// without interlacing, inflated in one call of libdeflate and unfiltered in place, inside the
// buffer that becomes the image's pixels. Whatever it does not know, or finds at fault, it
// leaves to libpng; what it takes reads as libpng's reader reads it. The web page's build
// carries libpng alone, without libdeflate: there every picture is libpng's.
#include "win/host/png_internal.h"

#if __has_include(<libdeflate.h>)
#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

uint32_t Be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

// ---- Chunks ----

struct Chunk {
    const uint8_t* type = nullptr;  // its four letters, then its data
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

bool Is(const Chunk& c, const char* name) { return std::memcmp(c.type, name, 4) == 0; }

// The chunk at *at, whose checksum holds; false for one cut short or corrupt.
bool NextChunk(const uint8_t** at, const uint8_t* end, Chunk* chunk)
{
    if (end - *at < 12) return false;
    uint32_t length = Be32(*at);
    if (length > size_t(end - *at) - 12) return false;
    chunk->type = *at + 4;
    chunk->data = *at + 8;
    chunk->length = length;
    *at += 12 + size_t(length);
    return libdeflate_crc32(0, chunk->type, size_t(length) + 4) == Be32(chunk->data + length);
}

struct Header {
    uint32_t width = 0, height = 0, channels = 0;
};

// The IHDR of a kind this reader takes; anything else is libpng's.
bool CommonHeader(const Chunk& c, Header* h)
{
    if (!Is(c, "IHDR") || c.length != 13) return false;
    h->width = Be32(c.data);
    h->height = Be32(c.data + 4);
    uint8_t depth = c.data[8], type = c.data[9];
    h->channels = type == 2 ? 3 : type == 6 ? 4 : 0;
    return depth == 8 && h->channels && c.data[10] == 0 && c.data[11] == 0 && c.data[12] == 0;
}

// The zlib stream of the IDAT chunks, which follow each other: in place when there is one,
// else joined in *joined. False for a chunk this reader leaves to libpng (a palette, a
// transparent colour, an unknown critical chunk, one cut short or corrupt) or no IDAT.
bool ImageData(const uint8_t* at, const uint8_t* end, std::vector<uint8_t>* joined, const uint8_t** z, size_t* zSize)
{
    std::vector<Chunk> parts;
    for (Chunk c; at < end;) {
        if (!NextChunk(&at, end, &c)) return false;
        if (Is(c, "IDAT")) {
            parts.push_back(c);
            continue;
        }
        if (!parts.empty()) break;
        bool critical = !(c.type[0] & 0x20);
        if (Is(c, "PLTE") || Is(c, "tRNS") || critical) return false;
    }
    if (parts.empty()) return false;
    if (parts.size() == 1) {
        *z = parts[0].data;
        *zSize = parts[0].length;
        return true;
    }
    size_t total = 0;
    for (const Chunk& part : parts) total += part.length;
    joined->reserve(total);
    for (const Chunk& part : parts) joined->insert(joined->end(), part.data, part.data + part.length);
    *z = joined->data();
    *zSize = joined->size();
    return true;
}

// A zlib header of deflate without a preset dictionary; its checksum at the end is left
// unchecked, as libpng's reader is told to, since the chunks that carry it are checked.
bool ZlibHeader(const uint8_t* z, size_t size)
{
    return size >= 2 && (z[0] & 0x0f) == 8 && (z[0] >> 4) <= 7 && (z[0] * 256 + z[1]) % 31 == 0 && !(z[1] & 0x20);
}

struct FreeDecompressor {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// ---- Rows ----

// The predictor closest to a + b - c, without branches on the pixels.
uint8_t Paeth(int a, int b, int c)
{
    int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
    int ab = pa <= pb ? a : b, best = pa <= pb ? pa : pb;
    return uint8_t(best <= pc ? ab : c);
}

// A pixel's bytes, three or four, in the low bytes of a word. Three are put together in
// registers: a copy of three bytes into a word in memory would be read back before the
// processor had forwarded its parts, which stalls every pixel.
template <size_t kBpp>
uint32_t LoadPixel(const uint8_t* p)
{
    if constexpr (kBpp == 3) return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

template <size_t kBpp>
void StorePixel(uint8_t* p, uint32_t v)
{
    if constexpr (kBpp == 3) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        return;
    }
    std::memcpy(p, &v, 4);
}

#ifdef __SSE2__
// Paeth's predictor for a pixel's bytes widened to 16 bits, from its left, upper and upper
// left neighbours: the three distances and the two choices in vector steps.
__m128i Abs16(__m128i x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }
__m128i Choose(__m128i mask, __m128i ifSet, __m128i otherwise)
{
    return _mm_or_si128(_mm_and_si128(mask, ifSet), _mm_andnot_si128(mask, otherwise));
}

__m128i PaethPredictor(__m128i a, __m128i b, __m128i c)
{
    __m128i toB = _mm_sub_epi16(b, c), toA = _mm_sub_epi16(a, c);  // p - a and p - b, p = a + b - c
    __m128i pa = Abs16(toB), pb = Abs16(toA), pc = Abs16(_mm_add_epi16(toB, toA));
    __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
    return Choose(notA, Choose(_mm_cmpgt_epi16(pb, pc), c, b), a);
}

template <size_t kBpp>
__m128i LoadWide(const uint8_t* p)
{
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(LoadPixel<kBpp>(p))), _mm_setzero_si128());
}

template <size_t kBpp>
void StoreWide(uint8_t* p, __m128i v)
{
    StorePixel<kBpp>(p, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))));
}

// Sub and Average take the left neighbour, so a row is a chain from pixel to pixel; here all
// bytes of a pixel move at once in a vector register. Average keeps the complement of the
// left pixel, ~L: floor((a + b) / 2) is ~pavgb(~a, ~b), and in + ~v is ~(v - in), so each
// pixel costs the chain one pavgb and one subtraction.
template <size_t kBpp>
bool UnfilterByPixel(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* row, size_t stride)
{
    if (filter == 1) {
        __m128i left = _mm_setzero_si128();
        for (size_t i = 0; i < stride; i += kBpp) {
            left = _mm_add_epi8(left, _mm_cvtsi32_si128(int(LoadPixel<kBpp>(in + i))));
            StorePixel<kBpp>(row + i, uint32_t(_mm_cvtsi128_si32(left)));
        }
        return true;
    }
    if (filter == 3) {
        const __m128i ones = _mm_set1_epi32(-1);
        __m128i notLeft = ones;
        for (size_t i = 0; i < stride; i += kBpp) {
            __m128i notUp = _mm_xor_si128(_mm_cvtsi32_si128(int(LoadPixel<kBpp>(prior + i))), ones);
            notLeft = _mm_sub_epi8(_mm_avg_epu8(notLeft, notUp), _mm_cvtsi32_si128(int(LoadPixel<kBpp>(in + i))));
            StorePixel<kBpp>(row + i, ~uint32_t(_mm_cvtsi128_si32(notLeft)));
        }
        return true;
    }
    return false;
}

// Two rows that both take Average: a pixel of the second takes the one above it as soon as
// the first row has it, so the two chains run side by side, the second a step behind.
template <size_t kBpp>
void UnfilterAveragePair(
    const uint8_t* in0, const uint8_t* in1, const uint8_t* prior, uint8_t* row0, uint8_t* row1, size_t stride)
{
    const __m128i ones = _mm_set1_epi32(-1);
    __m128i notLeft0 = ones, notLeft1 = ones;
    for (size_t i = 0; i < stride; i += kBpp) {
        __m128i notUp = _mm_xor_si128(_mm_cvtsi32_si128(int(LoadPixel<kBpp>(prior + i))), ones);
        notLeft0 = _mm_sub_epi8(_mm_avg_epu8(notLeft0, notUp), _mm_cvtsi32_si128(int(LoadPixel<kBpp>(in0 + i))));
        notLeft1 = _mm_sub_epi8(_mm_avg_epu8(notLeft1, notLeft0), _mm_cvtsi32_si128(int(LoadPixel<kBpp>(in1 + i))));
        StorePixel<kBpp>(row0 + i, ~uint32_t(_mm_cvtsi128_si32(notLeft0)));
        StorePixel<kBpp>(row1 + i, ~uint32_t(_mm_cvtsi128_si32(notLeft1)));
    }
}

// Two rows that both take Paeth, in the same way: the pixel above one of the second row and
// the one above and left of it are the first row's newest two.
template <size_t kBpp>
void UnfilterPaethPair(
    const uint8_t* in0, const uint8_t* in1, const uint8_t* prior, uint8_t* row0, uint8_t* row1, size_t stride)
{
    const __m128i low = _mm_set1_epi16(0xff);
    __m128i left0 = _mm_setzero_si128(), upLeft0 = left0, left1 = left0;  // the first pixel has none
    for (size_t i = 0; i < stride; i += kBpp) {
        __m128i up0 = LoadWide<kBpp>(prior + i);
        __m128i pixel0 =
            _mm_and_si128(_mm_add_epi16(LoadWide<kBpp>(in0 + i), PaethPredictor(left0, up0, upLeft0)), low);
        __m128i pixel1 =
            _mm_and_si128(_mm_add_epi16(LoadWide<kBpp>(in1 + i), PaethPredictor(left1, pixel0, left0)), low);
        StoreWide<kBpp>(row0 + i, pixel0);
        StoreWide<kBpp>(row1 + i, pixel1);
        upLeft0 = up0;
        left0 = pixel0;
        left1 = pixel1;
    }
}

// Two rows of the same filter, Average or Paeth; false for any other, which goes a row at a
// time.
template <size_t kBpp>
bool UnfilterRowPair(uint8_t filter, const uint8_t* in0, const uint8_t* in1, const uint8_t* prior, uint8_t* row0,
    uint8_t* row1, size_t stride)
{
    if (filter == 3)
        UnfilterAveragePair<kBpp>(in0, in1, prior, row0, row1, stride);
    else if (filter == 4)
        UnfilterPaethPair<kBpp>(in0, in1, prior, row0, row1, stride);
    else
        return false;
    return true;
}
#else
// Four bytes at once in a 32-bit word, each on its own (no carry crosses into the next):
// their sums modulo 256, and the halves of their sums rounded down.
uint32_t AddBytes(uint32_t x, uint32_t y) { return ((x & 0x7f7f7f7fu) + (y & 0x7f7f7f7fu)) ^ ((x ^ y) & 0x80808080u); }
uint32_t HalfSums(uint32_t x, uint32_t y) { return (x & y) + (((x ^ y) & 0xfefefefeu) >> 1); }

// Sub and Average take the left neighbour a whole pixel at a time.
template <size_t kBpp>
bool UnfilterByPixel(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* row, size_t stride)
{
    if (filter != 1 && filter != 3) return false;
    uint32_t left = 0;
    for (size_t i = 0; i < stride; i += kBpp) {
        uint32_t add = filter == 1 ? left : HalfSums(left, LoadPixel<kBpp>(prior + i));
        left = AddBytes(LoadPixel<kBpp>(in + i), add);
        StorePixel<kBpp>(row + i, left);
    }
    return true;
}

template <size_t kBpp>
bool UnfilterRowPair(uint8_t, const uint8_t*, const uint8_t*, const uint8_t*, uint8_t*, uint8_t*, size_t)
{
    return false;
}
#endif

// Undoes the filter of one row of `stride` bytes; false for a filter type that PNG lacks.
// The first pixel has no left neighbour: its bytes take 0 for it.
template <size_t kBpp>
bool Unfilter(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* row, size_t stride)
{
    if (UnfilterByPixel<kBpp>(filter, in, prior, row, stride)) return true;
    switch (filter) {
    case 0: std::memcpy(row, in, stride); return true;
    case 2:
        for (size_t i = 0; i < stride; ++i) row[i] = uint8_t(in[i] + prior[i]);
        return true;
    case 4:
        for (size_t i = 0; i < kBpp; ++i) row[i] = uint8_t(in[i] + prior[i]);
        for (size_t i = kBpp; i < stride; ++i)
            row[i] = uint8_t(in[i] + Paeth(row[i - kBpp], prior[i], prior[i - kBpp]));
        return true;
    default: return false;
    }
}

// Two rows (each a filter byte, then the row) at once, when both take the same filter and
// it is one that pairs.
bool UnfilterPair(
    uint32_t channels, const uint8_t* in0, const uint8_t* prior, uint8_t* row0, uint8_t* row1, size_t stride)
{
    const uint8_t* in1 = in0 + stride + 1;
    if (in0[0] != in1[0]) return false;
    return channels == 3 ? UnfilterRowPair<3>(in0[0], in0 + 1, in1 + 1, prior, row0, row1, stride)
                         : UnfilterRowPair<4>(in0[0], in0 + 1, in1 + 1, prior, row0, row1, stride);
}

// One unfiltered row as 0x00RRGGBB pixels; translucent ones show as on a white page.
void StoreRow(const uint8_t* row, uint32_t width, uint32_t channels, HostPixel* out)
{
    if (channels == 3) {
        for (uint32_t x = 0; x < width; ++x, row += 3)
            out[x] = HostPixel(row[0]) << 16 | HostPixel(row[1]) << 8 | row[2];
        return;
    }
    // Most rows are opaque: those are done in one pass, the others composed after it.
    // A pixel's R, G, B, A bytes, loaded as one little-endian word, are 0xAABBGGRR.
    uint32_t opaque = 0xffffffffu;
    for (uint32_t x = 0; x < width; ++x) {
        uint32_t v = LoadPixel<4>(row + 4 * size_t(x));
        out[x] = (v & 0xff) << 16 | (v & 0xff00) | (v >> 16 & 0xff);
        opaque &= v;
    }
    if (opaque >> 24 == 0xff) return;
    for (uint32_t x = 0; x < width; ++x, row += 4) out[x] |= HostPixel(row[3]) << 24;
    ComposeOnWhite(reinterpret_cast<uint8_t*>(out), width);
}

}  // namespace

// The inflated rows (a filter byte, then the row) are placed at the end of the pixel buffer,
// which is at least as large: row y's pixels, written once the row is read, end before row
// y + 1 begins, so that the picture costs its pixels and one row more, never a second copy.
PngRead DecodeCommonPng(const uint8_t* data, size_t size, long long maxPixels, HostImage* out)
{
    if (!data || size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0)
        return PngRead::NotOurs;
    const uint8_t *at = data + sizeof kSignature, *end = data + size;
    Chunk first;
    Header h;
    if (!NextChunk(&at, end, &first) || !CommonHeader(first, &h)) return PngRead::NotOurs;
    if (!ImageSizeAllowed(h.width, h.height, maxPixels)) return PngRead::Refused;
    std::vector<uint8_t> joined;
    const uint8_t* z = nullptr;
    size_t zSize = 0;
    if (!ImageData(at, end, &joined, &z, &zSize) || !ZlibHeader(z, zSize)) return PngRead::NotOurs;

    size_t stride = size_t(h.width) * h.channels, inflated = (stride + 1) * h.height;
    size_t bytes = std::max(size_t(h.width) * h.height * 4, inflated);
    std::vector<HostPixel> pixels((bytes + 3) / 4);
    uint8_t* buffer = reinterpret_cast<uint8_t*>(pixels.data());
    uint8_t* rows = buffer + pixels.size() * 4 - inflated;
    std::unique_ptr<libdeflate_decompressor, FreeDecompressor> inflater(libdeflate_alloc_decompressor());
    size_t used = 0, made = 0;
    if (!inflater ||
        libdeflate_deflate_decompress_ex(inflater.get(), z + 2, zSize - 2, rows, inflated, &used, &made) !=
            LIBDEFLATE_SUCCESS ||
        made != inflated)
        return PngRead::NotOurs;
    std::vector<uint8_t> prior(stride), row(stride), next(stride);
    for (uint32_t y = 0; y < h.height; ++y) {
        const uint8_t* in = rows + size_t(y) * (stride + 1);
        HostPixel* out = pixels.data() + size_t(y) * h.width;
        if (y + 1 < h.height && UnfilterPair(h.channels, in, prior.data(), row.data(), next.data(), stride)) {
            StoreRow(row.data(), h.width, h.channels, out);
            StoreRow(next.data(), h.width, h.channels, out + h.width);
            std::swap(prior, next);
            ++y;
            continue;
        }
        bool known = h.channels == 3 ? Unfilter<3>(in[0], in + 1, prior.data(), row.data(), stride)
                                     : Unfilter<4>(in[0], in + 1, prior.data(), row.data(), stride);
        if (!known) return PngRead::NotOurs;
        StoreRow(row.data(), h.width, h.channels, out);
        std::swap(prior, row);
    }
    pixels.resize(size_t(h.width) * h.height);
    *out = {int(h.width), int(h.height), std::move(pixels)};
    return PngRead::Decoded;
}

#else

PngRead DecodeCommonPng(const uint8_t*, size_t, long long, HostImage*) { return PngRead::NotOurs; }

#endif
