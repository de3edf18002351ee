/*
 * Reads a picture's dimensions, and for GIFs the frame count and comment, without going through
 * the picture readers. The path overload sends JPEG names to ReadJpegSize and other names, except
 * BMP, to the GIF reading. Both other entries wrap their input in a ByteSource for the one routine
 * that walks the blocks.
 */
#include "imagefiles/PictureInfo.h"

#include <algorithm>

#include "imagefiles/FileNameRules.h"
#include "imagefiles/gif/GifCommentText.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "platform/Files.h"

namespace dorimo {

namespace {

// Room to read a GIF's information through: few reads for a large file, and all of it in the cache.
constexpr std::size_t kInfoBufferBytes = 64 * 1024;

}  // namespace

bool ReadGifInfo(ByteSource& source, PictureInfo& info, bool sizeOnly) {
    const auto screen = ReadGifScreen(source);
    if (!screen) return false;
    info.width = static_cast<std::uint16_t>(screen->width);
    info.height = static_cast<std::uint16_t>(screen->height);
    info.frameCount = 0;
    // The dimensions are already set, so the walk through the blocks is skipped and frameCount
    // stays 0.
    if (sizeOnly) return true;

    // Takes over the source where ReadGifScreen left it, so the screen must be read first.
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
                // Clears the whole array so that a shorter comment keeps no end of a longer one
                // before it; the last comment in the file wins.
                std::fill(std::begin(info.comment), std::end(info.comment), u'\0');
                std::copy(text.begin(), text.end(), info.comment);
                break;
            }
            case GifBlockKind::Image:
                ++info.frameCount;
                break;
            case GifBlockKind::End:
                return true;
            case GifBlockKind::Rejected:
                // The dimensions and the frames counted so far remain in info despite the false
                // result.
                return false;
        }
    }
}

bool ReadGifInfo(ByteSpan bytes, PictureInfo& info, bool sizeOnly) {
    ByteSource source(bytes);
    return ReadGifInfo(source, info, sizeOnly);
}

bool ReadPictureInfo(Host& host, std::u16string_view path, PictureInfo& info, bool sizeOnly) {
    if (NameTailContains(path, u".BMP")) return false;
    if (IsJpegName(path)) {
        const auto size = ReadJpegSize(host, path);
        if (!size) return false;
        // Reset only once the size is known, so a failed JPEG read leaves the caller's info
        // unchanged.
        info = PictureInfo{};
        info.width = static_cast<std::uint16_t>(size->width);
        info.height = static_cast<std::uint16_t>(size->height);
        return true;
    }
    File file = File::OpenForReading(path);
    if (!file.IsOpen()) return false;
    // Declared before the source that reads through it, so it outlives that source.
    std::uint8_t buffer[kInfoBufferBytes];
    ByteSource source(file, buffer);
    return ReadGifInfo(source, info, sizeOnly);
}

}  // namespace dorimo
