#pragma once

#include "canvas/PictureReader.h"

namespace dorimo {

// The canvas's reader for a picture that has no file behind it (one pasted from the clipboard):
// the picture is taken as it is held, and it has no frames to step.
class HeldPictureReader final : public PictureReader {
  public:
    bool Reopen(Picture& picture) override { return picture.IsLoaded(); }
    bool NextFrame(Picture&) override { return false; }
};

}  // namespace dorimo
