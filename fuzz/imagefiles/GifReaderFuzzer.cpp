// Reads the first frame, with and without counting the frames, from any bytes.
#include <cstddef>
#include <cstdint>

#include "SmallScreens.h"
#include "imagefiles/gif/GifReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dorimo::ByteSpan bytes(data, size);
    if (!ScreenSmallEnoughToFuzz(bytes)) return 0;
    for (bool countFrames : {false, true}) {
        dorimo::Picture picture;
        std::u16string comment;
        static_cast<void>(dorimo::ReadGifBytes(picture, bytes, countFrames, &comment));
    }
    return 0;
}
