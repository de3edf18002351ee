#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace dorimo {

using ByteSpan = std::span<const std::uint8_t>;

// A colour table as a frame uses it: always 256 entries, those past `count` black, so that any
// index byte has a defined colour.
struct GifColourTable {
    std::array<std::uint8_t, 256 * 3> rgb{};  // red, green, blue per entry
    int count = 0;
};

struct GifScreen {
    int width = 0;
    int height = 0;
    GifColourTable globalTable;
    std::size_t blocksStart = 0;  // offset of the first block, just behind the global table
};

struct GifGraphicControl {
    int disposal = 0;
    int delayCentiseconds = 0;
    bool hasTransparency = false;
    int transparentIndex = 0;
};

struct GifImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    bool hasLocalTable = false;
    ByteSpan localTable;  // red, green, blue per entry
    int minCodeSize = 0;
    std::size_t dataStart = 0;  // the first sub-block's length byte
};

enum class GifBlockKind {
    GraphicControl,
    Application,
    Comment,
    Image,
    // An extension whose label the reader has no use for (plain text 0x01, unknown labels): its
    // extent is its chain of sub-blocks, so it is stepped over like a comment.
    OtherExtension,
    End,       // trailer, a 0x00 introducer, or the end of the bytes
    Rejected,  // an introducer that the reader does not know: nothing after it can be found
};

// One block as it lies in the file: [begin, end) spans it completely, introducer included.
// A block cut short by the end of the file is reported as End with `truncated` set, except an
// image whose data runs out: that is an Image with `truncated` set, so what it holds is shown.
struct GifBlock {
    GifBlockKind kind = GifBlockKind::End;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool truncated = false;
    std::uint8_t introducer = 0;
    GifGraphicControl control;       // GraphicControl
    std::size_t subBlocksStart = 0;  // Comment, Application, OtherExtension: the first length byte
    GifImage image;                  // Image
};

constexpr std::uint8_t kGifExtension = 0x21;
constexpr std::uint8_t kGifImageDescriptor = 0x2C;
constexpr std::uint8_t kGifTrailer = 0x3B;
constexpr std::uint8_t kGifLabelGraphicControl = 0xF9;
constexpr std::uint8_t kGifLabelApplication = 0xFF;
constexpr std::uint8_t kGifLabelComment = 0xFE;
constexpr std::size_t kGifHeaderSize = 13;

// "GIF87a" or "GIF89a" at the start of the bytes.
bool HasGifSignature(ByteSpan bytes);
// Entries of a colour table announced by the low three bits of a packed byte.
constexpr int ColourTableEntries(std::uint8_t packed) {
    return 2 << (packed & 7);
}

// The 13-byte header and the global colour table; nothing when the signature is wrong or the
// bytes end before the table does.
std::optional<GifScreen> ReadGifScreen(ByteSpan bytes);
GifColourTable MakeColourTable(ByteSpan rgb);

// Walks a chain of data sub-blocks from the length byte at `start`; returns the offset just
// behind the zero-length terminator, or nothing when the bytes end first. `payload` (if given)
// receives the total number of data bytes.
std::optional<std::size_t> SkipSubBlocks(ByteSpan bytes, std::size_t start,
                                         std::size_t* payload = nullptr);
// Concatenates the data of a sub-block chain into `into`, which must hold the payload; stops at
// the terminator or the end of the bytes and returns the number of bytes copied.
std::size_t GatherSubBlocks(ByteSpan bytes, std::size_t start, std::uint8_t* into,
                            std::size_t capacity);

// Reads the blocks after the global colour table one at a time.
class GifBlockWalker {
  public:
    GifBlockWalker(ByteSpan bytes, std::size_t start) : bytes_(bytes), position_(start) {}

    GifBlock Next();
    std::size_t position() const { return position_; }

  private:
    GifBlock ReadExtension(GifBlock block);
    GifBlock ReadImage(GifBlock block);
    GifBlock Finish(GifBlock block, std::optional<std::size_t> end);

    ByteSpan bytes_;
    std::size_t position_;
};

}  // namespace dorimo
