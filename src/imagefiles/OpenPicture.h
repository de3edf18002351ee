#pragma once

#include <optional>
#include <string_view>

#include "imagefiles/PictureResult.h"
#include "picture/Picture.h"
#include "picture/RectMath.h"

namespace dorimo {

class GifAnimation;

// The one entry through which pictures come into memory. The reader is chosen by the last five
// characters of the path, upper-cased: ".JPG" or ".DEJ" the JPEG reader, ".BMP" or ".DEB" the
// BMP reader, ".PNG" the desktop's PNG reader, anything else the GIF reader (which accepts only a
// GIF signature). `countFrames` matters for GIF files only; `drawInfo` gives the picture the
// information line the preview shows over it. Shows nothing: the result says what went wrong and
// what the JPEG library said, for the caller to show. On failure the picture may still hold its
// previous contents (JPEG and BMP readers) or a partly drawn one (GIF): callers test `loaded`.
// With countFrames and an animation, an animated GIF goes into the animation to be played; any
// other picture leaves it empty. For a `preview` a large JPEG is decoded at a fraction of its
// size (ReadJpegFile).
PictureResult OpenPictureFile(Picture& picture, std::u16string_view path, bool countFrames,
                              bool drawInfo, GifAnimation* animation = nullptr,
                              const std::optional<PreviewFit>& preview = std::nullopt);

}  // namespace dorimo
