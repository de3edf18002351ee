#pragma once

// giflib reading from and writing to memory, for the peer tests and the benchmark.
#include <gif_lib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace dorimo::testing {

struct GiflibSource {
    const std::vector<std::uint8_t>* bytes;
    std::size_t at = 0;
};

// For DGifOpen with a GiflibSource as user data.
inline int GiflibReadFromMemory(GifFileType* gif, GifByteType* into, int count) {
    auto* source = static_cast<GiflibSource*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(count, source->bytes->size() - source->at);
    std::memcpy(into, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

// For EGifOpen with a std::vector<std::uint8_t> as user data.
inline int GiflibWriteToMemory(GifFileType* gif, const GifByteType* data, int count) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + count);
    return count;
}

}  // namespace dorimo::testing
