#include "imagefiles/gif/GifFrame.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "imagefiles/gif/GifLzwDecoder.h"
#include "imagefiles/gif/GifRowPainting.h"
#include "platform/CacheSize.h"

namespace dorimo {

namespace {

// The most indices one frame may decode; a frame announcing more is drawn as far as this goes,
// which bounds the time a damaged header can cost. Pictures themselves are capped lower than this
// by the reader.
constexpr std::size_t kMaxFrameIndices = std::size_t{1} << 26;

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

// Rows of the frame that can reach the picture, in the order the stream delivers them.
std::size_t RowsToDecode(const Picture& picture, const GifImage& image) {
    if (image.width == 0 || image.left >= picture.width()) return 0;
    // Interlaced rows arrive out of order, so the stream has to be decoded to its end.
    const int visible =
        image.interlaced ? image.height : std::clamp(picture.height() - image.top, 0, image.height);
    return std::min<std::size_t>(visible, kMaxFrameIndices / std::size_t(image.width));
}

// A surface larger than the largest cache cannot stay in it: its pixels are stored past the cache.
bool PaintsPastTheCache(const Picture& picture) {
    const std::size_t cache = LargestCacheBytes();
    return cache > 0 && static_cast<std::size_t>(picture.imageSize()) > cache;
}

// Paints the indices as the decoder hands them over, each run into the rows it belongs to, so
// that the frame's indices are never held whole.
class FramePainter {
  public:
    FramePainter(Picture& picture, const GifImage& image, const GifColourTable& table,
                 int transparentIndex)
        : colours_(PackColours(table)),
          surface_(picture.Surface()),
          image_(image),
          columns_(std::min(image.width, picture.width() - image.left)),
          transparentIndex_(transparentIndex),
          interlaced_(image.height),
          streaming_(PaintsPastTheCache(picture)) {
        StartRow();
    }
    ~FramePainter() {
        if (streaming_) FinishStreamedRuns();
    }

    void Paint(std::span<const std::uint8_t> indices) {
        while (!indices.empty()) {
            const std::size_t count =
                std::min<std::size_t>(indices.size(), std::size_t(image_.width - column_));
            PaintPiece(indices.data(), static_cast<int>(count));
            indices = indices.subspan(count);
            column_ += static_cast<int>(count);
            if (column_ == image_.width) {
                column_ = 0;
                ++streamRow_;
                StartRow();
            }
        }
    }

    // The pixels the data did not reach, from where it ended to the frame's last row, black.
    void BlackenRest() {
        for (; streamRow_ < image_.height; ++streamRow_, StartRow()) {
            if (row_ != nullptr && column_ < columns_) {
                std::memset(row_ + std::size_t(column_) * 3, 0,
                            std::size_t(columns_ - column_) * 3);
            }
            column_ = 0;
        }
    }

  private:
    void StartRow() {
        const int frameRow = image_.interlaced ? interlaced_.Next() : streamRow_;
        const int y = image_.top + frameRow;
        row_ = y < surface_.height ? surface_.bits + surface_.OffsetOf(image_.left, y) : nullptr;
    }

    void PaintPiece(const std::uint8_t* indices, int count) {
        const int visible = std::min(count, columns_ - column_);
        if (row_ == nullptr || visible <= 0) return;
        std::uint8_t* to = row_ + std::size_t(column_) * 3;
        if (transparentIndex_ == kNoTransparentIndex) {
            if (streaming_)
                StreamOpaqueRun(to, indices, visible, colours_);
            else
                PaintOpaqueRun(to, indices, visible, colours_);
        } else {
            PaintRunWithTransparency(to, indices, visible, colours_, transparentIndex_);
        }
    }

    const PackedColours colours_;
    const PixelBuffer surface_;
    const GifImage& image_;
    const int columns_;  // columns of the frame inside the picture
    const int transparentIndex_;
    InterlacedRows interlaced_;
    int streamRow_ = 0;
    int column_ = 0;
    std::uint8_t* row_ = nullptr;  // the current row's first pixel; null outside the picture
    const bool streaming_;
};

}  // namespace

GifColourTable FrameColourTable(ByteSpan file, const GifImage& image,
                                const GifColourTable& globalTable) {
    if (!image.hasLocalTable) return globalTable;
    return MakeColourTable(file.subspan(image.localTableStart, image.localTableBytes));
}

void TakeOverPalette(Picture& picture, const GifColourTable& table) {
    for (int i = 0; i < table.count; ++i) {
        picture.palette[i] = {table.rgb[i * 3], table.rgb[i * 3 + 1], table.rgb[i * 3 + 2]};
    }
    picture.paletteCount = table.count;
}

bool DrawGifFrame(Picture& picture, ByteSpan file, const GifImage& image,
                  const GifColourTable& table, int transparentIndex, GifFrameRest rest) {
    const std::size_t wanted = RowsToDecode(picture, image) * image.width;
    if (wanted == 0 || !picture.HasSurface()) return true;
    GifLzwDecoder decoder(file, image.dataStart, image.minCodeSize, wanted);
    FramePainter painter(picture, image, table, transparentIndex);
    for (auto run = decoder.Next(); !run.empty(); run = decoder.Next()) painter.Paint(run);
    if (rest == GifFrameRest::Black) painter.BlackenRest();
    return !decoder.failed();
}

bool ShowGifFrame(Picture& picture, ByteSpan file, const GifScreen& screen, const GifBlock& block,
                  int transparentIndex, GifFrameRest rest) {
    const GifColourTable table = FrameColourTable(file, block.image, screen.globalTable);
    TakeOverPalette(picture, table);
    if (!DrawGifFrame(picture, file, block.image, table, transparentIndex, rest)) return false;
    picture.nextFramePos = static_cast<std::int32_t>(block.end);
    return true;
}

}  // namespace dorimo
