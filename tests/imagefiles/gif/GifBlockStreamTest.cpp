// The GIF block walker gives the same blocks from a file pulled through a buffer as from the
// file's bytes in memory, wherever the buffer's end falls and wherever the file is cut.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "imagefiles/gif/GifBlocks.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "platform/Files.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::GifBuilder;

// The screen's read of the header and the largest global table: the smallest buffer there is.
constexpr std::size_t kSmallestBuffer = kGifHeaderSize + 256 * 3;

std::vector<testing::Rgb> Table(std::size_t entries) {
    std::vector<testing::Rgb> table;
    for (std::size_t i = 0; i < entries; ++i) {
        table.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
    }
    return table;
}

// Every kind of block: a comment of several sub-blocks (one full), an application block, a
// graphic control block, a frame with a full local table and data in full sub-blocks, a plain
// text block, a frame whose data sub-blocks have all sorts of lengths, a last comment.
Bytes EveryBlock() {
    Bytes odd = {0x2C, 1, 0, 2, 0, 3, 0, 4, 0, 0x40, 0x08};
    for (std::size_t length : {1, 17, 255, 254, 2, 128}) {
        odd.push_back(std::uint8_t(length));
        for (std::size_t i = 0; i < length; ++i) odd.push_back(std::uint8_t(i + length));
    }
    odd.push_back(0);
    return GifBuilder()
        .Header(40, 30, Table(4))
        .Comment({"first", std::string(255, 'c'), "!"})
        .Raw({0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01,
              0x00, 0x00, 0x00})
        .GraphicControl(2, 7, 3)
        .Image(0, 0, 40, 30, testing::RandomIndices(40 * 30, 5), Table(256))
        .Raw({0x21, 0x01, 0x0C, 0, 0, 0, 0, 8, 0, 8, 0, 1, 1, 0, 1, 0x02, 'h', 'i', 0x00})
        .Raw(odd)
        .Comment({"last"})
        .Trailer()
        .bytes();
}

std::string Describe(const GifBlock& b) {
    std::ostringstream out;
    const GifImage& i = b.image;
    const GifGraphicControl& c = b.control;
    out << int(b.kind) << " [" << b.begin << ", " << b.end << ") cut " << b.truncated << " intro "
        << int(b.introducer) << " control " << c.disposal << ' ' << c.delayCentiseconds << ' '
        << c.hasTransparency << ' ' << c.transparentIndex << " image " << i.left << ' ' << i.top
        << ' ' << i.width << ' ' << i.height << ' ' << i.interlaced << ' ' << i.hasLocalTable << ' '
        << i.localTableStart << ' ' << i.localTableBytes << ' ' << i.minCodeSize << ' '
        << i.dataStart << " comment '" << b.commentBytes << "'";
    return out.str();
}

// The screen's end and every block up to the walk's end, and what comes after that end.
std::vector<std::string> Blocks(ByteSource source) {
    std::vector<std::string> blocks;
    const auto screen = ReadGifScreen(source);
    if (!screen) return {"no screen"};
    blocks.push_back("blocks from " + std::to_string(screen->blocksStart));
    GifBlockWalker walker(source);
    for (int n = 0; n < 100; ++n) {
        const GifBlock block = walker.Next();
        blocks.push_back(Describe(block));
        if (block.kind == GifBlockKind::Rejected) break;
        if (block.kind == GifBlockKind::End) {
            blocks.push_back(Describe(walker.Next()));
            break;
        }
    }
    return blocks;
}

class GifBlockStream : public ::testing::Test {
  protected:
    void Put(const Bytes& bytes) {
        WriteHostFile(places.root() / "s.gif", std::string(bytes.begin(), bytes.end()));
    }
    std::vector<std::string> FromFile(std::size_t bufferSize) {
        File file = File::OpenForReading(u"\\s.gif");
        EXPECT_TRUE(file.IsOpen());
        std::vector<std::uint8_t> buffer(bufferSize);
        return Blocks(ByteSource(file, buffer));
    }
    TestPlaces places;
};

// Buffers of every size from the smallest to 300 bytes more put the ends of what the buffer holds
// on every kind of byte: inside colour tables and comments, on sub-blocks' length bytes and data.
TEST_F(GifBlockStream, TheBufferEndingAnywhereGivesTheBlocksInMemory) {
    const Bytes gif = EveryBlock();
    const std::vector<std::string> inMemory = Blocks(ByteSource(gif));
    ASSERT_GT(inMemory.size(), 9u);
    ASSERT_EQ(inMemory[inMemory.size() - 2].substr(0, 2), "5 ") << "ends at the trailer";
    Put(gif);
    for (std::size_t size = kSmallestBuffer; size <= kSmallestBuffer + 300; ++size) {
        ASSERT_EQ(FromFile(size), inMemory) << "buffer of " << size;
    }
}

// Cut anywhere (inside a frame's data, a length byte, a colour table, a comment), the file gives
// the cut block and the end as its bytes in memory do.
TEST_F(GifBlockStream, AFileCutAnywhereGivesTheBlocksInMemory) {
    const Bytes gif = EveryBlock();
    for (std::size_t size = 0; size <= gif.size(); ++size) {
        const Bytes cut(gif.begin(), gif.begin() + size);
        const std::vector<std::string> inMemory = Blocks(ByteSource(cut));
        Put(cut);
        for (std::size_t buffer : {kSmallestBuffer, std::size_t{1024}}) {
            ASSERT_EQ(FromFile(buffer), inMemory) << "cut to " << size << ", buffer " << buffer;
        }
    }
}

}  // namespace
}  // namespace dorimo
