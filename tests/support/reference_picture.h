// Reference pictures: an area of the screen compared pixel for pixel with a PNG kept in the
// sources. With MORVANE_UPDATE_REFERENCES set, the reference is written instead, after a
// deliberate change of the look.
#pragma once

#include "win/host/headless/headless.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// The area from (left, top), width x height, of a screenshot; pixels off the screen are black.
inline HostImage CropScreen(const HostImage& screen, int left, int top, int width, int height)
{
    HostImage out{width, height, {}};
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x) {
            bool inside = x >= 0 && y >= 0 && x < screen.width && y < screen.height;
            out.pixels.push_back(inside ? screen.pixels[(size_t)y * screen.width + x] & 0xFFFFFF : 0);
        }
    return out;
}

// Compares seen with the reference at referencePath; on a difference the test fails, saying
// how many pixels differ, and what was seen is written to seenPath. True when they are equal
// (or the reference was written).
inline bool MatchesReferencePicture(
    const std::string& referencePath, const HostImage& seen, const std::string& seenPath)
{
    if (std::getenv("MORVANE_UPDATE_REFERENCES")) {
        EXPECT_TRUE(WritePng(referencePath, seen)) << referencePath;
        return true;
    }
    HostImage want;
    if (!ReadPng(referencePath, &want)) {
        ADD_FAILURE() << "no reference picture " << referencePath;
        return false;
    }
    if (want.width != seen.width || want.height != seen.height) {
        ADD_FAILURE() << referencePath << " is " << want.width << " x " << want.height << ", the screen showed "
                      << seen.width << " x " << seen.height;
        return false;
    }
    int differ = 0;
    for (size_t i = 0; i < seen.pixels.size(); ++i)
        differ += (seen.pixels[i] & 0xFFFFFF) != (want.pixels[i] & 0xFFFFFF);
    if (differ == 0) return true;
    WritePng(seenPath, seen);
    ADD_FAILURE() << referencePath << ": " << differ << " of " << seen.pixels.size()
                  << " pixels differ; what was seen is " << seenPath
                  << " (after a deliberate change of the look, run this test with\n"
                     "MORVANE_UPDATE_REFERENCES=1 to write the references again)";
    return false;
}
