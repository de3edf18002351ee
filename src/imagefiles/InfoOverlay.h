#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// The information line of a freshly read picture of `width` × `height` (its size in the file):
// its size, "Encoded " for a decrypted copy (`decrypted`), the file size, and for a GIF its
// comment on a second line. `comment` is present exactly for GIF files (possibly empty); JPEG and
// BMP pass std::nullopt.
InfoLine MakeInfoLine(std::int32_t width, std::int32_t height, bool decrypted,
                      std::uint64_t fileSize, std::optional<std::u16string_view> comment);

// The text of the line, e.g. u" 240 x 320 14kb" for a 15000-byte JPEG.
std::u16string FormatInfoText(std::int32_t width, std::int32_t height, bool decrypted,
                              std::uint64_t fileSize, std::optional<std::u16string_view> comment);

// Draws the line over the top of `area` of `surface`, where a picture is shown: the strip under
// it darkened (a GIF's twice, as deep as its lines; JPEG and BMP with a softer last row), the text
// from the left.
void DrawInfoLine(const PixelBuffer& surface, const Rect& area, const InfoLine& line);

}  // namespace dorimo
