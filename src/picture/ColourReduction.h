#pragma once

#include <functional>

#include "picture/Picture.h"

namespace dorimo {

// How far a reduction has come, 0 to 100; called each time the figure grows. Reducing a large
// picture takes seconds.
using ReductionProgress = std::function<void(int percent)>;

// Makes the picture a palette picture of at most 256 colours: the surface's rows in memory
// order, blue, green, red, train a NeuQuant network whose colours become the palette (red, green,
// blue), and every pixel takes the colour of the entry the network's search gives for it; the
// row padding is left alone. A picture of fewer than 503 pixels with at most 256 colours keeps
// its pixels and takes its own colours, in the order they first occur, as the palette. Sets
// paletteCount and clears the transparency; false, changing nothing, without a surface.
bool ReduceTo256Colours(Picture& picture, const ReductionProgress& progress = {});

}  // namespace dorimo
