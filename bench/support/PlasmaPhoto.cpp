/*
 * Generates a picture through an external command unless its file already exists, then parses that
 * file and copies it pixel by pixel into the caller's picture. A failed command or an unexpected
 * header throws.
 */
#include "bench/support/PlasmaPhoto.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchFolder.h"

namespace dorimo::bench {

void LoadPlasmaPhoto(Picture& picture, int width, int height) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    const auto ppm = BenchFolder() / ("photo-" + size + ".ppm");
    // The size is part of the name, so each size gets its own file.
    if (!std::filesystem::exists(ppm)) {
        const std::string command = "convert -seed 1 -size " + size +
                                    " plasma:fractal -blur 0x1.5 -depth 8 '" + ppm.native() + "'";
        if (std::system(command.c_str()) != 0) throw std::runtime_error("convert failed");
    }
    std::ifstream in(ppm, std::ios::binary);
    std::string magic;
    int w = 0, h = 0, maximum = 0;
    in >> magic >> w >> h >> maximum;
    // Skips the single whitespace byte after the maximum; pixel data starts right behind it.
    in.get();
    if (magic != "P6" || maximum != 255 || w != width || h != height ||
        !picture.CreateSurface(w, h)) {
        throw std::runtime_error("unexpected PPM");
    }
    // PPM rows are unpadded: three bytes per pixel, red first.
    std::vector<std::uint8_t> row(std::size_t(w) * 3);
    for (int y = 0; y < h; ++y) {
        in.read(reinterpret_cast<char*>(row.data()), std::streamsize(row.size()));
        for (int x = 0; x < w; ++x) {
            picture.WritePixel(x, y, MakeColour(row[x * 3], row[x * 3 + 1], row[x * 3 + 2]));
        }
    }
}

}  // namespace dorimo::bench
