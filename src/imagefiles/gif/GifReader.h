#pragma once

#include <string>
#include <string_view>

#include "imagefiles/gif/GifBlocks.h"
#include "picture/Picture.h"

namespace dorimo {

// Reads the first frame of a GIF into the picture: its colour table as the palette, the first
// frame's transparency and delay, the comment, and with countFrames the number of frames (else
// reading stops after the first frame and `frameCount` is 1). The picture keeps the path for
// NextGifFrame. With drawInfo the information line is drawn over the top.
bool ReadGifFile(Picture& picture, std::u16string_view path, bool countFrames, bool drawInfo);

// Shows the next frame of an animated picture read by ReadGifFile; after the last frame the
// first comes again. False when the picture is no animation or the file cannot be read again.
bool NextGifFrame(Picture& picture);

// The same two on the bytes of the file. They set everything ReadGifFile and NextGifFrame set
// except the path; ReadGifBytes sets `kind` 1 and hands back the comment text.
bool ReadGifBytes(Picture& picture, ByteSpan bytes, bool countFrames, std::u16string* comment);
bool NextGifFrameFromBytes(Picture& picture, ByteSpan bytes);

}  // namespace dorimo
