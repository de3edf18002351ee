#include "imagefiles/gif/GifLzwDecoder.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace dorimo {

namespace {

constexpr unsigned kMaxCodes = 4096;
constexpr int kMaxCodeWidth = 12;

// A string of the table as the place in the output where it was emitted. A GIF frame holds at
// most 65535 × 65535 indices, so 32 bits reach every place, and an entry fits one load.
struct EmittedString {
    std::uint32_t start;
    std::uint32_t length;
};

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
// copy instead of a walk along a prefix chain. Literals, the bulk of the codes in noisy
// pictures, are stored directly: taking them through the table and a word copy made such
// pictures decode at half the speed.
std::size_t DecodeGifLzw(const std::uint8_t* data, std::size_t size, int minCodeSize,
                         std::uint8_t* out, std::size_t count) {
    if (minCodeSize < 1 || minCodeSize > kMaxCodeWidth - 1 || count == 0) return 0;
    count = std::min<std::size_t>(count, std::numeric_limits<std::uint32_t>::max());
    const unsigned clearCode = 1u << minCodeSize;
    const unsigned endCode = clearCode + 1;
    const int firstWidth = minCodeSize + 1;
    const unsigned firstMask = (1u << firstWidth) - 1;

    EmittedString table[kMaxCodes];  // entries from endCode + 1 up, as codes define them
    const std::size_t totalBits = size * 8;
    std::size_t bit = 0;
    int width = firstWidth;
    unsigned mask = firstMask;  // (1 << width) - 1
    unsigned nextFree = endCode + 1;
    std::size_t written = 0;
    std::size_t previousLength = 0;  // 0: no previous string since the last clear code; the
                                     // previous string always ends where `written` points

    while (bit + width <= totalBits) {
        const unsigned code = (Load32(data + (bit >> 3)) >> (bit & 7)) & mask;
        bit += width;
        const std::size_t room = count - written;  // never 0 here
        std::size_t length;
        if (code < clearCode) {
            out[written] = static_cast<std::uint8_t>(code);
            length = 1;
        } else if (code > endCode && code < nextFree) {
            const EmittedString string = table[code];
            length = string.length;
            CopyEarlierString(out + written, out + string.start, std::min(length, room));
        } else if (code == nextFree && previousLength != 0) {
            // The string being defined by this very code: the previous one plus its first byte.
            const std::uint8_t* previous = out + written - previousLength;
            length = previousLength + 1;
            CopyEarlierString(out + written, previous, std::min(previousLength, room));
            if (previousLength < room) out[written + previousLength] = previous[0];
        } else if (code == clearCode) {
            nextFree = endCode + 1;
            width = firstWidth;
            mask = firstMask;
            previousLength = 0;
            continue;
        } else if (code == endCode) {
            break;
        } else {
            continue;  // not in the table yet: a damaged stream, drawn as nothing
        }
        if (length >= room) return count;  // the frame is full; the rest of the data is ignored

        if (previousLength != 0 && nextFree < kMaxCodes) {
            table[nextFree] = {static_cast<std::uint32_t>(written - previousLength),
                               static_cast<std::uint32_t>(previousLength + 1)};
            ++nextFree;
            if (nextFree == mask + 1 && width < kMaxCodeWidth) {
                ++width;
                mask = mask * 2 + 1;
            }
        }
        previousLength = length;
        written += length;
    }
    return written;
}

}  // namespace dorimo
