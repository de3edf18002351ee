#pragma once

#include <cstdint>
#include <string_view>

#include "imagefiles/PictureResult.h"
#include "imagefiles/gif/GifBlocks.h"

namespace dorimo {

// What the browser learns about a picture file without decoding it.
struct PictureInfo {
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    char16_t comment[512] = {};    // GIF only, zero-terminated
    std::uint32_t frameCount = 0;  // GIF only, counted unless only the size is asked for
};
static_assert(sizeof(PictureInfo) == 1032);

// The size of a JPEG (".JPG" in the name), PNG (".PNG") or GIF file, and for a GIF with sizeOnly
// clear its last comment and its number of frames. Unsupported for a ".BMP" name; the fault of a
// file that cannot be read, of a GIF with a block the reader does not know, or of a damaged JPEG
// (with the library's message).
PictureResult ReadPictureInfo(std::u16string_view path, PictureInfo& info, bool sizeOnly);

// The GIF half, on bytes from where the source stands (a file is read through the source's
// buffer, block by block, and never held), or on a file's bytes in memory.
PictureResult ReadGifInfo(ByteSource& source, PictureInfo& info, bool sizeOnly);
PictureResult ReadGifInfo(ByteSpan bytes, PictureInfo& info, bool sizeOnly);

}  // namespace dorimo
