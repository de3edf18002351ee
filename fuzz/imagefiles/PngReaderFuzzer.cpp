// Decodes any bytes as a PNG file into a picture, as ReadPngFile does after opening the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "FuzzSupport.h"
#include "imagefiles/png/PngFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    if (!dorimo::PngSmallEnoughToDecode(bytes)) return 0;
    dorimo::Picture picture;
    static_cast<void>(dorimo::DecodePng(picture, bytes));
    return 0;
}
