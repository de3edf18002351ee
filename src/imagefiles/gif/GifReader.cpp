#include "imagefiles/gif/GifReader.h"

#include "imagefiles/FileBytes.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureLimits.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/gif/GifCommentText.h"
#include "imagefiles/gif/GifFrame.h"
#include "picture/Raster.h"

namespace dorimo {

namespace {


bool StartSurface(Picture& picture, const GifScreen& screen) {
    if (!PictureSizeAcceptable(screen.width, screen.height)) return false;
    // The new surface is black already: the screen's background before any frame.
    return picture.CreateSurface(screen.width, screen.height) && picture.HasSurface();
}

// Before the first frame, a graphic control block with a transparent colour makes the whole
// screen that colour, always taken from the global table.
void TakeOverFirstTransparency(Picture& picture, const GifScreen& screen,
                               const GifGraphicControl& control, int& transparentIndex) {
    if (!control.hasTransparency) {
        transparentIndex = kNoTransparentIndex;
        return;
    }
    const std::uint8_t* rgb = &screen.globalTable.rgb[std::size_t(control.transparentIndex) * 3];
    picture.hasTransparency = 1;
    picture.transparentRed = rgb[0];
    picture.transparentGreen = rgb[1];
    picture.transparentBlue = rgb[2];
    picture.transparentIndex = control.transparentIndex;
    FillColour(picture.Surface(), 0, 0, picture.width, picture.height, rgb[0], rgb[1], rgb[2]);
    transparentIndex = control.transparentIndex;
}

}  // namespace

bool ReadGifBytes(Picture& picture, ByteSpan bytes, bool countFrames, std::u16string* comment,
                  std::vector<std::size_t>* frameStarts) {
    picture.loaded = 0;
    const auto screen = ReadGifScreen(bytes);
    if (!screen || !StartSurface(picture, *screen)) return false;
    picture.currentFrame = 0;
    picture.frameCount = 0;
    picture.frameDelayMs = 0;
    int transparentIndex = kNoTransparentIndex;
    std::u16string text;
    std::vector<std::size_t> starts;
    if (frameStarts) starts.push_back(screen->blocksStart);

    GifBlockWalker walker(bytes, screen->blocksStart);
    for (bool reading = true; reading;) {
        const GifBlock block = walker.Next();
        switch (block.kind) {
            case GifBlockKind::GraphicControl:
                if (picture.frameDelayMs == 0) {
                    picture.frameDelayMs = block.control.delayCentiseconds * 10;
                }
                if (picture.frameCount == 0) {
                    TakeOverFirstTransparency(picture, *screen, block.control, transparentIndex);
                }
                break;
            case GifBlockKind::Application:
            case GifBlockKind::OtherExtension:
                break;
            case GifBlockKind::Comment:
                text = ReadCommentText(bytes, block);
                break;
            case GifBlockKind::Image:
                if (++picture.frameCount == 1) {
                    if (!ShowGifFrame(picture, bytes, *screen, block, transparentIndex)) {
                        return false;
                    }
                    reading = countFrames;
                }
                if (frameStarts) starts.push_back(block.end);
                break;
            case GifBlockKind::End:
                reading = false;
                break;
            case GifBlockKind::Rejected:
                return false;
        }
    }
    picture.kind = PictureKind::Gif;
    picture.decrypted = false;
    picture.loaded = 1;
    if (comment) *comment = std::move(text);
    if (frameStarts) {
        // The offset behind the last frame starts no frame.
        starts.resize(static_cast<std::size_t>(picture.frameCount));
        *frameStarts = std::move(starts);
    }
    return true;
}

bool ReadGifFile(Picture& picture, std::u16string_view path, bool countFrames, bool drawInfo,
                 GifAnimation* animation) {
    picture.loaded = 0;
    picture.path = std::u16string(path);
    if (animation) animation->Clear();
    auto bytes = ReadFileBytes(path);
    if (!bytes) return false;
    const std::size_t fileSize = bytes->size();
    std::u16string comment;
    const bool read = countFrames && animation
                          ? animation->Open(picture, std::move(*bytes), &comment)
                          : ReadGifBytes(picture, *bytes, countFrames, &comment);
    if (!read) return false;
    picture.kind = PictureKind::Gif;
    picture.decrypted = NameTailContains(path, u".DEG");
    if (drawInfo) DrawInfoOverlay(picture, fileSize, comment);
    return true;
}

}  // namespace dorimo
