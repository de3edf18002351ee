#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

namespace dorimo {

// What went wrong with a picture file. The readers and writers say only this; their callers put
// it into their own words (a message picture in the preview, a box on the canvas, a line on
// standard error).
enum class PictureFault {
    NotFound,      // there is no file of that name
    NotReadable,   // the file is there but cannot be opened or read
    NotAPicture,   // not a picture of the kind its name says
    Damaged,       // damaged or cut short where reading cannot go on
    TooLarge,      // larger than a picture may be (PictureLimits.h), or than a file is read
    Unsupported,   // a kind of the format this program does not read
    NoMemory,      // no memory for the picture
    NoSurface,     // writing: the picture holds no pixels
    NeedsPalette,  // writing a GIF: only a palette picture can be one
    NotWritten,    // writing: the file could not be stored (the old one is as it was)
};

// The fault in a few English words, for standard error: "not a picture of its kind".
std::string_view DescribeFault(PictureFault fault);

// A value, or the fault that kept it from being made.
template <class T>
class [[nodiscard]] FaultOr {
  public:
    FaultOr(T value) : value_(std::move(value)) {}
    FaultOr(PictureFault fault) : fault_(fault) {}

    bool has_value() const { return value_.has_value(); }
    explicit operator bool() const { return has_value(); }
    T& operator*() { return *value_; }
    const T& operator*() const { return *value_; }
    T* operator->() { return &*value_; }
    const T* operator->() const { return &*value_; }
    // Only when there is no value.
    PictureFault fault() const { return fault_; }

  private:
    std::optional<T> value_;
    PictureFault fault_ = PictureFault::Damaged;
};

// The outcome of reading or writing a picture file: done, or the fault; either way with what the
// codec library said on the way (the JPEG library's warnings and its fatal error, in order, in its
// own words), which the caller may show, and for a file the system refused, the system's reason.
class [[nodiscard]] PictureResult {
  public:
    PictureResult() = default;  // done
    PictureResult(PictureFault fault) : fault_(fault) {}
    PictureResult(PictureFault fault, std::error_code why) : fault_(fault), why_(why) {}

    bool ok() const { return !fault_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Only when not ok.
    PictureFault fault() const { return *fault_; }
    // The system's reason for NotFound, NotReadable and NotWritten, when there is one.
    std::error_code why() const { return why_; }

    const std::vector<std::u16string>& libraryMessages() const { return messages_; }
    PictureResult&& WithLibraryMessages(std::vector<std::u16string> messages) && {
        messages_ = std::move(messages);
        return std::move(*this);
    }

  private:
    std::optional<PictureFault> fault_;
    std::error_code why_;
    std::vector<std::u16string> messages_;
};

// The fault of a file that could not be opened for reading, from the system's error.
PictureFault FaultOfOpening(std::error_code error);

}  // namespace dorimo
