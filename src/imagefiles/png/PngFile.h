#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"

namespace dorimo {

// PNG through libpng. Every kind the format defines is read: 1 to 16 bits, grey, colour or a
// palette, with an alpha channel or a tRNS chunk, interlaced or not. A palette PNG whose tRNS
// makes at most one entry transparent and keeps the others opaque (what this program writes, and
// GIF-like files) becomes a palette picture with that transparent colour; every other PNG becomes
// a full-colour one, 16-bit samples scaled to 8 and alpha composited on white. A damaged or cut
// file is Damaged, a size beyond PictureLimits.h TooLarge; on failure the picture may hold a
// partly read surface and is not loaded.
PictureResult ReadPngFile(Picture& picture, std::u16string_view path, bool drawInfo);

// Writes a full-colour picture as 24-bit RGB, a palette picture as a palette PNG (each pixel the
// first palette entry of its colour, as GIF saving maps them) with a tRNS chunk for its
// transparent colour. The file is replaced only by a complete new one; NotWritten when it cannot
// be stored, and then the old one is as it was.
PictureResult WritePngFile(const Picture& picture, std::u16string_view path);

struct PngSize {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// The size from the file's header, without decoding the pixels (picture information).
PictureResult ReadPngSize(std::u16string_view path, PngSize& size);

// The in-memory halves: the surface and pixels from a file's bytes (path, kind and frame fields
// are the file reader's), and a whole file appended to `out` (on failure `out` is as it was).
PictureResult DecodePng(Picture& picture, std::span<const std::uint8_t> file);
PictureResult EncodePng(const Picture& picture, std::vector<std::uint8_t>& out);

}  // namespace dorimo
