// Plays an animation twice round, frame by frame, from any bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "SmallScreens.h"
#include "imagefiles/gif/GifAnimation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dorimo::ByteSpan bytes(data, size);
    if (!ScreenSmallEnoughToFuzz(bytes)) return 0;
    dorimo::Picture picture;
    dorimo::GifAnimation animation;
    if (!animation.Open(picture, std::vector<std::uint8_t>(data, data + size), nullptr)) return 0;
    // Three frames give 6 steps, while 32 or more give 64 at most. An animation of 100 frames
    // therefore stops before its first round is complete, and a false from NextGifFrame ends the
    // run earlier still.
    const int steps = std::min(picture.frameCount, 32) * 2;
    for (int i = 0; i < steps && animation.NextGifFrame(picture); ++i) {
    }
    return 0;
}
