#include "crypto/BlowfishContext.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "crypto/SecureWipe.h"

namespace dorimo {
namespace {

using Word = std::uint32_t;
// The P-words in the order a direction uses them: forwards to encipher, backwards to decipher.
using RoundKeys = std::array<Word, kBlowfishPWords>;

inline Word LoadLittleEndian(const unsigned char* bytes) {
    Word word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    return word;
}

inline void StoreLittleEndian(unsigned char* bytes, Word word) {
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap32(word);
    std::memcpy(bytes, &word, sizeof word);
}

inline Word RoundFunction(const Word* s, Word x) {
    return ((s[x >> 24] + s[256 + ((x >> 16) & 0xFF)]) ^ s[512 + ((x >> 8) & 0xFF)]) +
           s[768 + (x & 0xFF)];
}

// The 16 rounds over `lanes` independent blocks at once, so that their table lookups overlap;
// unrolled in pairs so that the halves trade roles instead of being swapped, and the final
// un-swap and whitening fall out of the last pair. The lanes are unrolled too: left as loops, -O2
// keeps the halves in memory and four lanes run slower than one.
template <std::size_t lanes>
inline void CryptBlocks(const Word* s, const RoundKeys& k, Word (&left)[lanes],
                        Word (&right)[lanes]) {
    Word l[lanes];
    Word r[lanes];
    for (std::size_t i = 0; i < lanes; ++i) l[i] = left[i] ^ k[0], r[i] = right[i];
#pragma GCC unroll 8
    for (std::size_t round = 1; round < 17; round += 2) {
#pragma GCC unroll 16
        for (std::size_t i = 0; i < lanes; ++i) r[i] ^= RoundFunction(s, l[i]) ^ k[round];
#pragma GCC unroll 16
        for (std::size_t i = 0; i < lanes; ++i) l[i] ^= RoundFunction(s, r[i]) ^ k[round + 1];
    }
    for (std::size_t i = 0; i < lanes; ++i) left[i] = r[i] ^ k[17], right[i] = l[i];
}

inline void CryptBlock(const Word* s, const RoundKeys& k, Word& left, Word& right) {
    Word l[1] = {left};
    Word r[1] = {right};
    CryptBlocks(s, k, l, r);
    left = l[0];
    right = r[0];
}

template <std::size_t lanes>
inline void CryptGroup(const Word* s, const RoundKeys& k, unsigned char* block) {
    Word left[lanes];
    Word right[lanes];
    for (std::size_t i = 0; i < lanes; ++i) {
        left[i] = LoadLittleEndian(block + 8 * i);
        right[i] = LoadLittleEndian(block + 8 * i + 4);
    }
    CryptBlocks(s, k, left, right);
    for (std::size_t i = 0; i < lanes; ++i) {
        StoreLittleEndian(block + 8 * i, left[i]);
        StoreLittleEndian(block + 8 * i + 4, right[i]);
    }
}

// Blocks enciphered side by side in a buffer: four chains of lookups keep the processor busy
// where one would wait on each load.
constexpr std::size_t kLanes = 4;

// The keys arrive as a local copy, so the compiler may keep them in registers: the buffer's bytes
// could otherwise alias the context's P-array.
inline void CryptBuffer(const Word* s, const RoundKeys k, void* buffer, std::size_t length) {
    if (length % 8 != 0) return;
    auto* block = static_cast<unsigned char*>(buffer);
    auto* const end = block + length;
    for (; end - block >= std::ptrdiff_t(8 * kLanes); block += 8 * kLanes) {
        CryptGroup<kLanes>(s, k, block);
    }
    for (; block != end; block += 8) CryptGroup<1>(s, k, block);
}

RoundKeys Reversed(const RoundKeys& p) {
    RoundKeys reversed;
    std::reverse_copy(p.begin(), p.end(), reversed.begin());
    return reversed;
}

}  // namespace

BlowfishContext::BlowfishContext() : P(kBlowfishInitialP), S(kBlowfishInitialS) {}

BlowfishContext::~BlowfishContext() {
    SecureWipe(P.data(), sizeof P);
    SecureWipe(S.data(), sizeof S);
}

void BlowfishContext::reset() {
    P = kBlowfishInitialP;
    S = kBlowfishInitialS;
}

void BlowfishContext::setKey(std::string_view key) {
    reset();
    if (key.empty()) return;
    // The key position runs on across the 18 words, wrapping as often as the key is short.
    std::size_t j = 0;
    for (Word& p : P) {
        Word word = 0;
        for (int b = 0; b < 4; ++b, j = (j + 1) % key.size()) {
            word = (word << 8) | static_cast<unsigned char>(key[j]);
        }
        p ^= word;
    }
    Word left = 0;
    Word right = 0;
    const auto replacePairs = [&](Word* table, std::size_t count) {
        for (std::size_t i = 0; i < count; i += 2) {
            encipherBlock(left, right);
            table[i] = left;
            table[i + 1] = right;
        }
    };
    replacePairs(P.data(), P.size());
    replacePairs(S.data(), S.size());
}

void BlowfishContext::encipherBuffer(void* buffer, std::size_t length) const {
    CryptBuffer(S.data(), P, buffer, length);
}

void BlowfishContext::decipherBuffer(void* buffer, std::size_t length) const {
    CryptBuffer(S.data(), Reversed(P), buffer, length);
}

void BlowfishContext::encipherBlock(Word& left, Word& right) const {
    CryptBlock(S.data(), P, left, right);
}

void BlowfishContext::decipherBlock(Word& left, Word& right) const {
    CryptBlock(S.data(), Reversed(P), left, right);
}

}  // namespace dorimo
