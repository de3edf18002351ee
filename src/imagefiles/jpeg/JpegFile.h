#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "picture/Picture.h"
#include "platform/Host.h"

namespace dorimo {

// JPEG through libjpeg. Pixels cross the library as blue, green, red triples, straight into or
// out of the picture's bottom-up rows, as many rows per call as the library takes. Messages of the
// library appear in a "JPEG Library Error" box through the host; a fatal library error makes the
// call return false.

// Greyscale and CMYK files are converted to colour. If the file cannot be opened the picture is
// untouched; once it is open, a failure leaves it with `loaded` 0.
bool ReadJpegFile(Host& host, Picture& picture, std::u16string_view path, bool drawInfo);

// Writes at libjpeg quality level × 10 (levels 5 to 10 give 50 to 100), baseline, accurate
// integer DCT. A picture without a surface shows "Bitmap Error". The file is replaced only by a
// complete new one: a file that cannot be stored (no room, a folder that cannot be written, a
// read-only file) shows the library's write-error text and leaves the old file as it was.
bool WriteJpegFile(Host& host, const Picture& picture, std::u16string_view path, int level);

struct JpegSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size of a JPEG file from its header, without decoding the pixels (picture information). A
// file of one scan is started as for decoding, so what the library cannot decode fails here as
// well; a file of several scans (a progressive one) is read no further than its header.
std::optional<JpegSize> ReadJpegSize(Host& host, std::u16string_view path);

// The in-memory halves of the readers and the writer: the surface and pixels from a file's bytes
// (path, kind and frame fields are the file reader's), and a whole file appended to `out` (on
// failure `out` is as it was).
bool DecodeJpeg(Host& host, Picture& picture, std::span<const std::uint8_t> file);
bool EncodeJpeg(Host& host, const Picture& picture, int level, std::vector<std::uint8_t>& out);

}  // namespace dorimo
