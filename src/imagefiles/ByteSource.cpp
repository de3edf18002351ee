#include "imagefiles/ByteSource.h"

#include <algorithm>
#include <cstring>

namespace dorimo {

ByteSource::ByteSource(ByteSpan bytes, std::size_t start)
    : window_(bytes), at_(std::min(start, bytes.size())) {}

ByteSource::ByteSource(File& file, std::span<std::uint8_t> buffer)
    : window_(buffer.data(), 0), file_(&file), buffer_(buffer) {
    const std::int64_t position = file.Position();
    windowStart_ = position > 0 ? static_cast<std::size_t>(position) : 0;
}

void ByteSource::Refill() {
    // What is left moves to the front and the file fills the buffer behind it: a full buffer
    // keeps the reads few, and one that fits the cache keeps them cheap.
    const std::size_t left = window_.size() - at_;
    std::memmove(buffer_.data(), window_.data() + at_, left);
    windowStart_ += at_;
    at_ = 0;
    const std::size_t wanted = buffer_.size() - left;
    const std::size_t got = file_->Read(buffer_.data() + left, wanted);
    if (got < wanted) file_ = nullptr;  // the end of the file, or a read that failed
    window_ = ByteSpan(buffer_.data(), left + got);
}

std::size_t ByteSource::SkipRest() {
    for (;;) {
        at_ = window_.size();
        if (file_ == nullptr) return position();
        Refill();
    }
}

}  // namespace dorimo
