/*
 * Follows a GIF's blocks, a JPEG's markers or a BMP's header fields to see whether the end they
 * announce lies within the bytes at hand. LooksWhole picks the check from the type it is given;
 * the three share no state and decode no pixels.
 */
#include "imagefiles/WholePicture.h"

#include <cstdlib>

#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/LittleEndian.h"
#include "imagefiles/gif/GifBlocks.h"

namespace dorimo {
namespace {

using Bytes = std::span<const std::uint8_t>;

// Bit 7 says that a table follows, and the low three bits n give it 2^(n+1) entries of three
// bytes: 0x80 means 6 bytes, 0xF7 means 768, 0x77 none.
std::size_t ColourTableBytes(std::uint8_t flags) {
    return (flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0;
}

bool GifLooksWhole(Bytes file) {
    constexpr std::size_t kScreen = 13;
    if (file.size() < kScreen) return false;
    GifBlockWalker walker(file, kScreen + ColourTableBytes(file[10]));
    for (;;) {
        const GifBlock block = walker.Next();
        if (block.truncated) return false;
        switch (block.kind) {
            case GifBlockKind::End:
                return block.begin < file.size();  // a trailer, not the end of the bytes
            case GifBlockKind::Rejected:
                return true;  // not a block: the reader stops here as it sees fit
            default:
                break;
        }
    }
}

// A marker without a length: the start and end of the image, restarts, TEM.
bool StandsAlone(std::uint8_t marker) {
    return marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

bool JpegLooksWhole(Bytes file) {
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) return false;
    std::size_t at = 2;
    while (at < file.size()) {
        if (file[at] != 0xFF) {
            ++at;  // entropy-coded data of a scan (a stuffed 0xFF is followed by 0x00)
            continue;
        }
        while (at < file.size() && file[at] == 0xFF) ++at;
        if (at == file.size()) return false;
        const std::uint8_t marker = file[at++];
        if (marker == 0xD9) return true;
        if (marker == 0x00 || StandsAlone(marker)) continue;
        if (at + 2 > file.size()) return false;
        // The length counts its own two bytes, so 00 10 moves 16 bytes on from here. A length that
        // leaves the file ends the loop, and the file counts as cut.
        at += std::size_t(file[at]) << 8 | file[at + 1];
    }
    return false;
}

bool BmpLooksWhole(Bytes file) {
    constexpr std::size_t kCoreEnd = 26, kInfoEnd = 38;
    if (file.size() < kCoreEnd || file[0] != 'B' || file[1] != 'M') return false;
    const std::uint64_t offset = LoadLe32(&file[10]);
    const std::uint32_t headerSize = LoadLe32(&file[14]);
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = LoadLe16(&file[18]);
        height = LoadLe16(&file[20]);
        bits = LoadLe16(&file[24]);
    } else {
        if (file.size() < kInfoEnd) return false;
        // Widened to 64 bits first, because the absolute value of the smallest 32-bit number does
        // not fit a signed 32-bit one. A negative height marks top-down rows, which take the same
        // room.
        width = std::uint32_t(std::abs(std::int64_t(std::int32_t(LoadLe32(&file[18])))));
        height = std::uint64_t(std::abs(std::int64_t(std::int32_t(LoadLe32(&file[22])))));
        bits = LoadLe16(&file[28]);
        compression = LoadLe32(&file[30]);
        imageSize = LoadLe32(&file[34]);
    }
    const bool uncompressed = compression == 0 || compression == 3;
    // Rows are padded to four bytes: 5 pixels of 24 bits make 120 bits, rounded up to 128, or 16
    // bytes. Otherwise the length is the image size the header states.
    const std::uint64_t pixels = uncompressed ? (width * bits + 31) / 32 * 4 * height : imageSize;
    return offset + pixels <= file.size();
}

}  // namespace

bool LooksWhole(InnerType type, Bytes file) {
    switch (type) {
        case InnerType::Gif:
            return GifLooksWhole(file);
        case InnerType::Jpeg:
            return JpegLooksWhole(file);
        case InnerType::Bmp:
            return BmpLooksWhole(file);
    }
    return false;
}

}  // namespace dorimo
