#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "imagefiles/gif/GifBlocks.h"

namespace dorimo {

// Decodes a frame's LZW stream (codes packed least significant bit first) straight from its
// chain of data sub-blocks in the file, a run of indices at a time, into at most `count` indices.
// Only the output the code table still refers to is kept, so the memory stays small whatever the
// frame's size. A damaged stream never fails: a code the table does not hold yet draws nothing, a
// full table stops growing until a clear code (the deferred clear), output past `count` is
// dropped, and the data ends at the terminator or the end of the file. Code sizes outside 1 to
// 11 decode nothing.
class GifLzwDecoder {
  public:
    GifLzwDecoder(ByteSpan file, std::size_t dataStart, int minCodeSize, std::size_t count);
    ~GifLzwDecoder();
    GifLzwDecoder(const GifLzwDecoder&) = delete;
    GifLzwDecoder& operator=(const GifLzwDecoder&) = delete;

    // The next indices in stream order, valid until the next call; empty at the end of the
    // stream, once `count` came, or when memory for the output cannot be had (then failed()).
    std::span<const std::uint8_t> Next();
    bool failed() const { return failed_; }

    // A string of the table as the place in the output where it was emitted.
    struct EmittedString {
        std::uint32_t start;
        std::uint32_t length;
    };

  private:
    void Decode();
    bool Refill();
    bool MakeRoom();
    bool Grow(std::size_t capacity);

    ByteSpan file_;
    std::size_t at_;             // the next byte of the sub-block chain to read
    std::size_t blockLeft_ = 0;  // data bytes left in the sub-block at `at_`
    bool inputEnded_ = false;
    bool done_ = false;
    bool failed_ = false;

    // The codes' state between runs.
    int minCodeSize_;
    int width_ = 0;
    unsigned nextFree_ = 0;
    std::size_t previousLength_ = 0;  // 0: no previous string since the last clear code

    // Compressed bytes gathered from the sub-blocks a chunk at a time.
    std::unique_ptr<std::uint8_t[]> input_;
    std::size_t inputSize_ = 0;
    std::size_t bit_ = 0;  // the next code's first bit in input_

    // The output window: the strings the table still refers to, then the indices of this run.
    std::unique_ptr<std::uint8_t[]> window_;
    std::size_t capacity_ = 0;
    std::size_t written_ = 0;
    std::size_t remaining_;  // indices the frame still takes

    std::unique_ptr<EmittedString[]> table_;
};

}  // namespace dorimo
