#pragma once

#include <cstdint>
#include <span>

#include "imagefiles/jpeg/JpegCodec.h"

namespace dorimo {

// The library caps a picture at 50 million pixels; a JPEG header can claim that many from a few
// bytes, and decoding them all (the library fills in what is missing) takes seconds under the
// sanitizers. The targets decode only pictures up to 4 million pixels, so that every input stays
// fast; the cap itself is covered by the unit tests.
inline bool JpegSmallEnoughToDecode(std::span<const std::uint8_t> bytes) {
    JpegDecompressor codec;
    const bool read = JpegProtected(codec.errors, [&] {
        jpeg_create_decompress(&codec.info);
        jpeg_mem_src(&codec.info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&codec.info, TRUE);
    });
    return !read || std::uint64_t{codec.info.image_width} * codec.info.image_height <= 4u << 20;
}

// The same for a PNG, whose header chunk comes first: deflate makes a few bytes into millions of
// pixels as readily.
inline bool PngSmallEnoughToDecode(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t kSizesEnd = 24;  // signature, length, "IHDR", width, height
    if (bytes.size() < kSizesEnd) return true;
    const auto load = [&](std::size_t at) {
        return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 |
               std::uint64_t{bytes[at + 2]} << 8 | bytes[at + 3];
    };
    return load(16) * load(20) <= 4u << 20;
}

}  // namespace dorimo
