#pragma once

#include <cstdint>

#include "imagefiles/gif/GifBlocks.h"

// The reader caps picture sizes itself (tests cover the cap); here huge screens are passed over
// only so that the fuzzer spends its time in the block walk and the decoder rather than in
// clearing surfaces of a hundred megabytes.
inline bool ScreenSmallEnoughToFuzz(dorimo::ByteSpan bytes) {
    if (bytes.size() < 10) return true;
    const std::uint32_t width = bytes[6] | bytes[7] << 8;
    const std::uint32_t height = bytes[8] | bytes[9] << 8;
    return width * height <= (1u << 20);
}
