#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "picture/Picture.h"
#include "support/TestPlaces.h"

namespace dorimo {

// A picture's pixels top row first, red, green, blue, no padding: the form peers print.
using RgbPixels = std::vector<std::uint8_t>;

// A test with its own storage root ("\" is a fresh folder).
class PictureFileTest : public testing::Test {
  protected:
    std::u16string DevicePath(const std::string& name) const;
    std::filesystem::path HostPath(const std::string& name) const { return places.root() / name; }

    TestPlaces places;
};

// Makes a `width` × `height` surface whose colours differ from pixel to pixel.
void FillPattern(Picture& picture, int width, int height);
// Makes a surface of one colour.
void PaintUniform(Picture& picture, int width, int height, COLORREF colour);

RgbPixels TopDownRgb(const Picture& picture);

// Empty when every channel is within `tolerance`; else names the first wrong pixel.
std::string FirstWrongPixel(const RgbPixels& expected, const RgbPixels& actual, int width,
                            int tolerance = 0);

// ImageMagick as a peer: runs `convert` with the arguments (already quoted where needed), and
// reads a picture file's pixels as ImageMagick decodes them (after `options`, such as composing
// the alpha channel on white).
bool RunConvert(const std::string& arguments);
std::optional<RgbPixels> MagickPixels(const std::filesystem::path& file,
                                      const std::string& options = "");

std::string Quoted(const std::filesystem::path& path);

}  // namespace dorimo
