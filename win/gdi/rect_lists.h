// Areas as lists of disjoint rectangles (regions.cpp): GDI's regions and clipping and USER's
// visible areas and update regions share this one arithmetic.
#pragma once

#include "win/windef.h"

#include <vector>

bool RectEmpty(const RECT& r);
RECT RectIntersect(const RECT& a, const RECT& b);
std::vector<RECT> RectsIntersect(const std::vector<RECT>& a, const std::vector<RECT>& b);
// What of a lies outside every rectangle of b.
std::vector<RECT> RectsSubtract(const std::vector<RECT>& a, const std::vector<RECT>& b);
std::vector<RECT> RectsUnion(const std::vector<RECT>& a, const std::vector<RECT>& b);
std::vector<RECT> RectsDisjoint(const RECT* rects, int count);
RECT RectsBox(const std::vector<RECT>& rects);
