// Loads any bytes as a bitmap file and, when the loader accepts them, converts every pixel into a
// surface of exactly the announced size (the sanitizers catch any write past it).
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "imagefiles/bmp/BitmapLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto bitmap = dorimo::LoadedBitmap::Load(std::span(data, size));
    if (!bitmap) return 0;
    const std::int32_t stride = dorimo::StrideFor(bitmap->width());
    std::vector<std::uint8_t> bits(std::size_t(stride) * std::size_t(bitmap->height()));
    bitmap->CopyTo({bits.data(), bitmap->width(), bitmap->height(), stride * bitmap->height()});
    return 0;
}
