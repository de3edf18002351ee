#pragma once

#include "canvas/PictureReader.h"
#include "imagefiles/gif/GifAnimation.h"
#include "platform/Host.h"

namespace dorimo {

// Reads the canvas's picture from its file: OpenPictureFile on the picture's path, counting the
// frames of an animation and without the information line; the JPEG library's messages are shown.
// An animated GIF's bytes stay here, so that each next frame is decoded from memory rather than
// from the file.
class FilePictureReader final : public PictureReader {
  public:
    explicit FilePictureReader(Host& host) : host_(host) {}
    bool Reopen(Picture& picture) override;
    bool NextFrame(Picture& picture) override;

  private:
    Host& host_;
    GifAnimation animation_;
};

}  // namespace dorimo
