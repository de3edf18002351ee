/*
 * Routes a path to one of four readers by its name alone, giving each only the options it can use,
 * and hands that reader's result back unchanged.
 */
#include "imagefiles/OpenPicture.h"

#include "imagefiles/FileNameRules.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/gif/GifReader.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"

namespace dorimo {

PictureResult OpenPictureFile(Picture& picture, std::u16string_view path, bool countFrames,
                              bool drawInfo, GifAnimation* animation,
                              const std::optional<PreviewFit>& preview) {
    // Emptied before a reader is chosen, so an animation object used again does not keep an
    // earlier GIF's frames when this file is a JPEG.
    if (animation) animation->Clear();
    if (IsJpegName(path) || NameTailContains(path, u".DEJ")) {
        return ReadJpegFile(picture, path, drawInfo, preview);
    }
    if (NameTailContains(path, u".BMP") || NameTailContains(path, u".DEB")) {
        return ReadBmpFile(picture, path, drawInfo);
    }
    if (NameTailContains(path, u".PNG")) return ReadPngFile(picture, path, drawInfo);
    return ReadGifFile(picture, path, countFrames, drawInfo, animation);
}

}  // namespace dorimo
