#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "imagefiles/gif/GifBlocks.h"
#include "picture/Picture.h"

namespace dorimo {

class GifAnimation;

// Reads the first frame of a GIF into the picture: its colour table as the palette, the first
// frame's transparency and delay, the comment, and with countFrames the number of frames (else
// reading stops after the first frame and `frameCount` is 1). The picture keeps the path. With
// drawInfo the information line is drawn over the top. With countFrames and an animation, the
// animation takes the file's bytes to play it (GifAnimation.h); it is left empty otherwise.
PictureResult ReadGifFile(Picture& picture, std::u16string_view path, bool countFrames,
                          bool drawInfo, GifAnimation* animation = nullptr);

// The same on the bytes of the file, with the same faults: NotAPicture without a GIF signature,
// Damaged for a block it does not know. It sets everything ReadGifFile sets except the path, sets
// `kind` 1 and hands back the comment text. With countFrames, `frameStarts` (if given) receives
// for each frame the offset its blocks start at: the first block of the file for the first
// frame, the end of the frame before for the others.
PictureResult ReadGifBytes(Picture& picture, ByteSpan bytes, bool countFrames,
                           std::u16string* comment,
                           std::vector<std::size_t>* frameStarts = nullptr);

}  // namespace dorimo
