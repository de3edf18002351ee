#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/gif/GifBlocks.h"

namespace dorimo {

// Room for a comment text in characters, leaving one for the terminating zero of `PictureInfo`.
constexpr std::size_t kMaxCommentCharacters = 511;

// The text of a comment block: the data of its sub-blocks taken up to the first zero byte,
// converted from CP932 and cut to kMaxCommentCharacters.
std::u16string ReadCommentText(const GifBlock& comment);

// A complete comment extension holding the text in CP932: 0x21 0xFE, the bytes in sub-blocks of
// at most 255 bytes, the terminator. An empty text gives no extension at all (an empty
// sub-block would read as the terminator, and the zero behind it as the end of the picture).
std::vector<std::uint8_t> MakeCommentExtension(std::u16string_view text);

}  // namespace dorimo
