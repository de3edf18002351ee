#pragma once

#include <string_view>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"

namespace dorimo {

// The formats a picture is written in.
enum class PictureFormat { Jpeg, Gif, Bmp };

// Writes the picture in `format` through that format's writer: JPEG at quality level
// `jpegLevel` (5 to 10), GIF for palette pictures only.
PictureResult WritePictureFile(const Picture& picture, std::u16string_view path,
                               PictureFormat format, int jpegLevel);

}  // namespace dorimo
