#include "canvas/FilePictureReader.h"

#include <string>

#include "dialogs/PictureMessages.h"
#include "imagefiles/OpenPicture.h"

namespace dorimo {

bool FilePictureReader::Reopen(Picture& picture) {
    // The reader stores the path into the picture: hand it a copy, never a view of that field.
    const std::u16string path = picture.path;
    const PictureResult read = OpenPictureFile(picture, path, true, false, &animation_);
    ShowLibraryMessages(host_, read);
    return read.ok();
}

bool FilePictureReader::NextFrame(Picture& picture) {
    return animation_.NextGifFrame(picture);
}

}  // namespace dorimo
