#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "picture/Raster.h"
#include "platform/PixelBuffer.h"

namespace dorimo::testing {

// A 24-bit bottom-up buffer with guard bytes on both sides, so a write outside the buffer shows
// up as a damaged guard (and as an ASan error in the sanitizer build).
class TestBuffer {
  public:
    static constexpr std::size_t kGuard = 64;
    static constexpr std::uint8_t kGuardByte = 0xA5;

    TestBuffer(int width, int height, COLORREF fill = 0)
        : width_(width), height_(height), storage_(kGuard * 2 + Size(width, height), kGuardByte) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) WritePixel(view(), x, y, fill);
        }
    }
    // Rows given top to bottom, one character per pixel, each mapped to a colour by `key`.
    TestBuffer(const std::vector<std::string>& rows, const std::function<COLORREF(char)>& key)
        : TestBuffer(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size())) {
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) WritePixel(view(), x, y, key(rows[y][x]));
        }
    }

    PixelBuffer view() {
        return PixelBuffer{storage_.data() + kGuard, width_, height_,
                           static_cast<std::int32_t>(Size(width_, height_))};
    }
    std::uint8_t* bytes() { return storage_.data() + kGuard; }
    COLORREF At(int x, int y) { return ReadPixel(view(), x, y); }
    int width() const { return width_; }
    int height() const { return height_; }

    bool GuardsIntact() const {
        for (std::size_t i = 0; i < kGuard; ++i) {
            if (storage_[i] != kGuardByte || storage_[storage_.size() - 1 - i] != kGuardByte) {
                return false;
            }
        }
        return true;
    }

  private:
    static std::size_t Size(int width, int height) {
        return static_cast<std::size_t>(StrideFor(width)) * static_cast<std::size_t>(height);
    }
    int width_;
    int height_;
    std::vector<std::uint8_t> storage_;
};

// The plain rule a reduced view keeps: the rounded mean of each channel over the pixels of the
// r × r block at (left, top) that lie in `source`; nothing for a block wholly outside it.
inline std::optional<COLORREF> BlockMean(const PixelBuffer& source, int left, int top, int r) {
    int sum[3] = {0, 0, 0};
    int count = 0;
    for (int y = std::max(top, 0); y < std::min(top + r, source.height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + r, source.width); ++x) {
            const COLORREF c = ReadPixel(source, x, y);
            sum[0] += RedOf(c);
            sum[1] += GreenOf(c);
            sum[2] += BlueOf(c);
            ++count;
        }
    }
    if (count == 0) return std::nullopt;
    const auto mean = [&](int s) { return static_cast<std::uint8_t>((s + count / 2) / count); };
    return MakeColour(mean(sum[0]), mean(sum[1]), mean(sum[2]));
}

inline std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", c);
    return text;
}

// Empty when `actual(x, y)` is `expected(x, y)` all over `area`, else names the first wrong pixel
// (top row first).
inline std::string FirstWrongPixel(const Rect& area,
                                   const std::function<COLORREF(int x, int y)>& actual,
                                   const std::function<COLORREF(int x, int y)>& expected) {
    for (int y = area.y; y < area.y + area.h; ++y) {
        for (int x = area.x; x < area.x + area.w; ++x) {
            const COLORREF want = expected(x, y);
            const COLORREF got = actual(x, y);
            if (got != want) {
                return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       Hex(got) + ", expected " + Hex(want);
            }
        }
    }
    return {};
}

// Empty when every pixel is as `expected` says, else names the first wrong one (top row first).
inline std::string FirstWrongPixel(TestBuffer& buffer,
                                   const std::function<COLORREF(int x, int y)>& expected) {
    return FirstWrongPixel(
        Rect{0, 0, buffer.width(), buffer.height()}, [&](int x, int y) { return buffer.At(x, y); },
        expected);
}

inline std::string FirstWrongPixel(TestBuffer& buffer, const std::vector<std::string>& rows,
                                   const std::function<COLORREF(char)>& key) {
    return FirstWrongPixel(buffer, [&](int x, int y) { return key(rows.at(y).at(x)); });
}

}  // namespace dorimo::testing
