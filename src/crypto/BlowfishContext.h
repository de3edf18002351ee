#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "crypto/BlowfishTables.h"

namespace dorimo {

// The Blowfish block cipher (64-bit blocks, 16 rounds), applied to buffers block by block in
// place (ECB). Two details bind the settings file and the encrypted pictures and differ from the
// published reference: the two halves of a block are read and written little-endian, and a key
// of any length is accepted (only its first 72 bytes can reach the P-array; there is no 56-byte
// cap).
//
// A context is large (1042 words): each user keeps one on its own stack or in its own object for
// one operation. Nothing is allocated after construction.
class BlowfishContext {
  public:
    static constexpr std::size_t kLongestUsedKey = 72;  // bytes of a key that reach the P-array

    BlowfishContext();                                 // holds the unkeyed tables
    ~BlowfishContext();                                // wipes the key-dependent tables
    BlowfishContext(const BlowfishContext&) = delete;  // no stray copies of key material
    BlowfishContext& operator=(const BlowfishContext&) = delete;

    // Back to the unkeyed tables, discarding any key.
    void reset();
    // `reset`, then the key schedule over the key's bytes (the bytes before a key string's NUL);
    // an empty key leaves the unkeyed tables and is not an error.
    void setKey(std::string_view key);

    // Enciphers or deciphers each 8-byte block in place; a length that is not a multiple of 8
    // leaves the whole buffer untouched.
    void encipherBuffer(void* buffer, std::size_t length) const;
    void decipherBuffer(void* buffer, std::size_t length) const;

    // One block, its halves as words.
    void encipherBlock(std::uint32_t& left, std::uint32_t& right) const;
    void decipherBlock(std::uint32_t& left, std::uint32_t& right) const;

    // Same tables, that is the same key (or both unkeyed).
    friend bool operator==(const BlowfishContext&, const BlowfishContext&) = default;

  private:
    std::array<std::uint32_t, kBlowfishPWords> P;
    std::array<std::uint32_t, kBlowfishSWords> S;  // S1, S2, S3, S4
};

}  // namespace dorimo
