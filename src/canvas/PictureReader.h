#pragma once

#include "picture/Picture.h"

namespace dorimo {

// How the canvas reads its picture: again from the picture's own path when the canvas opens
// (all frames counted, no information line), and the next frame of an animation.
class PictureReader {
  public:
    virtual bool Reopen(Picture& picture) = 0;
    virtual bool NextFrame(Picture& picture) = 0;

  protected:
    ~PictureReader() = default;
};

}  // namespace dorimo
