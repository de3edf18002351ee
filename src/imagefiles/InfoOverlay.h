#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picture/Picture.h"

namespace dorimo {

// The information line that the readers write over the top of a freshly read picture: its size,
// "Encoded " for a decrypted copy (kinds 3, 4, 6), the file size, and for a GIF its comment on a
// second line. `comment` is present exactly for GIF files (possibly empty); JPEG and BMP pass
// std::nullopt. The picture's `kind` must already be set.
void DrawInfoOverlay(Picture& picture, std::uint64_t fileSize,
                     std::optional<std::u16string_view> comment);

// The text DrawInfoOverlay draws, e.g. u" 240 x 320 14kb" for a 15000-byte JPEG.
std::u16string FormatInfoText(const Picture& picture, std::uint64_t fileSize,
                              std::optional<std::u16string_view> comment);

}  // namespace dorimo
