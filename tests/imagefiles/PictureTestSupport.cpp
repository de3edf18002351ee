/*
 * Supplies the picture tests with surfaces to write and with ways to compare what comes back. A
 * surface is filled pixel by pixel, flattened by TopDownRgb into plain RGB bytes and held against
 * a second such buffer, which may come from another surface or from ImageMagick's decoding of a
 * file. The buffers carry no dimensions, so FirstWrongPixel needs the width from its caller to
 * name a position.
 */
#include "imagefiles/PictureTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/TestPlaces.h"

namespace dorimo {

std::u16string PictureFileTest::DevicePath(const std::string& name) const {
    // Each char is widened to one UTF-16 unit without decoding, so names have to be ASCII.
    return u"\\" + std::u16string(name.begin(), name.end());
}

void FillPattern(Picture& picture, int width, int height) {
    // A failed ASSERT leaves only this helper; the calling test runs on.
    ASSERT_TRUE(picture.CreateSurface(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The casts wrap modulo 256: at x = 52, y = 0 red is 260, stored as 4. Green still
            // tells rows apart and blue columns, as long as neither side exceeds 256.
            picture.WritePixel(x, y,
                               MakeColour(std::uint8_t(x * 5 + y), std::uint8_t(y * 7),
                                          std::uint8_t(255 - x * 3)));
        }
    }
}

void PaintUniform(Picture& picture, int width, int height, COLORREF colour) {
    ASSERT_TRUE(picture.CreateSurface(width, height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.WritePixel(x, y, colour);
    }
}

RgbPixels TopDownRgb(const Picture& picture) {
    RgbPixels rgb;
    rgb.reserve(std::size_t(picture.width()) * std::size_t(picture.height()) * 3);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            rgb.insert(rgb.end(), {RedOf(c), GreenOf(c), BlueOf(c)});
        }
    }
    return rgb;
}

std::string FirstWrongPixel(const RgbPixels& expected, const RgbPixels& actual, int width,
                            int tolerance) {
    // Equal sizes are settled first, since the loop indexes both buffers by the length of
    // `expected`.
    if (expected.size() != actual.size()) {
        return "sizes differ: " + std::to_string(expected.size()) + " and " +
               std::to_string(actual.size()) + " bytes";
    }
    for (std::size_t i = 0; i < expected.size(); i += 3) {
        for (std::size_t c = 0; c < 3; ++c) {
            if (std::abs(int(expected[i + c]) - int(actual[i + c])) > tolerance) {
                // Byte offset to position: with width 4, i = 18 is pixel 6, reported as (2, 1).
                const std::size_t pixel = i / 3;
                std::ostringstream out;
                out << "pixel (" << pixel % std::size_t(width) << ", " << pixel / std::size_t(width)
                    << "): expected " << int(expected[i]) << "," << int(expected[i + 1]) << ","
                    << int(expected[i + 2]) << " got " << int(actual[i]) << ","
                    << int(actual[i + 1]) << "," << int(actual[i + 2]);
                return out.str();
            }
        }
    }
    return {};
}

std::string Quoted(const std::filesystem::path& path) {
    // Single quotes keep spaces and shell characters literal; the path itself must hold no single
    // quote.
    return "'" + path.native() + "'";
}

bool RunConvert(const std::string& arguments) {
    const std::string command = "convert " + arguments + "";
    return std::system(command.c_str()) == 0;
}

std::optional<RgbPixels> MagickPixels(const std::filesystem::path& file,
                                      const std::string& options) {
    // The raw dump, such as a.gif.rgb for a.gif, stays beside the picture.
    const std::filesystem::path raw = file.parent_path() / (file.filename().native() + ".rgb");
    // The options follow the input name so that they act on the decoded picture; a depth of 8
    // gives one byte per channel, as RgbPixels has.
    if (!RunConvert(Quoted(file) + " " + options +
                    " -colorspace sRGB -depth 8 rgb:" + Quoted(raw))) {
        return std::nullopt;
    }
    const std::string bytes = ReadHostFile(raw);
    return RgbPixels(bytes.begin(), bytes.end());
}

}  // namespace dorimo
