#include "imagefiles/gif/GifBlocks.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/LittleEndian.h"

namespace dorimo {

namespace {

int Read16(ByteSpan bytes, std::size_t at) {
    return LoadLe16(bytes.data() + at);
}

bool Fits(ByteSpan bytes, std::size_t at, std::size_t count) {
    return at <= bytes.size() && count <= bytes.size() - at;
}

// Graphic control extension after its label: block size, packed, delay, index, terminator.
constexpr std::size_t kGraphicControlBytes = 6;
// Application extension after its label: block size and the 11 bytes of identifier and code.
constexpr std::size_t kApplicationHeaderBytes = 12;
// Image descriptor after its introducer: left, top, width, height and the packed byte.
constexpr std::size_t kDescriptorBytes = 9;

}  // namespace

bool HasGifSignature(ByteSpan bytes) {
    return bytes.size() >= 6 && (std::memcmp(bytes.data(), "GIF89a", 6) == 0 ||
                                 std::memcmp(bytes.data(), "GIF87a", 6) == 0);
}

GifColourTable MakeColourTable(ByteSpan rgb) {
    GifColourTable table;
    const std::size_t entries = std::min<std::size_t>(rgb.size() / 3, 256);
    std::copy_n(rgb.begin(), entries * 3, table.rgb.begin());
    table.count = static_cast<int>(entries);
    return table;
}

std::optional<GifScreen> ReadGifScreen(ByteSpan bytes) {
    if (bytes.size() < kGifHeaderSize || !HasGifSignature(bytes)) return std::nullopt;
    GifScreen screen;
    screen.width = Read16(bytes, 6);
    screen.height = Read16(bytes, 8);
    const std::uint8_t packed = bytes[10];
    screen.blocksStart = kGifHeaderSize;
    if (packed & 0x80) {
        const std::size_t tableBytes = std::size_t(ColourTableEntries(packed)) * 3;
        if (!Fits(bytes, kGifHeaderSize, tableBytes)) return std::nullopt;
        screen.globalTable = MakeColourTable(bytes.subspan(kGifHeaderSize, tableBytes));
        screen.blocksStart += tableBytes;
    }
    return screen;
}

std::optional<std::size_t> SkipSubBlocks(ByteSpan bytes, std::size_t start, std::size_t* payload) {
    std::size_t at = start;
    std::size_t total = 0;
    while (at < bytes.size()) {
        const std::size_t length = bytes[at];
        if (length == 0) {
            if (payload) *payload = total;
            return at + 1;
        }
        if (!Fits(bytes, at + 1, length)) break;
        total += length;
        at += 1 + length;
    }
    if (payload) *payload = total;
    return std::nullopt;
}

std::size_t GatherSubBlocks(ByteSpan bytes, std::size_t start, std::uint8_t* into,
                            std::size_t capacity) {
    std::size_t at = start;
    std::size_t copied = 0;
    while (at < bytes.size() && bytes[at] != 0) {
        const std::size_t length =
            std::min({std::size_t{bytes[at]}, bytes.size() - at - 1, capacity - copied});
        std::memcpy(into + copied, bytes.data() + at + 1, length);
        copied += length;
        at += 1 + length;
        if (copied == capacity) break;
    }
    return copied;
}

GifBlock GifBlockWalker::Finish(GifBlock block, std::optional<std::size_t> end) {
    if (!end) {
        // Out of bytes inside the block: the walk ends here, nothing after it is read.
        GifBlock cut;
        cut.begin = block.begin;
        cut.end = bytes_.size();
        cut.truncated = true;
        cut.introducer = block.introducer;
        position_ = bytes_.size();
        return cut;
    }
    block.end = *end;
    position_ = *end;
    return block;
}

GifBlock GifBlockWalker::Next() {
    GifBlock block;
    block.begin = position_;
    block.end = position_;
    if (position_ >= bytes_.size()) return block;
    block.introducer = bytes_[position_];
    switch (block.introducer) {
        case kGifExtension:
            return ReadExtension(block);
        case kGifImageDescriptor:
            return ReadImage(block);
        case kGifTrailer:
        case 0x00:
            block.end = position_ + 1;
            position_ = bytes_.size();
            return block;
        default:
            block.kind = GifBlockKind::Rejected;
            return block;
    }
}

GifBlock GifBlockWalker::ReadExtension(GifBlock block) {
    const std::size_t labelAt = block.begin + 1;
    if (!Fits(bytes_, labelAt, 1)) return Finish(block, std::nullopt);
    const std::size_t body = labelAt + 1;
    switch (bytes_[labelAt]) {
        case kGifLabelGraphicControl: {
            block.kind = GifBlockKind::GraphicControl;
            if (!Fits(bytes_, body, kGraphicControlBytes)) return Finish(block, std::nullopt);
            const std::uint8_t packed = bytes_[body + 1];
            block.control.disposal = (packed >> 2) & 7;
            block.control.hasTransparency = packed & 1;
            block.control.delayCentiseconds = Read16(bytes_, body + 2);
            block.control.transparentIndex = bytes_[body + 4];
            return Finish(block, body + kGraphicControlBytes);
        }
        case kGifLabelApplication:
            block.kind = GifBlockKind::Application;
            block.subBlocksStart = body + kApplicationHeaderBytes;
            if (!Fits(bytes_, body, kApplicationHeaderBytes)) return Finish(block, std::nullopt);
            return Finish(block, SkipSubBlocks(bytes_, block.subBlocksStart));
        case kGifLabelComment:
            block.kind = GifBlockKind::Comment;
            block.subBlocksStart = body;
            return Finish(block, SkipSubBlocks(bytes_, body));
        default:
            // A plain text block's 12 bytes of place and colours are a sub-block of their own.
            block.kind = GifBlockKind::OtherExtension;
            block.subBlocksStart = body;
            return Finish(block, SkipSubBlocks(bytes_, body));
    }
}

GifBlock GifBlockWalker::ReadImage(GifBlock block) {
    block.kind = GifBlockKind::Image;
    const std::size_t at = block.begin + 1;
    if (!Fits(bytes_, at, kDescriptorBytes)) return Finish(block, std::nullopt);
    GifImage& image = block.image;
    image.left = Read16(bytes_, at);
    image.top = Read16(bytes_, at + 2);
    image.width = Read16(bytes_, at + 4);
    image.height = Read16(bytes_, at + 6);
    const std::uint8_t packed = bytes_[at + 8];
    image.interlaced = packed & 0x40;
    std::size_t next = at + kDescriptorBytes;
    if (packed & 0x80) {
        // Three bits cannot announce more than 256 entries, so the table size always passes.
        const std::size_t tableBytes = std::size_t(ColourTableEntries(packed)) * 3;
        if (!Fits(bytes_, next, tableBytes)) return Finish(block, std::nullopt);
        image.hasLocalTable = true;
        image.localTable = bytes_.subspan(next, tableBytes);
        next += tableBytes;
    }
    if (!Fits(bytes_, next, 1)) return Finish(block, std::nullopt);
    image.minCodeSize = bytes_[next];
    image.dataStart = next + 1;
    const auto end = SkipSubBlocks(bytes_, image.dataStart);
    if (!end) {
        // The frame's data runs into the end of the file: it is still shown as far as it goes.
        block.end = bytes_.size();
        block.truncated = true;
        position_ = bytes_.size();
        return block;
    }
    return Finish(block, end);
}

}  // namespace dorimo
