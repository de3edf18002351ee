#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "imagefiles/ByteSource.h"

namespace dorimo {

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
    std::size_t localTableStart = 0;  // red, green, blue per entry
    std::size_t localTableBytes = 0;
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

// The data of a comment block that is kept, from its start: the comment's text never needs
// more (see ReadCommentText), and a comment of any size costs no more memory than this.
constexpr std::size_t kGifCommentBytesKept = 1024;

// One block as it lies in the file: [begin, end) spans it completely, introducer included.
// A block cut short by the end of the file is reported as End with `truncated` set, except an
// image whose data runs out: that is an Image with `truncated` set, so what it holds is shown.
struct GifBlock {
    GifBlockKind kind = GifBlockKind::End;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool truncated = false;
    std::uint8_t introducer = 0;
    GifGraphicControl control;  // GraphicControl
    GifImage image;             // Image
    std::string commentBytes;   // Comment: the first kGifCommentBytesKept bytes of its data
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
// bytes end before the table does. From a source, the source stands at the first block after.
std::optional<GifScreen> ReadGifScreen(ByteSource& source);
std::optional<GifScreen> ReadGifScreen(ByteSpan bytes);
GifColourTable MakeColourTable(ByteSpan rgb);

// Reads the blocks after the global colour table one at a time, from bytes in memory or from a
// file as it streams by: every block is stepped over by what it announces, image data by the
// length bytes of its sub-blocks, so the walk reads all of a file but keeps nothing of it.
class GifBlockWalker {
  public:
    // Walks the source from where it stands; the source is the walker's from then on.
    explicit GifBlockWalker(ByteSource source) : source_(source) {}
    GifBlockWalker(ByteSpan bytes, std::size_t start) : source_(bytes, start) {}

    GifBlock Next();

  private:
    GifBlock ReadExtension(GifBlock block);
    GifBlock ReadImage(GifBlock block);
    // Steps over a chain of data sub-blocks and its zero-length terminator, appending the start
    // of the data to `keep` (if given) up to kGifCommentBytesKept; false when the bytes end first.
    bool SkipSubBlocks(std::string* keep);
    void SkipFullSubBlocksAtHand();
    // The block as far as the walk has come; or, for one the bytes end inside, the cut block:
    // the walk ends with it.
    GifBlock Finish(GifBlock block);
    GifBlock Cut(const GifBlock& block);

    ByteSource source_;
    bool ended_ = false;  // a trailer or a 0x00 introducer came: nothing after it is read
};

}  // namespace dorimo
