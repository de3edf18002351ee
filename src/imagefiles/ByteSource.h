#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/Files.h"

namespace dorimo {

using ByteSpan = std::span<const std::uint8_t>;

// The bytes of a file as a reader walks them from front to back: either all of them in memory,
// or an open file pulled through a buffer of the caller's, so that reading a file of any size
// takes no more memory than the buffer. Offsets count from the start of the bytes in both cases.
class ByteSource {
  public:
    // All the bytes in memory, walked from `start` on (a start past their end is their end).
    explicit ByteSource(ByteSpan bytes, std::size_t start = 0);
    // An open file from its current position, through `buffer`, which is reused as the reading
    // goes. Nothing after a failed read is read: the bytes end there.
    ByteSource(File& file, std::span<std::uint8_t> buffer);

    // The next `count` bytes without stepping over them, fewer only where the bytes end; valid
    // until the next call. `count` must not exceed the buffer's size.
    ByteSpan Ahead(std::size_t count) {
        if (window_.size() - at_ < count && file_ != nullptr) {
            assert(count <= buffer_.size());
            Refill();
        }
        return window_.subspan(at_, std::min(count, window_.size() - at_));
    }
    // The bytes from the next one on that are at hand already, read from nowhere: all of them
    // in memory, or what is left in the buffer.
    ByteSpan AtHand() const { return window_.subspan(at_); }
    // Steps over `count` of the bytes Ahead or AtHand has shown.
    void Advance(std::size_t count) { at_ += count; }
    // Steps over all the bytes that are left and gives the offset of their end.
    std::size_t SkipRest();

    // The offset of the next byte.
    std::size_t position() const { return windowStart_ + at_; }

  private:
    void Refill();

    ByteSpan window_;              // the bytes at hand: all of them, or what the buffer holds
    std::size_t windowStart_ = 0;  // the offset of the window's first byte
    std::size_t at_ = 0;           // the next byte in the window
    File* file_ = nullptr;         // null once there is nothing more to read
    std::span<std::uint8_t> buffer_;
};

}  // namespace dorimo
