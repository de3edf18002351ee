#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "picture/Picture.h"

namespace dorimo::qttest {

// Picture files read back by the libraries that know their formats best: giflib, libjpeg and
// libpng.

struct Rgb {
    int red = 0, green = 0, blue = 0;
};

// Pixels top row first, as a peer decoder gives them, and what else the file holds.
struct Decoded {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    int largestQuantizer = 0;           // JPEG: of the luminance table; 1 only at quality 100
    std::vector<std::string> comments;  // GIF: the comment blocks' bytes
    int transparentIndex = -1;          // GIF: of the first graphic control block, -1 for none
    bool palette = false;               // PNG: a palette file
    Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Decoded DecodeWithGiflib(const std::filesystem::path& file);
Decoded DecodeWithLibjpeg(const std::filesystem::path& file);
Decoded DecodeWithLibpng(const std::filesystem::path& file);

struct Differences {
    int largest = 0;  // of one colour channel at one pixel
    double mean = 0;  // over every channel of every pixel
};

Differences Compare(const Picture& picture, const Decoded& decoded);

}  // namespace dorimo::qttest
