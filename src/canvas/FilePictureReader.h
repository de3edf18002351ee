#pragma once

#include "canvas/PictureReader.h"
#include "platform/Host.h"

namespace dorimo {

// Reads the canvas's picture from its file: OpenPictureFile on the picture's path, counting the
// frames of an animation and without the information line; NextGifFrame for the next frame.
class FilePictureReader final : public PictureReader {
  public:
    explicit FilePictureReader(Host& host) : host_(host) {}
    bool Reopen(Picture& picture) override;
    bool NextFrame(Picture& picture) override;

  private:
    Host& host_;
};

}  // namespace dorimo
