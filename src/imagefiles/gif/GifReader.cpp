/*
 * Turns a GIF into a picture showing its first frame. ReadGifBytes reads the screen header,
 * prepares a surface of that size and walks the blocks in file order, drawing the first image and,
 * if asked, going on only to count the others and note where they start. ReadGifFile wraps this
 * with loading the file, an optional hand-over of its bytes to an animation, and the information
 * line. The surface starts with unknown contents, so the `background` flag passes between the
 * helpers to record whether its fill is settled, which lets a full-screen frame skip the clearing.
 */
#include "imagefiles/gif/GifReader.h"

#include <cstring>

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

// The surface may still hold an earlier picture of the same size: the screen's background,
// black, is drawn only where the first frame leaves it to show (BlackenUnlessCovered).
PictureResult StartSurface(Picture& picture, const GifScreen& screen) {
    if (screen.width == 0 || screen.height == 0) return PictureFault::Damaged;
    if (!PictureSizeAcceptable(screen.width, screen.height)) return PictureFault::TooLarge;
    if (!picture.CreateSurfaceToOverwrite(screen.width, screen.height) || !picture.HasSurface()) {
        return PictureFault::NoMemory;
    }
    return {};
}

// A frame reaching beyond the screen counts too, but a 320x200 frame on a 320x240 screen does not,
// since its last 40 rows would keep old pixels.
bool CoversScreen(const GifImage& image, const GifScreen& screen) {
    return image.left == 0 && image.top == 0 && image.width >= screen.width &&
           image.height >= screen.height;
}

// Makes the whole surface the black background, unless it is the background already or the
// frame about to be drawn covers it (then the frame blackens what its data does not reach).
GifFrameRest BlackenUnlessCovered(Picture& picture, const GifImage* image, const GifScreen& screen,
                                  bool& background) {
    // Already settled, perhaps by a transparent colour fill: KeepBelow leaves that fill where the
    // frame has no data.
    if (background) return GifFrameRest::KeepBelow;
    background = true;
    if (image != nullptr && CoversScreen(*image, screen)) return GifFrameRest::Black;
    std::memset(picture.bits(), 0, static_cast<std::size_t>(picture.imageSize()));
    return GifFrameRest::KeepBelow;
}

// Before the first frame, a graphic control block with a transparent colour makes the whole
// screen that colour, always taken from the global table.
void TakeOverFirstTransparency(Picture& picture, const GifScreen& screen,
                               const GifGraphicControl& control, int& transparentIndex,
                               bool& background) {
    // The last control block before the first frame decides the index used for drawing it.
    if (!control.hasTransparency) {
        transparentIndex = kNoTransparentIndex;
        return;
    }
    // Three bytes per entry: index 5 starts at byte 15.
    const std::uint8_t* rgb = &screen.globalTable.rgb[std::size_t(control.transparentIndex) * 3];
    picture.hasTransparency = true;
    picture.transparentRed = rgb[0];
    picture.transparentGreen = rgb[1];
    picture.transparentBlue = rgb[2];
    picture.transparentIndex = control.transparentIndex;
    // The fill reaches every pixel, so setting `background` keeps BlackenUnlessCovered from
    // painting black over it.
    FillColour(picture.Surface(), 0, 0, picture.width(), picture.height(), rgb[0], rgb[1], rgb[2]);
    background = true;
    transparentIndex = control.transparentIndex;
}

}  // namespace

// `text` and `starts` are gathered locally and handed over only on success, so a fault leaves the
// caller's comment and frame starts as they were.
PictureResult ReadGifBytes(Picture& picture, ByteSpan bytes, bool countFrames,
                           std::u16string* comment, std::vector<std::size_t>* frameStarts) {
    picture.BeginLoad();
    const auto screen = ReadGifScreen(bytes);
    if (!screen) return HasGifSignature(bytes) ? PictureFault::Damaged : PictureFault::NotAPicture;
    if (PictureResult started = StartSurface(picture, *screen); !started) return started;
    int transparentIndex = kNoTransparentIndex;
    bool background = false;  // the whole surface shows the screen's background
    std::u16string text;
    std::vector<std::size_t> starts;
    if (frameStarts) starts.push_back(screen->blocksStart);

    GifBlockWalker walker(bytes, screen->blocksStart);
    for (bool reading = true; reading;) {
        const GifBlock block = walker.Next();
        switch (block.kind) {
            case GifBlockKind::GraphicControl:
                // The first delay other than zero wins, even one from a later frame when counting;
                // 7 centiseconds become 70 ms.
                if (picture.frameDelayMs == 0) {
                    picture.frameDelayMs = block.control.delayCentiseconds * 10;
                }
                if (picture.frameCount == 0) {
                    TakeOverFirstTransparency(picture, *screen, block.control, transparentIndex,
                                              background);
                }
                break;
            case GifBlockKind::Application:
            case GifBlockKind::OtherExtension:
                break;
            case GifBlockKind::Comment:
                // Each comment replaces the one before, so the last one walked over is returned.
                text = ReadCommentText(block);
                break;
            case GifBlockKind::Image:
                if (++picture.frameCount == 1) {
                    const GifFrameRest rest =
                        BlackenUnlessCovered(picture, &block.image, *screen, background);
                    if (!ShowGifFrame(picture, bytes, *screen, block, transparentIndex, rest)) {
                        return PictureFault::NoMemory;
                    }
                    // Without countFrames the walk ends here, so later blocks, even damaged ones,
                    // are not looked at.
                    reading = countFrames;
                }
                if (frameStarts) starts.push_back(block.end);
                break;
            case GifBlockKind::End:
                reading = false;
                break;
            case GifBlockKind::Rejected:
                // Damage met while counting fails the whole read, although the first frame is
                // already drawn.
                return PictureFault::Damaged;
        }
    }
    BlackenUnlessCovered(picture, nullptr, *screen, background);  // no frame: all background
    picture.FinishLoad(PictureKind::Gif, false);
    if (comment) *comment = std::move(text);
    // Three frames give four entries, the first block and three ends, cut back to three here;
    // without frames the list becomes empty.
    if (frameStarts) {
        // The offset behind the last frame starts no frame.
        starts.resize(static_cast<std::size_t>(picture.frameCount));
        *frameStarts = std::move(starts);
    }
    return {};
}

PictureResult ReadGifFile(Picture& picture, std::u16string_view path, bool countFrames,
                          bool drawInfo, GifAnimation* animation) {
    picture.BeginLoad(path);
    if (animation) animation->Clear();
    auto bytes = ReadFileBytes(path);
    if (!bytes) return bytes.fault();
    // Taken now because Open below may be given the bytes by move.
    const std::size_t fileSize = bytes->size();
    std::u16string comment;
    PictureResult read = countFrames && animation
                             ? animation->Open(picture, std::move(*bytes), &comment)
                             : ReadGifBytes(picture, *bytes, countFrames, &comment);
    if (!read) return read;
    // ReadGifBytes finished the load with false, not knowing the name; this repeats it with the
    // name's answer, before the information line reads `decrypted`.
    picture.FinishLoad(PictureKind::Gif, NameTailContains(path, u".DEG"));
    if (drawInfo) {
        picture.info =
            MakeInfoLine(picture.width(), picture.height(), picture.decrypted, fileSize, comment);
    }
    return read;
}

}  // namespace dorimo
