/*
 * Settles which format a picture is written in and passes it to that format's writer. FormatOfName
 * goes by the target's extension and OwnFormatOf by the picture itself; either answer can be given
 * to the write functions. WritePictureKeepingComment adds a step for GIFs, reading the source file
 * again for its comment, and otherwise relies on WritePictureFile.
 */
#include "imagefiles/WritePicture.h"

#include <array>
#include <utility>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "platform/NameMatch.h"

namespace dorimo {

PictureResult WritePictureFile(const Picture& picture, std::u16string_view path,
                               PictureFormat format, int jpegLevel) {
    switch (format) {
        case PictureFormat::Jpeg:
            return WriteJpegFile(picture, path, jpegLevel);
        case PictureFormat::Bmp:
            return WriteBmpFile(picture, path);
        case PictureFormat::Png:
            return WritePngFile(picture, path);
        case PictureFormat::Gif:
            break;
    }
    return WriteGifFile(picture, path);
}

PictureResult WritePictureKeepingComment(const Picture& picture, std::u16string_view path,
                                         PictureFormat format, int jpegLevel) {
    PictureInfo info;
    // The conditions run left to right, so the source file is read only for a GIF that has one.
    // This must come before the write, as `path` may name that same file. If the read fails, say
    // because the file has gone, the plain write below takes over.
    const bool fromGif = format == PictureFormat::Gif && picture.kind == PictureKind::Gif &&
                         !picture.decrypted && !picture.path.empty() &&
                         ReadPictureInfo(picture.path, info, false);
    // The view ends at the array's first zero; a source without a comment therefore passes an
    // empty one.
    if (fromGif) return WriteGifFile(picture, path, std::u16string_view(info.comment));
    return WritePictureFile(picture, path, format, jpegLevel);
}

std::optional<PictureFormat> FormatOfName(std::u16string_view path) {
    constexpr std::array<std::pair<std::u16string_view, PictureFormat>, 6> kExtensions = {{
        {u".jpg", PictureFormat::Jpeg},
        {u".jpeg", PictureFormat::Jpeg},
        {u".jpe", PictureFormat::Jpeg},
        {u".gif", PictureFormat::Gif},
        {u".bmp", PictureFormat::Bmp},
        {u".png", PictureFormat::Png},
    }};
    for (const auto& [extension, format] : kExtensions) {
        // The length test must come first: for "a.c" and ".jpg", 3 - 4 would wrap to a huge offset
        // and substr would throw.
        if (path.size() >= extension.size() &&
            EqualsIgnoringCase(path.substr(path.size() - extension.size()), extension)) {
            return format;
        }
    }
    return std::nullopt;
}

std::optional<PictureFormat> OwnFormatOf(const Picture& picture) {
    if (picture.decrypted || picture.path.empty()) return std::nullopt;
    switch (picture.kind) {
        case PictureKind::Jpeg:
            return PictureFormat::Jpeg;
        case PictureKind::Bmp:
            return PictureFormat::Bmp;
        case PictureKind::Png:
            return PictureFormat::Png;
        case PictureKind::Gif:
            // A paletteCount of 0 leaves the switch and ends at nullopt, so Gif is not offered for
            // a picture that format cannot hold.
            if (picture.paletteCount > 0) return PictureFormat::Gif;
            break;
        case PictureKind::None:
            break;
    }
    return std::nullopt;
}

}  // namespace dorimo
