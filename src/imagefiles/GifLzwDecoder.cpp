#include "imagefiles/GifLzwDecoder.h"

#include <cstring>

namespace dorimo {

namespace {

constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeWidth = 12;

// Copies a string that was emitted earlier in the output. The source always ends at or before
// the destination, so loading each word before storing it copies the wanted bytes correctly;
// what the last word drags in past `length` is overwritten by the strings that follow.
inline void CopyEarlierString(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
    std::size_t done = 0;
    do {
        std::uint64_t word;
        std::memcpy(&word, from + done, 8);
        std::memcpy(to + done, &word, 8);
        done += 8;
    } while (done < length);
}

inline std::uint32_t Load32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

}  // namespace

// The string of a table code always lies in the output already: it is the previous string plus
// the first byte of the string that followed it, and those two were emitted side by side. So the
// table keeps only where a string starts and how long it is, and emitting a code is one short
// copy instead of a walk along a prefix chain. Literal codes point into a row of their own bytes,
// so that every code takes the same path.
std::size_t DecodeGifLzw(const std::uint8_t* data, std::size_t size, int minCodeSize,
                         std::uint8_t* out, std::size_t count) {
    if (minCodeSize < 1 || minCodeSize > kMaxCodeWidth - 1 || count == 0) return 0;
    const unsigned clearCode = 1u << minCodeSize;
    const unsigned endCode = clearCode + 1;
    const int firstWidth = minCodeSize + 1;

    const std::uint8_t* stringAt[kMaxCodes];
    std::uint32_t stringLength[kMaxCodes];
    std::uint8_t literals[kMaxCodes + 8];
    for (unsigned code = 0; code < clearCode; ++code) {
        literals[code] = static_cast<std::uint8_t>(code);
        stringAt[code] = &literals[code];
        stringLength[code] = 1;
    }
    std::memset(literals + clearCode, 0, 8);

    const std::size_t totalBits = size * 8;
    std::size_t codesLeft = totalBits / firstWidth;
    std::size_t bit = 0;
    int width = firstWidth;
    unsigned nextFree = clearCode + 2;
    std::size_t written = 0;
    std::size_t previousStart = 0;
    std::size_t previousLength = 0;  // 0: no previous string since the last clear code

    while (codesLeft-- > 0 && bit + width <= totalBits) {
        const unsigned code = (Load32(data + (bit >> 3)) >> (bit & 7)) & ((1u << width) - 1);
        bit += width;
        const std::size_t room = count - written;
        std::size_t length;
        if (code < nextFree) {
            if (code - clearCode <= 1) {
                if (code == endCode) break;
                nextFree = clearCode + 2;
                width = firstWidth;
                previousLength = 0;
                continue;
            }
            length = stringLength[code];
            CopyEarlierString(out + written, stringAt[code], length < room ? length : room);
        } else if (code == nextFree && previousLength != 0) {
            // The string being defined by this very code: the previous one plus its first byte.
            length = previousLength + 1;
            CopyEarlierString(out + written, out + previousStart,
                              previousLength < room ? previousLength : room);
            if (previousLength < room) out[written + previousLength] = out[previousStart];
        } else {
            continue;  // not in the table yet: a damaged stream, drawn as nothing
        }
        if (length >= room) return count;  // the frame is full; the rest of the data is ignored

        if (previousLength != 0 && nextFree < kMaxCodes) {
            stringAt[nextFree] = out + previousStart;
            stringLength[nextFree] = static_cast<std::uint32_t>(previousLength + 1);
            ++nextFree;
            if (nextFree == (1u << width) && width < kMaxCodeWidth) ++width;
        }
        previousStart = written;
        previousLength = length;
        written += length;
    }
    return written;
}

}  // namespace dorimo
