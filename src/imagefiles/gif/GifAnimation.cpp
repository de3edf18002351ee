/*
 * Plays a GIF from bytes kept in memory. Open reads the first picture and collects the frame
 * starts, keeping them with the bytes if there are at least two. NextGifFrame then walks the
 * blocks from the next start up to its image, gathering the control values on the way, and draws.
 * The position in the animation lives in the picture, not here, which is why stepping is const.
 */
#include "imagefiles/gif/GifAnimation.h"

#include <cstring>

#include "imagefiles/gif/GifFrame.h"
#include "imagefiles/gif/GifReader.h"

namespace dorimo {

namespace {

constexpr int kDisposalLeaveInPlace = 1;

}  // namespace

PictureResult GifAnimation::Open(Picture& picture, std::vector<std::uint8_t> bytes,
                                 std::u16string* comment) {
    // Done first, so that a failed read or a single-frame file leaves no earlier animation behind.
    Clear();
    std::vector<std::size_t> starts;
    if (PictureResult read = ReadGifBytes(picture, bytes, true, comment, &starts); !read) {
        return read;
    }
    if (starts.size() >= 2) {
        // The screen must be read before the bytes are moved away. The frame starts are offsets,
        // so the move does not disturb them.
        screen_ = *ReadGifScreen(bytes);  // read once already: it is there
        bytes_ = std::move(bytes);
        frameStarts_ = std::move(starts);
    }
    return {};
}

void GifAnimation::Clear() {
    bytes_ = {};
    screen_ = {};
    frameStarts_ = {};
}

bool GifAnimation::NextGifFrame(Picture& picture) const {
    // The emptiness test also keeps the modulo below from dividing by zero.
    if (empty() || !picture.IsLoaded()) return false;
    picture.SetLoaded(false);
    // With 3 frames, frame 1 leads to 2 and frame 2 back to 0.
    const std::size_t frame =
        (static_cast<std::size_t>(picture.currentFrame) + 1) % frameStarts_.size();
    picture.currentFrame = static_cast<std::int32_t>(frame);
    picture.frameDelayMs = 0;
    // Reset for each frame, so one without a graphic control block does not inherit the values of
    // the frame before.
    int transparentIndex = kNoTransparentIndex;
    int disposal = 0;

    // The blocks between the frame before and this one's image: graphic control, application,
    // comment and other extensions, all counted and known when the file was opened.
    GifBlockWalker walker(bytes_, frameStarts_[frame]);
    for (;;) {
        const GifBlock block = walker.Next();
        switch (block.kind) {
            case GifBlockKind::GraphicControl:
                disposal = block.control.disposal;
                // Hundredths of a second become milliseconds: 7 gives 70.
                picture.frameDelayMs = block.control.delayCentiseconds * 10;
                transparentIndex = block.control.hasTransparency ? block.control.transparentIndex
                                                                 : kNoTransparentIndex;
                break;
            case GifBlockKind::Application:
            case GifBlockKind::Comment:
            case GifBlockKind::OtherExtension:
                break;
            case GifBlockKind::Image:
                // Clearing waits for the image block, because the disposal value comes from a
                // control block ahead of it.
                if (disposal != kDisposalLeaveInPlace) {
                    std::memset(picture.bits(), 0, static_cast<std::size_t>(picture.imageSize()));
                }
                if (!ShowGifFrame(picture, bytes_, screen_, block, transparentIndex)) return false;
                picture.SetLoaded(true);
                return true;
            case GifBlockKind::End:
            case GifBlockKind::Rejected:
                return false;  // not reached: every start lies before an image
        }
    }
}

}  // namespace dorimo
