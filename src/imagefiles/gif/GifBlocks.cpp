#include "imagefiles/gif/GifBlocks.h"

#include <algorithm>
#include <cstring>

#include "imagefiles/LittleEndian.h"

namespace dorimo {

namespace {

// Graphic control extension after its label: block size, packed, delay, index, terminator.
constexpr std::size_t kGraphicControlBytes = 6;
// Application extension after its label: block size and the 11 bytes of identifier and code.
constexpr std::size_t kApplicationHeaderBytes = 12;
// Image descriptor after its introducer: left, top, width, height and the packed byte.
constexpr std::size_t kDescriptorBytes = 9;
// An introducer and a label.
constexpr std::size_t kExtensionStart = 2;
// A sub-block's length byte and its longest data.
constexpr std::size_t kLongestSubBlock = 1 + 255;
// Three bits cannot announce more than 256 entries.
constexpr std::size_t kLargestTableBytes = 256 * 3;

std::size_t TableBytes(std::uint8_t packed) {
    return std::size_t(ColourTableEntries(packed)) * 3;
}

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

std::optional<GifScreen> ReadGifScreen(ByteSource& source) {
    const ByteSpan bytes = source.Ahead(kGifHeaderSize + kLargestTableBytes);
    if (bytes.size() < kGifHeaderSize || !HasGifSignature(bytes)) return std::nullopt;
    GifScreen screen;
    screen.width = LoadLe16(&bytes[6]);
    screen.height = LoadLe16(&bytes[8]);
    const std::uint8_t packed = bytes[10];
    screen.blocksStart = source.position() + kGifHeaderSize;
    if (packed & 0x80) {
        const std::size_t tableBytes = TableBytes(packed);
        if (bytes.size() < kGifHeaderSize + tableBytes) return std::nullopt;
        screen.globalTable = MakeColourTable(bytes.subspan(kGifHeaderSize, tableBytes));
        screen.blocksStart += tableBytes;
    }
    source.Advance(screen.blocksStart - source.position());
    return screen;
}

std::optional<GifScreen> ReadGifScreen(ByteSpan bytes) {
    ByteSource source(bytes);
    return ReadGifScreen(source);
}

// Image data comes in full sub-blocks of 255 bytes but for the last. Stepping 256 bytes on while
// a length byte says 255 makes no step wait for the byte it reads, so the processor reads the
// length bytes ahead instead of one after the other.
void GifBlockWalker::SkipFullSubBlocksAtHand() {
    const ByteSpan bytes = source_.AtHand();
    std::size_t at = 0;
    while (bytes.size() - at >= kLongestSubBlock && bytes[at] == kLongestSubBlock - 1) {
        at += kLongestSubBlock;
    }
    source_.Advance(at);
}

bool GifBlockWalker::SkipSubBlocks(std::string* keep) {
    for (;;) {
        if (keep == nullptr) SkipFullSubBlocksAtHand();
        const ByteSpan subBlock = source_.Ahead(kLongestSubBlock);
        if (subBlock.empty()) return false;
        const std::size_t length = subBlock[0];
        if (subBlock.size() < 1 + length) return false;
        source_.Advance(1 + length);
        if (length == 0) return true;
        if (keep != nullptr && keep->size() < kGifCommentBytesKept) {
            keep->append(reinterpret_cast<const char*>(&subBlock[1]),
                         std::min(length, kGifCommentBytesKept - keep->size()));
        }
    }
}

GifBlock GifBlockWalker::Finish(GifBlock block) {
    block.end = source_.position();
    return block;
}

GifBlock GifBlockWalker::Cut(const GifBlock& block) {
    // Out of bytes inside the block: the walk ends here, nothing after it is read.
    GifBlock cut;
    cut.begin = block.begin;
    cut.end = source_.SkipRest();
    cut.truncated = true;
    cut.introducer = block.introducer;
    return cut;
}

GifBlock GifBlockWalker::Next() {
    GifBlock block;
    block.begin = source_.position();
    block.end = block.begin;
    if (ended_) return block;
    const ByteSpan introducer = source_.Ahead(1);
    if (introducer.empty()) return block;
    block.introducer = introducer[0];
    switch (block.introducer) {
        case kGifExtension:
            return ReadExtension(block);
        case kGifImageDescriptor:
            return ReadImage(block);
        case kGifTrailer:
        case 0x00:
            source_.Advance(1);
            ended_ = true;
            return Finish(block);
        default:
            block.kind = GifBlockKind::Rejected;
            return block;
    }
}

GifBlock GifBlockWalker::ReadExtension(GifBlock block) {
    const ByteSpan head = source_.Ahead(kExtensionStart + kApplicationHeaderBytes);
    if (head.size() < kExtensionStart) return Cut(block);
    const ByteSpan body = head.subspan(kExtensionStart);
    switch (head[1]) {
        case kGifLabelGraphicControl: {
            block.kind = GifBlockKind::GraphicControl;
            if (body.size() < kGraphicControlBytes) return Cut(block);
            const std::uint8_t packed = body[1];
            block.control.disposal = (packed >> 2) & 7;
            block.control.hasTransparency = packed & 1;
            block.control.delayCentiseconds = LoadLe16(&body[2]);
            block.control.transparentIndex = body[4];
            source_.Advance(kExtensionStart + kGraphicControlBytes);
            return Finish(block);
        }
        case kGifLabelApplication:
            block.kind = GifBlockKind::Application;
            if (body.size() < kApplicationHeaderBytes) return Cut(block);
            source_.Advance(kExtensionStart + kApplicationHeaderBytes);
            break;
        case kGifLabelComment:
            block.kind = GifBlockKind::Comment;
            source_.Advance(kExtensionStart);
            break;
        default:
            // A plain text block's 12 bytes of place and colours are a sub-block of their own.
            block.kind = GifBlockKind::OtherExtension;
            source_.Advance(kExtensionStart);
            break;
    }
    std::string* keep = block.kind == GifBlockKind::Comment ? &block.commentBytes : nullptr;
    return SkipSubBlocks(keep) ? Finish(block) : Cut(block);
}

GifBlock GifBlockWalker::ReadImage(GifBlock block) {
    block.kind = GifBlockKind::Image;
    const ByteSpan descriptor = source_.Ahead(1 + kDescriptorBytes);
    if (descriptor.size() < 1 + kDescriptorBytes) return Cut(block);
    GifImage& image = block.image;
    image.left = LoadLe16(&descriptor[1]);
    image.top = LoadLe16(&descriptor[3]);
    image.width = LoadLe16(&descriptor[5]);
    image.height = LoadLe16(&descriptor[7]);
    const std::uint8_t packed = descriptor[9];
    image.interlaced = packed & 0x40;
    source_.Advance(1 + kDescriptorBytes);
    if (packed & 0x80) {
        const std::size_t tableBytes = TableBytes(packed);
        if (source_.Ahead(tableBytes).size() < tableBytes) return Cut(block);
        image.hasLocalTable = true;
        image.localTableStart = source_.position();
        image.localTableBytes = tableBytes;
        source_.Advance(tableBytes);
    }
    const ByteSpan codeSize = source_.Ahead(1);
    if (codeSize.empty()) return Cut(block);
    image.minCodeSize = codeSize[0];
    source_.Advance(1);
    image.dataStart = source_.position();
    if (!SkipSubBlocks(nullptr)) {
        // The frame's data runs into the end of the file: it is still shown as far as it goes.
        block.end = source_.SkipRest();
        block.truncated = true;
        return block;
    }
    return Finish(block);
}

}  // namespace dorimo
