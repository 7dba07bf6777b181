// The blit engine shared by BitBlt, StretchBlt, PatBlt, FillRect and the DIB calls: a
// source of pixels, a destination rectangle, index maps from destination to source, and a
// ternary raster operation applied through the destination's clip.
#pragma once

#include "win/gdi/objects_internal.h"

#include <vector>

// How a source's pixels become pixels of the destination's depth.
enum class SourceFormat {
    Mono,   // a monochrome surface: onto colour, 0 takes the text colour, 1 the background
    Color,  // a colour surface: onto monochrome, the source's background colour is 1, others 0
    Dib,    // colours of a DIB: onto monochrome, whichever of black and white is nearer
};

struct BlitSource {
    int width = 0, height = 0;
    SourceFormat format = SourceFormat::Color;
    const HostPixel* pixels = nullptr;  // row-major, stride = width
    HostPixel background = 0xffffff;    // Color sources: the source context's background colour
    std::vector<HostPixel> owned;       // pixels read for the blit (the screen, a decoded DIB)
};

// A destination rectangle (device coordinates, normalised) and, for each of its columns and
// rows, the first source index and how many source pixels merge into it (more than one only
// when shrinking in the BLACKONWHITE and WHITEONBLACK modes). An index of -1 leaves the
// destination pixel alone.
struct BlitMap {
    RECT dst{};
    std::vector<int> col, colCount, row, rowCount;
    int merge = COLORONCOLOR;  // BLACKONWHITE: AND the merged pixels; WHITEONBLACK: OR them
};

// Builds the axis map for a destination extent and a source extent (negative: mirrored).
void BlitAxis(int dst, int dstExtent, int src, int srcExtent, int mode, bool rows, int* dstStart,
    std::vector<int>* index, std::vector<int>* count);

// Runs the operation over the map; src may be null for operations that do not read one.
void BlitRun(DeviceContext* dc, const BlitMap& map, const BlitSource* src, DWORD rop);

bool RopUsesSource(DWORD rop);

// The range of source rows a map reads; the map's rows are shifted to count from its first.
void MapRowRange(BlitMap* m, int height, int* first, int* count);
