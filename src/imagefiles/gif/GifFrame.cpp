#include "imagefiles/gif/GifFrame.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "imagefiles/gif/GifLzwDecoder.h"

namespace dorimo {

namespace {

// The most indices one frame may decode into memory; a frame announcing more is drawn as far
// as this goes. Pictures themselves are capped lower than this by the reader.
constexpr std::size_t kMaxFrameIndices = std::size_t{1} << 26;

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::size_t count) {
    return std::unique_ptr<std::uint8_t[]>(new (std::nothrow) std::uint8_t[count]);
}

// Room for a frame's compressed data and its indices. Each thread keeps its room from frame to
// frame: memory fresh from the system for every frame cost more than decoding a small picture,
// and an animation needs the same room again for each of its frames. Room above the cap is
// only borrowed, in `borrowed`, so that one huge picture does not stay in memory.
std::uint8_t* FrameRoom(std::size_t count, std::unique_ptr<std::uint8_t[]>& borrowed) {
    constexpr std::size_t kMaxKeptRoom = std::size_t{1} << 20;
    if (count > kMaxKeptRoom) {
        borrowed = AllocateBytes(count);
        return borrowed.get();
    }
    thread_local std::unique_ptr<std::uint8_t[]> kept;
    thread_local std::size_t keptSize = 0;
    if (keptSize < count) {
        kept = AllocateBytes(count);
        keptSize = kept ? count : 0;
    }
    return kept.get();
}

// The frame row that the n-th row of an interlaced stream belongs to: rows 0, 8, 16, … first,
// then 4, 12, …, then 2, 6, …, then the odd rows.
class InterlacedRows {
  public:
    explicit InterlacedRows(int height) : height_(height) {}
    int Next() {
        const int row = row_;
        row_ += kStep[pass_];
        while (row_ >= height_ && pass_ < 3) {
            ++pass_;
            row_ = kStart[pass_];
        }
        return row;
    }

  private:
    static constexpr int kStart[4] = {0, 4, 2, 1};
    static constexpr int kStep[4] = {8, 8, 4, 2};
    int height_;
    int pass_ = 0;
    int row_ = 0;
};

struct PackedColours {
    std::uint32_t bgr[256];  // blue, green, red in the three low bytes, in memory order
};

PackedColours PackColours(const GifColourTable& table) {
    PackedColours packed;
    for (int i = 0; i < 256; ++i) {
        const std::uint8_t* rgb = &table.rgb[std::size_t(i) * 3];
        packed.bgr[i] =
            std::uint32_t{rgb[2]} | std::uint32_t{rgb[1]} << 8 | std::uint32_t{rgb[0]} << 16;
    }
    return packed;
}

// One run of indices into one row of the surface. Every pixel but the last is stored as a whole
// word whose fourth byte the next pixel overwrites; the last is stored as three bytes.
void PaintOpaqueRun(std::uint8_t* to, const std::uint8_t* indices, int count,
                    const PackedColours& colours) {
    for (int i = 0; i + 1 < count; ++i, to += 3) std::memcpy(to, &colours.bgr[indices[i]], 4);
    const std::uint32_t last = colours.bgr[indices[count - 1]];
    to[0] = static_cast<std::uint8_t>(last);
    to[1] = static_cast<std::uint8_t>(last >> 8);
    to[2] = static_cast<std::uint8_t>(last >> 16);
}

void PaintRunWithTransparency(std::uint8_t* to, const std::uint8_t* indices, int count,
                              const PackedColours& colours, int transparentIndex) {
    for (int i = 0; i < count; ++i, to += 3) {
        if (indices[i] == transparentIndex) continue;
        const std::uint32_t colour = colours.bgr[indices[i]];
        to[0] = static_cast<std::uint8_t>(colour);
        to[1] = static_cast<std::uint8_t>(colour >> 8);
        to[2] = static_cast<std::uint8_t>(colour >> 16);
    }
}

// Rows of the frame that can reach the picture, in the order the stream delivers them.
std::size_t RowsToDecode(const Picture& picture, const GifImage& image) {
    if (image.width == 0 || image.left >= picture.width) return 0;
    // Interlaced rows arrive out of order, so the stream has to be decoded to its end.
    const int visible =
        image.interlaced ? image.height : std::clamp(picture.height - image.top, 0, image.height);
    return std::min<std::size_t>(visible, kMaxFrameIndices / std::size_t(image.width));
}

void PaintIndices(Picture& picture, const GifImage& image, const std::uint8_t* indices,
                  std::size_t decoded, const GifColourTable& table, int transparentIndex) {
    const PackedColours colours = PackColours(table);
    const PixelBuffer surface = picture.Surface();
    const int columns = std::min(image.width, picture.width - image.left);
    InterlacedRows interlaced(image.height);
    for (std::size_t done = 0, streamRow = 0; done < decoded; done += image.width, ++streamRow) {
        const int frameRow = image.interlaced ? interlaced.Next() : static_cast<int>(streamRow);
        const int y = image.top + frameRow;
        const int count = static_cast<int>(std::min<std::size_t>(columns, decoded - done));
        if (y >= picture.height) continue;
        std::uint8_t* to = surface.bits + surface.OffsetOf(image.left, y);
        if (transparentIndex == kNoTransparentIndex) {
            PaintOpaqueRun(to, indices + done, count, colours);
        } else {
            PaintRunWithTransparency(to, indices + done, count, colours, transparentIndex);
        }
    }
}

}  // namespace

GifColourTable FrameColourTable(const GifImage& image, const GifColourTable& globalTable) {
    return image.hasLocalTable ? MakeColourTable(image.localTable) : globalTable;
}

void TakeOverPalette(Picture& picture, const GifColourTable& table) {
    for (int i = 0; i < table.count; ++i) {
        picture.palette[i] = {table.rgb[i * 3], table.rgb[i * 3 + 1], table.rgb[i * 3 + 2]};
    }
    picture.paletteCount = table.count;
}

bool DrawGifFrame(Picture& picture, ByteSpan file, const GifImage& image,
                  const GifColourTable& table, int transparentIndex) {
    const std::size_t wanted = RowsToDecode(picture, image) * image.width;
    if (wanted == 0 || !picture.HasSurface()) return true;
    std::size_t payload = 0;
    SkipSubBlocks(file, image.dataStart, &payload);
    std::unique_ptr<std::uint8_t[]> borrowed;
    std::uint8_t* const data = FrameRoom(payload + wanted + 2 * kGifLzwPadding, borrowed);
    if (!data) return false;
    const std::size_t gathered = GatherSubBlocks(file, image.dataStart, data, payload);
    std::memset(data + gathered, 0, kGifLzwPadding);

    std::uint8_t* const indices = data + payload + kGifLzwPadding;
    const std::size_t decoded = DecodeGifLzw(data, gathered, image.minCodeSize, indices, wanted);
    PaintIndices(picture, image, indices, decoded, table, transparentIndex);
    return true;
}

bool ShowGifFrame(Picture& picture, ByteSpan file, const GifScreen& screen, const GifBlock& block,
                  int transparentIndex) {
    const GifColourTable table = FrameColourTable(block.image, screen.globalTable);
    TakeOverPalette(picture, table);
    if (!DrawGifFrame(picture, file, block.image, table, transparentIndex)) return false;
    picture.nextFramePos = static_cast<std::int32_t>(block.end);
    return true;
}

}  // namespace dorimo
