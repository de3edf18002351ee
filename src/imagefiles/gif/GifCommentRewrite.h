#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "imagefiles/gif/GifBlocks.h"
#include "picture/Picture.h"

namespace dorimo {

// Gives a GIF file a new comment: every old comment block goes, the new one (in CP932, split
// over sub-blocks of 255 bytes; none for an empty text) comes right behind the global colour
// table, and every other block stays byte for byte in its place. The file's times are kept
// (the picture's `fileTimes` serve as scratch). The new file replaces the old one only once it
// is complete, so a failure at any point leaves the picture as it was.
[[nodiscard]] bool RewriteGifComment(Picture& picture, std::u16string_view path,
                                     std::u16string_view comment);

// The bytes of the rewritten file; nothing for a file that is no GIF or holds a block other than
// graphic control, application, comment and image (a plain text block, an unknown label or
// introducer): the rewrite cannot vouch for those.
std::optional<std::vector<std::uint8_t>> WithNewGifComment(ByteSpan gif,
                                                           std::u16string_view comment);

}  // namespace dorimo
