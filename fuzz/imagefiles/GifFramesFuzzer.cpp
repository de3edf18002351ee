// Plays an animation twice round, frame by frame, from any bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "SmallScreens.h"
#include "imagefiles/gif/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dorimo::ByteSpan bytes(data, size);
    if (!ScreenSmallEnoughToFuzz(bytes)) return 0;
    dorimo::Picture picture;
    if (!dorimo::ReadGifBytes(picture, bytes, true, nullptr)) return 0;
    const int steps = std::min(picture.frameCount, 32) * 2;
    for (int i = 0; i < steps && dorimo::NextGifFrameFromBytes(picture, bytes); ++i) {
    }
    return 0;
}
