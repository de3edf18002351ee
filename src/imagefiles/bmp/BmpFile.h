#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "imagefiles/bmp/BitmapLayout.h"
#include "picture/Picture.h"

namespace dorimo {

// Writes the picture as a 24-bit bottom-up bitmap file whose pixel data is the picture's own
// memory image, byte for byte; no colour table, also not for palette pictures. An existing file
// is replaced only by a complete new one, and a read-only one not at all; NotWritten when the
// file cannot be written, and then the old one is as it was.
PictureResult WriteBmpFile(const Picture& picture, std::u16string_view path);

// Reads any bitmap file the loader accepts (BitmapLoader.h). On failure the picture is as it was.
PictureResult ReadBmpFile(Picture& picture, std::u16string_view path, bool drawInfo);

// The layout of a bitmap file from its headers, checked as the loader checks them, without
// reading the pixels (picture information): RLE data is not expanded, so a damaged stream is not
// found here. The fault for a file the reader would not read, by its headers or its size.
FaultOr<BitmapLayout> ReadBmpLayout(std::u16string_view path);

// The whole file WriteBmpFile writes, written into `fd` (a ReplaceFileWith content writer) straight
// from the surface, so that writing costs no copy of it; a picture with a surface only.
std::error_code WriteBmp(int fd, const Picture& picture);

// The in-memory halves of the two operations: the whole file, and the surface made from a file's
// bytes (sizes and pixels only; path, kind and frame fields are the file reader's).
std::vector<std::uint8_t> EncodeBmp(const Picture& picture);
PictureResult DecodeBmp(Picture& picture, std::span<const std::uint8_t> file);

}  // namespace dorimo
