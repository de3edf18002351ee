// Picture information of any bytes as a GIF, size only and with comment and frames.
#include <cstddef>
#include <cstdint>

#include "imagefiles/PictureInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dorimo::ByteSpan bytes(data, size);
    for (bool sizeOnly : {true, false}) {
        dorimo::PictureInfo info;
        static_cast<void>(dorimo::ReadGifInfo(bytes, info, sizeOnly));
    }
    return 0;
}
