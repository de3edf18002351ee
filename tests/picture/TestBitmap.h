/*
 * Keeps a small picture in memory that a test can draw, hand on as a PixelBuffer and read back,
 * and describes where two masks differ. Set and At take top-down coordinates and both go through
 * Offset, so they agree on the bottom-up layout. Neither checks its coordinates, which must lie
 * inside the picture.
 */
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/PixelBuffer.h"

namespace dorimo::testing {

// A 24-bit bottom-up buffer that owns its bytes, for tests that work on plain buffers.
class TestBitmap {
  public:
    // The vector starts zeroed and Set writes pixels only, so row padding stays 0.
    TestBitmap(int width, int height, COLORREF fill = 0xFFFFFF)
        : width_(width),
          height_(height),
          bits_(static_cast<std::size_t>(StrideFor(width)) * height) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) Set(x, y, fill);
        }
    }
    // Rows of characters, top row first; `colours` names the colour of each character.
    TestBitmap(std::initializer_list<std::string_view> rows,
               const std::map<char, COLORREF>& colours)
        : TestBitmap(static_cast<int>(rows.begin()->size()), static_cast<int>(rows.size())) {
        // The first row sets the width, so there must be at least one row and no later one may be
        // shorter. A character missing from `colours` makes at() throw.
        int y = 0;
        for (std::string_view row : rows) {
            for (int x = 0; x < width_; ++x) Set(x, y, colours.at(row[x]));
            ++y;
        }
    }

    // The view points into bits_, so it must not outlive the bitmap, and writes through it show up
    // in At.
    PixelBuffer View() {
        return {bits_.data(), width_, height_, static_cast<std::int32_t>(bits_.size())};
    }
    int width() const { return width_; }
    int height() const { return height_; }
    void Set(int x, int y, COLORREF c) {
        // Bytes are stored blue, green, red; At reverses this.
        std::uint8_t* p = bits_.data() + Offset(x, y);
        p[0] = BlueOf(c);
        p[1] = GreenOf(c);
        p[2] = RedOf(c);
    }
    COLORREF At(int x, int y) const {
        const std::uint8_t* p = bits_.data() + Offset(x, y);
        return MakeColour(p[2], p[1], p[0]);
    }

  private:
    // The bottom row is stored first. In a 7 by 5 bitmap with stride 24, (2, 1) is at 6 + 3 * 24 =
    // 78.
    std::size_t Offset(int x, int y) const {
        return static_cast<std::size_t>(x) * 3 +
               static_cast<std::size_t>(height_ - 1 - y) * StrideFor(width_);
    }

    int width_;
    int height_;
    std::vector<std::uint8_t> bits_;
};

// Names the first pixel at which two masks (row-major, `width` wide) differ, or "" when equal.
inline std::string FirstMaskDifference(const std::vector<std::uint8_t>& expected,
                                       const std::vector<std::uint8_t>& actual, int width) {
    // Checked first because the loop indexes both masks by the size of one.
    if (expected.size() != actual.size()) return "masks of different sizes";
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (expected[i] != actual[i]) {
            // With width 4, index 6 is reported as (2, 1).
            return "first difference at (" + std::to_string(i % width) + ", " +
                   std::to_string(i / width) + "): expected " + std::to_string(expected[i]) +
                   ", got " + std::to_string(actual[i]);
        }
    }
    return "";
}

}  // namespace dorimo::testing
