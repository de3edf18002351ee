#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"

namespace dorimo {

// The comment every GIF this program writes carries.
inline constexpr char kGifWriterComment[] = "Mobile Painting dori 06:05";

// Stores a palette picture as a one-frame GIF89a file: 256-entry global table, the program's
// comment (or `comment`, none when it is empty), a graphic control block with the transparent
// colour, each pixel as the index of the first palette entry of its colour. NeedsPalette for a
// full-colour picture (no file is touched), NotWritten when the file cannot be written; an
// existing file is replaced only by a complete new one.
PictureResult WriteGifFile(const Picture& picture, std::u16string_view path,
                           std::optional<std::u16string_view> comment = std::nullopt);

// The bytes WriteGifFile stores; nothing for a full-colour picture.
std::optional<std::vector<std::uint8_t>> EncodeGif(
    const Picture& picture, std::optional<std::u16string_view> comment = std::nullopt);

}  // namespace dorimo
