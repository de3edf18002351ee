#include "imagefiles/WritePicture.h"

#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"

namespace dorimo {

PictureResult WritePictureFile(const Picture& picture, std::u16string_view path,
                               PictureFormat format, int jpegLevel) {
    switch (format) {
        case PictureFormat::Jpeg:
            return WriteJpegFile(picture, path, jpegLevel);
        case PictureFormat::Bmp:
            return WriteBmpFile(picture, path);
        case PictureFormat::Gif:
            break;
    }
    return WriteGifFile(picture, path);
}

}  // namespace dorimo
