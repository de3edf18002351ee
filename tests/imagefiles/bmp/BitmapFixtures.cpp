/*
 * Serialises a fixture into bitmap file bytes in file order: 14-byte file header, info header,
 * masks, colour table, optional gap, stored rows. Build works out the offsets first, then appends
 * little-endian fields through two small helpers. Values go in as given, even when they contradict
 * each other.
 */
#include "imagefiles/bmp/BitmapFixtures.h"

#include <algorithm>

namespace dorimo {
namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> BitmapFixture::Build() const {
    const bool core = headerSize == 12;
    const std::size_t entrySize = core ? 3 : 4;
    // From the V2 header on the masks are fields of the header itself.
    const bool masksInHeader = headerSize >= 52;
    // Three masks behind a 40-byte header put the table at 14 + 40 + 12 = 66; a 124-byte header
    // holds them itself, giving 138.
    const std::size_t tableStart = 14 + headerSize + (masksInHeader ? 0 : masks.size() * 4);
    const std::size_t natural = tableStart + palette.size() * entrySize;
    const std::size_t offset = pixelOffset < 0 ? natural : std::size_t(pixelOffset);
    std::vector<std::uint8_t> out = {'B', 'M'};
    Put32(out, std::uint32_t(natural + pixels.size()));
    Put32(out, 0);
    Put32(out, std::uint32_t(offset));
    Put32(out, headerSize);
    if (core) {
        Put16(out, std::uint32_t(width));
        Put16(out, std::uint32_t(height));
        Put16(out, 1);
        Put16(out, bitCount);
    } else {
        Put32(out, std::uint32_t(width));
        Put32(out, std::uint32_t(height));
        Put16(out, 1);
        Put16(out, bitCount);
        Put32(out, compression);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, 0);
        Put32(out, coloursUsed);
        Put32(out, 0);
        for (std::uint32_t m : masksInHeader ? masks : std::vector<std::uint32_t>{}) Put32(out, m);
        // With four masks 70 bytes are written so far, grown to 138 for a size of 124; a size of
        // 20 cuts 54 bytes back to 34.
        out.resize(14 + headerSize, 0);  // the other V2 to V5 fields stay zero
    }
    for (std::uint32_t m : masksInHeader ? std::vector<std::uint32_t>{} : masks) Put32(out, m);
    for (std::uint32_t c : palette) {
        out.push_back(std::uint8_t(c));
        out.push_back(std::uint8_t(c >> 8));
        out.push_back(std::uint8_t(c >> 16));
        if (!core) out.push_back(0);
    }
    // Pads up to a later offset but cuts nothing for an earlier one: the rows then still follow
    // the table, whatever the header field says.
    out.resize(std::max(out.size(), offset), 0);
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

}  // namespace dorimo
