/*
 * Allocates and frees the zeroed bytes behind a pixel view; the old surface goes first, so every
 * failure leaves both members empty.
 */
#include "picture/OffscreenBuffer.h"

#include <limits>
#include <new>

namespace dorimo {

bool OffscreenBuffer::Create(std::int32_t width, std::int32_t height) {
    Release();
    if (width <= 0 || height <= 0) return false;
    // The product is formed in 64 bits because the view stores its size in 32.
    const std::int64_t size = std::int64_t{StrideFor(width)} * height;
    if (size > std::numeric_limits<std::int32_t>::max()) return false;
    bits_.reset(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(size)]());
    if (!bits_) return false;
    view_ = {bits_.get(), width, height, static_cast<std::int32_t>(size)};
    return true;
}

void OffscreenBuffer::Release() {
    bits_.reset();
    view_ = {};
}

}  // namespace dorimo
