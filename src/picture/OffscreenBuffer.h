#pragma once

#include <cstdint>
#include <memory>

#include "platform/PixelBuffer.h"

namespace dorimo {

// A 24-bit bottom-up surface that owns its bytes: the toolbar image and the canvas's back
// buffer. Creation reports failure instead of throwing, so a window can go on without it.
class OffscreenBuffer {
  public:
    // Replaces the surface by a new one of zero bytes; false (and no surface) when the size is
    // not positive or the memory cannot be had.
    bool Create(std::int32_t width, std::int32_t height);
    void Release();

    bool Exists() const { return bits_ != nullptr; }
    PixelBuffer View() const { return view_; }

  private:
    std::unique_ptr<std::uint8_t[]> bits_;
    PixelBuffer view_;
};

}  // namespace dorimo
