#include "imagefiles/gif/GifLzwDecoder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <numeric>

namespace dorimo {

namespace {

constexpr unsigned kMaxCodes = 4096;
constexpr int kMaxCodeWidth = 12;
// Each string of the table is one byte longer than an earlier one, so none is longer than this.
constexpr std::size_t kLongestString = kMaxCodes;
// Spare bytes behind the input and the output: the decoder loads and stores whole blocks there so
// that no byte needs a bounds test of its own.
constexpr std::size_t kPadding = 16;
// The window starts with the 256 byte values in order, so that a literal is a string of the table
// like any other: byte i is the literal i's one-byte string. The output follows them.
constexpr std::size_t kLiteralsEnd = 256 + kPadding;
constexpr std::size_t kInputChunk = std::size_t{16} << 10;
// The window is tested before each code and each refill: room for the longest string and the
// block stored past its end.
constexpr std::size_t kReserve = kLongestString + kPadding;
// Small enough to stay in the cache, large enough that keeping the table's strings from run to
// run costs little.
constexpr std::size_t kMinWindow = std::size_t{256} << 10;

using EmittedString = GifLzwDecoder::EmittedString;

// Copies a string that was emitted earlier in the output, sixteen bytes at a time: one copy for
// nearly every string of a noisy picture. The source always ends at or before the destination, so
// loading each block before storing it copies the wanted bytes correctly; what the last block
// drags in past `length` is overwritten by the strings that follow.
inline void CopyEarlierString(std::uint8_t* to, const std::uint8_t* from, std::size_t length) {
    std::size_t done = 0;
    do {
        std::uint8_t block[16];
        std::memcpy(block, from + done, 16);
        std::memcpy(to + done, block, 16);
        done += 16;
    } while (done < length);
}

inline std::uint32_t Load32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, 4);
    return value;
}

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::size_t count) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[count]);
}

// The buffers of the last decoder on this thread that ended with a window of the first size:
// memory fresh from the system for every frame cost more than decoding a small picture, and an
// animation needs the same again for each of its frames. A decoder takes them, so two at once
// never share them.
struct SpareBuffers {
    std::unique_ptr<std::uint8_t[]> input;
    std::unique_ptr<std::uint8_t[]> window;
    std::unique_ptr<EmittedString[]> table;
};
thread_local SpareBuffers spare;

template <class T>
std::unique_ptr<T[]> SpareOrNew(std::unique_ptr<T[]>& kept, std::size_t count) {
    if (kept) return std::move(kept);
    return std::unique_ptr<T[]>(new (std::nothrow) T[count]);
}

}  // namespace

GifLzwDecoder::GifLzwDecoder(ByteSpan file, std::size_t dataStart, int minCodeSize,
                             std::size_t count)
    : file_(file), at_(dataStart), minCodeSize_(minCodeSize), remaining_(count) {
    done_ = minCodeSize < 1 || minCodeSize > kMaxCodeWidth - 1 || count == 0;
    if (done_) return;
    width_ = minCodeSize + 1;
    nextFree_ = (1u << minCodeSize) + 2;
}

GifLzwDecoder::~GifLzwDecoder() {
    if (!input_ || !table_ || capacity_ != kMinWindow) return;
    spare.input = std::move(input_);
    spare.window = std::move(window_);
    spare.table = std::move(table_);
}

std::span<const std::uint8_t> GifLzwDecoder::Next() {
    if (done_ || failed_) return {};
    if (!window_) {
        input_ = SpareOrNew(spare.input, kInputChunk + kPadding);
        table_ = SpareOrNew(spare.table, kMaxCodes);
        window_ = SpareOrNew(spare.window, kMinWindow);
        capacity_ = kMinWindow;
        failed_ = !input_ || !table_ || !window_;
        if (!failed_) {
            std::iota(window_.get(), window_.get() + 256, std::uint8_t{0});
            written_ = kLiteralsEnd;
            Refill();
        }
    } else {
        failed_ = !MakeRoom();
    }
    if (failed_) return {};
    const std::size_t runStart = written_;
    Decode();
    return {window_.get() + runStart, written_ - runStart};
}

bool GifLzwDecoder::Refill() {
    if (inputEnded_) return false;
    std::uint8_t* const input = input_.get();
    const std::size_t from = bit_ >> 3;
    const std::size_t kept = inputSize_ - from;
    std::memmove(input, input + from, kept);
    bit_ &= 7;
    std::size_t size = kept;
    while (size < kInputChunk) {
        if (blockLeft_ == 0) {
            if (at_ >= file_.size() || file_[at_] == 0) {
                inputEnded_ = true;
                break;
            }
            // A sub-block cut short by the end of the file gives what it holds.
            blockLeft_ = std::min<std::size_t>(file_[at_], file_.size() - at_ - 1);
            ++at_;
            continue;
        }
        const std::size_t count = std::min(blockLeft_, kInputChunk - size);
        std::memcpy(input + size, file_.data() + at_, count);
        size += count;
        at_ += count;
        blockLeft_ -= count;
    }
    std::memset(input + size, 0, kPadding);
    inputSize_ = size;
    return size > kept;
}

bool GifLzwDecoder::Grow(std::size_t capacity) {
    auto window = AllocateBytes(capacity);
    if (!window) return false;
    if (window_) std::memcpy(window.get(), window_.get(), written_);
    window_ = std::move(window);
    capacity_ = capacity;
    return true;
}

// The table's strings lie side by side in the output: each entry is the string before it plus the
// first byte of the next, so together they span one stretch from the first entry on. That
// stretch and the previous string, which codes extend from where it lies, are all the next run
// needs of the output; they are moved to the window's start, behind the literals.
bool GifLzwDecoder::MakeRoom() {
    const unsigned firstEntry = (1u << minCodeSize_) + 2;
    EmittedString* const table = table_.get();
    const std::size_t previousFrom = written_ - previousLength_;
    std::size_t tableFrom = previousFrom;
    std::size_t tableTo = previousFrom;
    if (nextFree_ > firstEntry) {
        tableFrom = table[firstEntry].start;
        tableTo = table[nextFree_ - 1].start + table[nextFree_ - 1].length;
    }
    // A full table stops growing, and the previous string may then lie far behind it.
    const bool onePiece = tableTo >= previousFrom;
    const std::size_t tableBytes = onePiece ? written_ - tableFrom : tableTo - tableFrom;
    const std::size_t kept = onePiece ? tableBytes : tableBytes + previousLength_;

    std::uint8_t* const strings = window_.get() + kLiteralsEnd;
    std::memmove(strings, window_.get() + tableFrom, tableBytes);
    if (!onePiece)
        std::memmove(strings + tableBytes, window_.get() + previousFrom, previousLength_);
    const auto moved = static_cast<std::uint32_t>(tableFrom - kLiteralsEnd);
    for (unsigned code = firstEntry; code < nextFree_; ++code) table[code].start -= moved;
    written_ = kLiteralsEnd + kept;
    const std::size_t wanted = kLiteralsEnd + 2 * kept + kReserve;
    return wanted <= capacity_ || Grow(std::max(wanted, 2 * capacity_));
}

// The string of a table code always lies in the output already: it is the previous string plus
// the first byte of the string that followed it, and those two were emitted side by side. So the
// table keeps only where a string starts and how long it is, and emitting a code is one short
// copy instead of a walk along a prefix chain. A run ends when the window is nearly full.
//
// Most codes take the quick way: a literal or a string of the table, far from the frame's end, the
// window's high water and the input's end. Literals are strings of the table too (the window's
// first bytes), so every such code is the same few steps without a branch that depends on the
// picture: with a branch between literals and strings, which come in no order in a dithered
// photo, such a photo took half again as long. Everything else takes the careful step after it.
void GifLzwDecoder::Decode() {
    const unsigned clearCode = 1u << minCodeSize_;
    const unsigned endCode = clearCode + 1;
    const int firstWidth = minCodeSize_ + 1;
    const unsigned firstMask = (1u << firstWidth) - 1;
    // The run works on a copy of the table on the stack: there the compiler knows that storing
    // indices cannot change it, which made noisy pictures decode a fifth faster. Its last entry
    // takes what the quick way stores for a full table.
    EmittedString table[kMaxCodes + 1];
    for (unsigned literal = 0; literal < clearCode; ++literal) table[literal] = {literal, 1};
    std::copy(table_.get() + endCode + 1, table_.get() + nextFree_, table + endCode + 1);
    std::uint8_t* const out = window_.get();
    const std::uint8_t* const data = input_.get();
    std::size_t totalBits = inputSize_ * 8;
    std::size_t bit = bit_;
    int width = width_;
    unsigned mask = (1u << width) - 1;
    unsigned nextFree = nextFree_;
    std::size_t written = written_;
    std::size_t previousLength = previousLength_;  // the previous string ends at `written`
    const std::size_t end = written + remaining_;  // where the frame is full
    const std::size_t highWater = capacity_ - kReserve;
    // Below this every string fits in the frame and the window.
    const std::size_t quickEnd =
        std::min(highWater, end > kLongestString ? end - kLongestString : 0);

    for (;;) {
        // The quick way.
        while (bit + kMaxCodeWidth <= totalBits && written < quickEnd) {
            const unsigned code = (Load32(data + (bit >> 3)) >> (bit & 7)) & mask;
            // Also the clear and end codes: the subtraction leaves literals far above 2.
            if (code >= nextFree || code - clearCode < 2) break;
            bit += width;
            // The entry this code defines: the previous string and the first byte of this one.
            // Without a previous string it is stored but not kept.
            table[nextFree] = {static_cast<std::uint32_t>(written - previousLength),
                               static_cast<std::uint32_t>(previousLength + 1)};
            nextFree += previousLength != 0 && nextFree < kMaxCodes;
            const EmittedString string = table[code];
            CopyEarlierString(out + written, out + string.start, string.length);
            previousLength = string.length;
            written += string.length;
            if (nextFree > mask && width < kMaxCodeWidth) {
                ++width;
                mask = mask * 2 + 1;
            }
        }

        // The careful step.
        if (bit + width > totalBits) {
            bit_ = bit;
            if (written > highWater) break;
            if (!Refill()) {
                done_ = true;
                break;
            }
            bit = bit_;
            totalBits = inputSize_ * 8;
            continue;
        }
        const unsigned code = (Load32(data + (bit >> 3)) >> (bit & 7)) & mask;
        bit += width;
        const std::size_t room = end - written;  // never 0 here
        std::size_t length;
        if (code < nextFree && (code < clearCode || code > endCode)) {
            if (written > highWater) {
                bit -= width;  // read again in the next run
                break;
            }
            const EmittedString string = table[code];
            length = string.length;
            CopyEarlierString(out + written, out + string.start, std::min(length, room));
        } else if (code == nextFree && previousLength != 0) {
            if (written > highWater) {
                bit -= width;
                break;
            }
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
            done_ = true;
            break;
        } else {
            continue;  // not in the table yet: a damaged stream, drawn as nothing
        }
        if (length >= room) {  // the frame is full; the rest of the data is ignored
            written = end;
            done_ = true;
            break;
        }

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
    std::copy(table + endCode + 1, table + nextFree, table_.get() + endCode + 1);
    bit_ = bit;
    width_ = width;
    nextFree_ = nextFree;
    previousLength_ = previousLength;
    remaining_ = end - written;
    written_ = written;
}

}  // namespace dorimo
