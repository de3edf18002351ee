#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "imagefiles/bmp/BitmapLayout.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// Our stand-in for the handheld's bitmap-file loader: a bitmap file of 1, 4, 8, 16, 24 or 32 bits
// per pixel, uncompressed, RLE8, RLE4 or with bit fields, bottom-up or top-down, checked
// completely when it is loaded, then copied into a 24-bit surface of the same size.
class LoadedBitmap {
  public:
    // The file's bytes must outlive the loaded bitmap.
    static FaultOr<LoadedBitmap> Load(std::span<const std::uint8_t> file);

    // Movable only: pixels_ may point into expanded_.
    LoadedBitmap(LoadedBitmap&&) noexcept = default;
    LoadedBitmap& operator=(LoadedBitmap&&) noexcept = default;
    LoadedBitmap(const LoadedBitmap&) = delete;
    LoadedBitmap& operator=(const LoadedBitmap&) = delete;

    std::int32_t width() const { return layout_.width; }
    std::int32_t height() const { return layout_.height; }

    // Converts every pixel into `target`, which has this bitmap's width and height.
    void CopyTo(const PixelBuffer& target) const;

  private:
    LoadedBitmap() = default;

    BitmapLayout layout_;
    std::span<const std::uint8_t> pixels_;  // the stored rows, or the expanded RLE indices
    std::vector<std::uint8_t> expanded_;
};

}  // namespace dorimo
