#include "imagefiles/gif/GifIndexMap.h"

#include <algorithm>
#include <array>

namespace dorimo {

namespace {

constexpr int kUnmatchedIndex = 255;

// Exact colour to first palette index, as a small open-addressed hash of the 255 searchable
// entries, so each pixel costs one probe or two instead of a walk along the palette.
class PaletteIndexer {
  public:
    explicit PaletteIndexer(const Picture& picture) {
        keys_.fill(kEmpty);
        const int searchable = std::min(picture.paletteCount, kUnmatchedIndex);
        for (int i = 0; i < searchable; ++i) {
            const PaletteEntry& e = picture.palette[i];
            const std::uint32_t key = Key(e.blue, e.green, e.red);
            std::size_t slot = Slot(key);
            while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) & kMask;
            if (keys_[slot] == kEmpty) {  // an earlier entry with the same colour wins
                keys_[slot] = key;
                indices_[slot] = static_cast<std::uint8_t>(i);
            }
        }
    }

    std::uint8_t IndexOf(std::uint32_t key) const {
        const std::size_t first = Slot(key);
        if (keys_[first] == key) return indices_[first];  // the usual case: no collision
        for (std::size_t slot = first;; slot = (slot + 1) & kMask) {
            if (keys_[slot] == key) return indices_[slot];
            if (keys_[slot] == kEmpty) return kUnmatchedIndex;
        }
    }

    static std::uint32_t Key(std::uint8_t blue, std::uint8_t green, std::uint8_t red) {
        return std::uint32_t{blue} | std::uint32_t{green} << 8 | std::uint32_t{red} << 16;
    }

  private:
    // At most 255 keys in 4096 slots: a colour nearly always sits in its first slot.
    static constexpr std::size_t kSlots = 4096;
    static constexpr std::size_t kMask = kSlots - 1;
    static constexpr std::uint32_t kEmpty = 0xFF000000;  // no 24-bit colour has this value
    static std::size_t Slot(std::uint32_t key) { return (key * 2654435761u) >> 20; }

    std::array<std::uint32_t, kSlots> keys_;
    std::array<std::uint8_t, kSlots> indices_{};
};

}  // namespace

std::vector<std::uint8_t> BuildGifIndexMap(const Picture& picture) {
    const PaletteIndexer indexer(picture);
    const PixelBuffer surface = picture.Surface();
    std::vector<std::uint8_t> map(std::size_t(picture.width()) * std::size_t(picture.height()));
    for (int y = 0; y < picture.height(); ++y) {
        const std::uint8_t* pixel = surface.bits + surface.OffsetOf(0, y);
        std::uint8_t* to = &map[std::size_t(y) * std::size_t(picture.width())];
        for (int x = 0; x < picture.width(); ++x, pixel += 3) {
            to[x] = indexer.IndexOf(PaletteIndexer::Key(pixel[0], pixel[1], pixel[2]));
        }
    }
    return map;
}

}  // namespace dorimo
