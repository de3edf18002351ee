#pragma once

#include <cstdint>
#include <vector>

#include "picture/Picture.h"

namespace dorimo {

// One palette index per pixel, top row first: for each pixel the first of palette entries 0 to
// 254 with exactly its colour, else 255 (also when entry 255 has the colour).
std::vector<std::uint8_t> BuildGifIndexMap(const Picture& picture);

}  // namespace dorimo
