#include "imagefiles/gif/GifReader.h"

#include <cstring>

#include "imagefiles/FileBytes.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/InfoOverlay.h"
#include "imagefiles/PictureLimits.h"
#include "imagefiles/gif/GifCommentText.h"
#include "imagefiles/gif/GifFrame.h"
#include "picture/Raster.h"

namespace dorimo {

namespace {

constexpr int kDisposalLeaveInPlace = 1;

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

bool DrawFrameAndAdvance(Picture& picture, ByteSpan bytes, const GifScreen& screen,
                         const GifBlock& block, int transparentIndex) {
    const GifColourTable table = FrameColourTable(block.image, screen.globalTable);
    TakeOverPalette(picture, table);
    if (!DrawGifFrame(picture, bytes, block.image, table, transparentIndex)) return false;
    picture.nextFramePos = static_cast<std::int32_t>(block.end);
    return true;
}

}  // namespace

bool ReadGifBytes(Picture& picture, ByteSpan bytes, bool countFrames, std::u16string* comment) {
    picture.loaded = 0;
    const auto screen = ReadGifScreen(bytes);
    if (!screen || !StartSurface(picture, *screen)) return false;
    picture.currentFrame = 0;
    picture.frameCount = 0;
    picture.frameDelayMs = 0;
    int transparentIndex = kNoTransparentIndex;
    std::u16string text;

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
                break;
            case GifBlockKind::Comment:
                text = ReadCommentText(bytes, block);
                break;
            case GifBlockKind::Image:
                if (++picture.frameCount == 1) {
                    if (!DrawFrameAndAdvance(picture, bytes, *screen, block, transparentIndex)) {
                        return false;
                    }
                    reading = countFrames;
                }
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
    return true;
}

bool NextGifFrameFromBytes(Picture& picture, ByteSpan bytes) {
    if (!picture.loaded || picture.frameCount < 2) return false;
    picture.loaded = 0;
    const auto screen = ReadGifScreen(bytes);
    if (!screen || !picture.HasSurface()) return false;
    picture.currentFrame = (picture.currentFrame + 1) % picture.frameCount;
    std::size_t start = screen->blocksStart;
    if (picture.currentFrame != 0) {
        // The file may have changed since the last frame: the position must still lie in it.
        if (picture.nextFramePos < 0 || std::size_t(picture.nextFramePos) < start ||
            std::size_t(picture.nextFramePos) > bytes.size()) {
            return false;
        }
        start = static_cast<std::size_t>(picture.nextFramePos);
    }
    picture.frameDelayMs = 0;
    int transparentIndex = kNoTransparentIndex;
    int disposal = 0;

    GifBlockWalker walker(bytes, start);
    for (;;) {
        const GifBlock block = walker.Next();
        switch (block.kind) {
            case GifBlockKind::GraphicControl:
                disposal = block.control.disposal;
                picture.frameDelayMs = block.control.delayCentiseconds * 10;
                transparentIndex = block.control.hasTransparency ? block.control.transparentIndex
                                                                 : kNoTransparentIndex;
                break;
            case GifBlockKind::Application:
            case GifBlockKind::Comment:
                break;
            case GifBlockKind::Image:
                if (disposal != kDisposalLeaveInPlace) {
                    std::memset(picture.bits(), 0, static_cast<std::size_t>(picture.imageSize));
                }
                if (!DrawFrameAndAdvance(picture, bytes, *screen, block, transparentIndex)) {
                    return false;
                }
                picture.loaded = 1;
                return true;
            case GifBlockKind::End:
                picture.loaded = 1;
                return true;
            case GifBlockKind::Rejected:
                return false;
        }
    }
}

bool ReadGifFile(Picture& picture, std::u16string_view path, bool countFrames, bool drawInfo) {
    picture.loaded = 0;
    picture.path = std::u16string(path);
    const auto bytes = ReadFileBytes(path);
    std::u16string comment;
    if (!bytes || !ReadGifBytes(picture, *bytes, countFrames, &comment)) return false;
    picture.kind = PictureKind::Gif;
    picture.decrypted = NameTailContains(path, u".DEG");
    if (drawInfo) DrawInfoOverlay(picture, bytes->size(), comment);
    return true;
}

bool NextGifFrame(Picture& picture) {
    if (!picture.loaded || picture.frameCount < 2) return false;
    const auto bytes = ReadFileBytes(picture.path);
    if (!bytes) {
        picture.loaded = 0;
        return false;
    }
    return NextGifFrameFromBytes(picture, *bytes);
}

}  // namespace dorimo
