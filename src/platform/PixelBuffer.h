#pragma once

#include <cstdint>

namespace dorimo {

// A colour as 0x00BBGGRR: red in the low byte.
using COLORREF = std::uint32_t;

constexpr COLORREF MakeColour(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}
constexpr std::uint8_t RedOf(COLORREF c) {
    return static_cast<std::uint8_t>(c);
}
constexpr std::uint8_t GreenOf(COLORREF c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t BlueOf(COLORREF c) {
    return static_cast<std::uint8_t>(c >> 16);
}

// Bytes per row of a 24-bit buffer: the smallest multiple of 4 that holds 3 × width bytes.
constexpr std::int32_t StrideFor(std::int32_t width) {
    return ((width + 1) * 3 / 4) * 4;
}

// A view of a 24-bit bottom-up blue-green-red buffer: the first row in memory is the bottom row.
// It does not own the bits. Every raster routine, the text drawing and the screen copy work on it.
struct PixelBuffer {
    std::uint8_t* bits = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t byteSize = 0;  // stride × height for a whole buffer

    constexpr std::int32_t stride() const { return StrideFor(width); }
    // Byte offset of picture pixel (x, y), (0, 0) being the top-left pixel.
    constexpr std::int64_t OffsetOf(std::int32_t x, std::int32_t y) const {
        return std::int64_t{x} * 3 + (std::int64_t{height} - 1 - y) * stride();
    }
};

// A point in top-down coordinates.
struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

// A width and a height in pixels.
struct Extent {
    std::int32_t w = 0;
    std::int32_t h = 0;
    friend bool operator==(const Extent&, const Extent&) = default;
};

// A rectangle in top-down coordinates: left, top, width, height.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t w = 0;
    std::int32_t h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;

    // Whether (px, py) is one of its pixels: left and top edges in, right and bottom out.
    constexpr bool Contains(std::int32_t px, std::int32_t py) const {
        return px >= x && std::int64_t{px} - x < w && py >= y && std::int64_t{py} - y < h;
    }
    constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
};

}  // namespace dorimo
