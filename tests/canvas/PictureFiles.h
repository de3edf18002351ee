#pragma once

#include <string_view>

#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "picture/Picture.h"

namespace dorimo::testing {

// A picture file of white, blue and green squares of 30 pixels for the canvas to open: a GIF
// whose palette also holds black (the pen's colour, so strokes stay exact), or a full-colour
// JPEG at quality 10 (a BMP or a PNG when the name ends in ".bmp" or ".png").
inline bool WriteSquaresPictureFile(std::u16string_view path, int width, int height, bool palette) {
    Picture art;
    if (!art.CreateSurface(width, height)) return false;
    const COLORREF colours[] = {0x000000, 0xF0F0F0, 0x3060C0, 0x40A060};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) art.WritePixel(x, y, colours[1 + (x / 30 + y / 30) % 3]);
    }
    if (!palette && path.ends_with(u".bmp")) return WriteBmpFile(art, path).ok();
    if (!palette && path.ends_with(u".png")) return WritePngFile(art, path).ok();
    if (!palette) return WriteJpegFile(art, path, 10).ok();
    art.paletteCount = 4;
    for (int i = 0; i < 4; ++i) {
        art.palette[i] = {RedOf(colours[i]), GreenOf(colours[i]), BlueOf(colours[i])};
    }
    return WriteGifFile(art, path).ok();
}

}  // namespace dorimo::testing
