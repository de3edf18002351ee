#pragma once

#include <cstdint>
#include <vector>

namespace dorimo {

// Builds small bitmap files field by field, so that a test can break one field and show it.
struct BitmapFixture {
    std::uint32_t headerSize = 40;
    std::int32_t width = 2;
    std::int32_t height = 2;
    std::uint16_t bitCount = 24;
    std::uint32_t compression = 0;
    std::uint32_t coloursUsed = 0;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB, stored blue, green, red, 0
    std::vector<std::uint32_t> masks;    // red, green, blue (, alpha): after a 40-byte header,
                                         // inside larger ones
    std::vector<std::uint8_t> pixels;    // stored rows as they go into the file
    std::int64_t pixelOffset = -1;       // -1: right after the colour table

    std::vector<std::uint8_t> Build() const;
};

}  // namespace dorimo
