#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"
#include "picture/RectMath.h"

namespace dorimo {

// JPEG through libjpeg. Pixels cross the library as blue, green, red triples, straight into or
// out of the picture's bottom-up rows, as many rows per call as the library takes. What the
// library says on the way (its first warning of a decode, its fatal error) comes back with the
// result for the caller to show; a fatal library error is the result's fault.

// Greyscale and CMYK files are converted to colour. If the file cannot be opened the picture is
// untouched; once it is open, a failure leaves it with `loaded` 0. A file cut short opens with
// the library's warning. `drawInfo` gives the picture its information line. For a `preview`
// that scales a large picture down, the library decodes it at 1/2, 1/4 or 1/8 of its size, the
// smallest that still needs scaling down to fit (the information line keeps the file's size).
PictureResult ReadJpegFile(Picture& picture, std::u16string_view path, bool drawInfo,
                           const std::optional<PreviewFit>& preview = std::nullopt);

// Writes at libjpeg quality level × 10 (levels 5 to 10 give 50 to 100), baseline, accurate
// integer DCT. A picture without a surface is NoSurface. The file is replaced only by a complete
// new one: a file that cannot be stored (no room, a folder that cannot be written, a read-only
// file) is NotWritten with the library's write-error text, and the old file is as it was.
PictureResult WriteJpegFile(const Picture& picture, std::u16string_view path, int level);

struct JpegSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size of a JPEG file from its header, without decoding the pixels (picture information). A
// file of one scan is started as for decoding, so what the library cannot decode fails here as
// well; a file of several scans (a progressive one) is read no further than its header.
PictureResult ReadJpegSize(std::u16string_view path, JpegSize& size);

// The in-memory halves of the readers and the writer: the surface and pixels from a file's bytes
// (path, kind and frame fields are the file reader's), and a whole file appended to `out` (on
// failure `out` is as it was).
PictureResult DecodeJpeg(Picture& picture, std::span<const std::uint8_t> file);
PictureResult EncodeJpeg(const Picture& picture, int level, std::vector<std::uint8_t>& out);

}  // namespace dorimo
