// Pictures like those other programs put on the clipboard, for the paste and decode
// benchmarks: two flat halves; a screenshot (a desktop, windows with title bars, buttons and
// lines of small dark text); a photograph (smooth light with grain, which compresses badly).
#pragma once

#include "win/host/host.h"

#include <algorithm>
#include <cstdint>
#include <string>

enum class PictureKind { Halves, Screenshot, Photo };

inline HostImage BenchPicture(PictureKind kind, int width = 1024, int height = 768)
{
    HostImage image{width, height, std::vector<HostPixel>((size_t)width * height)};
    uint32_t seed = 12345;
    auto random = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            HostPixel& p = image.pixels[(size_t)y * width + x];
            if (kind == PictureKind::Halves) {
                p = x < width / 2 ? 0xFF0000 : 0x0000FF;
            } else if (kind == PictureKind::Photo) {
                int grain = (int)(random() % 17) - 8;
                auto channel = [grain](int v) { return (HostPixel)std::clamp(v + grain, 0, 255); };
                p = channel(128 + x * 96 / width) << 16 | channel(64 + (x + y) * 128 / (width + height)) << 8 |
                    channel(200 - y * 150 / height);
            } else {
                bool window = (x % 512) > 40 && (x % 512) < 480 && (y % 384) > 30 && (y % 384) < 360;
                bool title = window && (y % 384) < 52;
                bool text = window && !title && (y % 16) < 9 && (x % 8) < 6 && random() % 3 == 0;
                p = !window ? 0x3A6EA5 : title ? 0x000080 : text ? 0x101010 : 0xF0F0F0;
            }
        }
    return image;
}

inline const char* PictureName(PictureKind kind)
{
    return kind == PictureKind::Halves ? "halves" : kind == PictureKind::Screenshot ? "screenshot" : "photo";
}
