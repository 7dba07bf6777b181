// gdiprobe's three kinds of vector line. Each takes the words before " | " and returns the
// result in the vector files' notation, computed through the public GDI calls; an empty
// string means the words do not form a line of that kind.
#pragma once

#include <string>
#include <vector>

std::string ProbeShape(const std::vector<std::string>& words);
std::string ProbePreview(const std::vector<std::string>& words);
std::string ProbeStretch(const std::vector<std::string>& words);

// Whole numbers from words[first ..]; false when one is missing or not a number.
bool ProbeNumbers(const std::vector<std::string>& words, size_t first, size_t count, int* out);
