#pragma once

#include <cstdint>

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// Writes `source` at the size of `target`. Along an axis that shrinks, a target pixel is the
// average of the source area it covers, each source pixel weighted by how much of it lies
// there; along an axis that grows, it is the bilinear mix of the two source pixels nearest to
// its centre (at the edges, the edge pixel); an axis that keeps its size is copied.
void Resample(const PixelBuffer& source, const PixelBuffer& target);

// Replaces every pixel by the nearest of the first `count` palette entries: the least sum of
// squared channel differences, the lowest entry among equals.
void MapToPalette(const PixelBuffer& buffer, const PictureColours& colours);

// Gives the picture a surface of the new size resampled from the old one; a palette picture is
// mapped back to its palette. `before` receives the surface it had, for the undo history. False,
// changing nothing, for a size a picture cannot have or when no memory is left.
bool ResizePicture(Picture& picture, std::int32_t width, std::int32_t height,
                   StoredSurface& before);

}  // namespace dorimo
