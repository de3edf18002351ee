#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imagefiles/PictureResult.h"
#include "imagefiles/gif/GifBlocks.h"
#include "picture/Picture.h"

namespace dorimo {

// An animated GIF ready to play: the file's bytes, read once, and where every frame's blocks
// start in them, found once while the frames were counted. Each step decodes the next frame from
// the kept bytes, so nothing is read or searched again while it plays, and a file changed or
// removed meanwhile does not disturb it. It belongs to no window: whoever shows the picture
// (the canvas, the browser's preview) holds one beside it.
class GifAnimation {
  public:
    // Reads the GIF into the picture as ReadGifBytes does with its frames counted, and keeps the
    // bytes when there are two frames or more; else the animation stays empty.
    PictureResult Open(Picture& picture, std::vector<std::uint8_t> bytes, std::u16string* comment);
    void Clear();
    bool empty() const { return frameStarts_.size() < 2; }

    // Shows the next frame in the picture the animation was opened into: after the last frame
    // the first comes again. A frame with disposal 1 is drawn over the one before, every other
    // frame on black; its transparent pixels keep what lies below. Sets `currentFrame`,
    // `frameDelayMs` (its own delay, 0 without one), the palette and `nextFramePos`; `loaded`
    // is 0 until the frame is complete. False, without changes, for an empty animation or a
    // picture that is not loaded; false also when the frame's memory cannot be had.
    bool NextGifFrame(Picture& picture) const;

  private:
    std::vector<std::uint8_t> bytes_;
    GifScreen screen_;
    std::vector<std::size_t> frameStarts_;
};

}  // namespace dorimo
