#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dorimo::testing {

// Bytes from a hex string such as "0123456789ABCDEF".
inline std::vector<std::uint8_t> FromHex(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes.push_back(
            static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

// Published vectors and OpenSSL write a block's halves big-endian; our buffers hold them
// little-endian. Reversing each 4-byte group converts either way.
inline void SwapHalves(std::vector<std::uint8_t>& blocks) {
    for (std::size_t i = 0; i + 4 <= blocks.size(); i += 4) {
        std::swap(blocks[i], blocks[i + 3]);
        std::swap(blocks[i + 1], blocks[i + 2]);
    }
}

inline std::string AsKey(const std::vector<std::uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace dorimo::testing
