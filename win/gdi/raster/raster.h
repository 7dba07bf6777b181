// The rasteriser: pure integer geometry for GDI's figures and blits. Nothing here knows a
// device context, a surface or a colour; the functions take coordinates and return pixels,
// spans or indices, and the DC code paints them.
#pragma once

namespace raster {

// ---------------------------------------------------------------------------------------
// Stretching: which source pixel a destination pixel takes.

enum class StretchAxis { Columns, Rows };

// The source index (0 .. s-1) taken by destination index i (0 .. d-1) when s source pixels
// are stretched or shrunk onto d destination pixels along one axis, with s, d >= 1. Each
// destination pixel takes one whole source pixel; colours are never mixed.
int StretchSourceIndex(int i, int s, int d, StretchAxis axis);

}  // namespace raster
