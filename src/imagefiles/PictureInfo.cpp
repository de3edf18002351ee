/*
 * Finds a picture's dimensions, and for a GIF its comment and frame count, without decoding
 * pixels. The path version chooses by name: JPEG and PNG go through SizeFromHeader, while any name
 * left over is opened and wrapped in a ByteSource. The version for bytes in memory wraps them
 * likewise, so both GIF routes end in the same loop over blocks.
 */
#include "imagefiles/PictureInfo.h"

#include <algorithm>

#include "imagefiles/FileBytes.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/gif/GifCommentText.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "platform/Files.h"

namespace dorimo {

namespace {

// Room to read a GIF's information through: few reads for a large file, and all of it in the cache.
constexpr std::size_t kInfoBufferBytes = 64 * 1024;

// The information of a file whose reader tells the size from its header: the size alone.
template <class Size>
PictureResult SizeFromHeader(PictureResult (*read)(std::u16string_view, Size&),
                             std::u16string_view path, PictureInfo& info) {
    Size size;
    PictureResult result = read(path, size);
    if (!result) return result;
    // Reset only once the read has succeeded: a failure leaves the caller's values alone, and a
    // success clears the comment and frame count of an earlier GIF.
    info = PictureInfo{};
    info.width = static_cast<std::uint16_t>(size.width);
    info.height = static_cast<std::uint16_t>(size.height);
    return result;
}

}  // namespace

// Fills `info` as it goes, so a Damaged result from a later block leaves the size and the frames
// counted so far in it.
PictureResult ReadGifInfo(ByteSource& source, PictureInfo& info, bool sizeOnly) {
    // Looked at before ReadGifScreen moves the source on; it decides whether an unreadable screen
    // means a damaged GIF or no GIF at all.
    const bool gif = HasGifSignature(source.Ahead(6));
    const auto screen = ReadGifScreen(source);
    if (!screen) return gif ? PictureFault::Damaged : PictureFault::NotAPicture;
    info.width = static_cast<std::uint16_t>(screen->width);
    info.height = static_cast<std::uint16_t>(screen->height);
    info.frameCount = 0;
    if (sizeOnly) return {};

    GifBlockWalker walker(source);
    for (;;) {
        const GifBlock block = walker.Next();
        switch (block.kind) {
            case GifBlockKind::GraphicControl:
            case GifBlockKind::Application:
            case GifBlockKind::OtherExtension:
                break;
            case GifBlockKind::Comment: {
                const std::u16string text = ReadCommentText(block);
                // Zeroing the whole array first keeps the tail of a longer comment from showing
                // behind a shorter one: "first" followed by "two" leaves just "two" and zeros.
                std::fill(std::begin(info.comment), std::end(info.comment), u'\0');
                std::copy(text.begin(), text.end(), info.comment);
                break;
            }
            case GifBlockKind::Image:
                ++info.frameCount;
                break;
            case GifBlockKind::End:
                return {};
            case GifBlockKind::Rejected:
                return PictureFault::Damaged;
        }
    }
}

PictureResult ReadGifInfo(ByteSpan bytes, PictureInfo& info, bool sizeOnly) {
    ByteSource source(bytes);
    return ReadGifInfo(source, info, sizeOnly);
}

PictureResult ReadPictureInfo(std::u16string_view path, PictureInfo& info, bool sizeOnly) {
    // Decided before the file is opened, so a missing ".BMP" is reported as Unsupported too, not
    // as NotFound.
    if (NameTailContains(path, u".BMP")) return PictureFault::Unsupported;
    if (IsJpegName(path)) return SizeFromHeader<JpegSize>(ReadJpegSize, path, info);
    if (NameTailContains(path, u".PNG")) return SizeFromHeader<PngSize>(ReadPngSize, path, info);
    FaultOr<File> file = OpenPictureFileForReading(path);
    if (!file) return file.fault();
    std::uint8_t buffer[kInfoBufferBytes];
    ByteSource source(*file, buffer);
    return ReadGifInfo(source, info, sizeOnly);
}

}  // namespace dorimo
