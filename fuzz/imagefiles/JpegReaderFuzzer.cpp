// Decodes any bytes as a JPEG file into a picture, as ReadJpegFile does after opening the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "imagefiles/jpeg/JpegFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (!dorimo::JpegSmallEnoughToDecode(bytes)) return 0;
    dorimo::Picture picture;
    static_cast<void>(dorimo::DecodeJpeg(picture, bytes));
    return 0;
}
