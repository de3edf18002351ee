#include "picture/Resample.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace dorimo {
namespace {

// Weights are fixed point: the weights of one target pixel add up to exactly kOne.
constexpr int kWeightBits = 14;
constexpr std::uint32_t kOne = 1u << kWeightBits;

// Which source pixels along one axis make each target pixel, and how much each counts.
class Taps {
  public:
    Taps(int sourceSize, int targetSize) : first_(targetSize), start_(targetSize + 1) {
        for (int i = 0; i < targetSize; ++i) {
            start_[i] = static_cast<int>(weights_.size());
            if (targetSize < sourceSize) {
                Covered(i, sourceSize, targetSize);
            } else if (targetSize > sourceSize) {
                Between(i, sourceSize, targetSize);
            } else {
                first_[i] = i;
                weights_.push_back(kOne);
            }
        }
        start_[targetSize] = static_cast<int>(weights_.size());
    }
    int First(int i) const { return first_[i]; }
    int Count(int i) const { return start_[i + 1] - start_[i]; }
    const std::uint32_t* Weights(int i) const { return weights_.data() + start_[i]; }

  private:
    // Shrinking: in units where a source pixel is `target` long and a target pixel `source`
    // long, target pixel i covers [i × source, (i + 1) × source).
    void Covered(int i, int source, int target) {
        const std::int64_t lo = std::int64_t{i} * source, hi = lo + source;
        const int j0 = static_cast<int>(lo / target), j1 = static_cast<int>((hi - 1) / target);
        first_[i] = j0;
        std::uint32_t sum = 0, largest = 0;
        std::size_t largestAt = weights_.size();
        for (int j = j0; j <= j1; ++j) {
            const std::int64_t overlap =
                std::min(hi, std::int64_t{j + 1} * target) - std::max(lo, std::int64_t{j} * target);
            const auto w = static_cast<std::uint32_t>((overlap * kOne + source / 2) / source);
            if (w > largest) {
                largest = w;
                largestAt = weights_.size();
            }
            weights_.push_back(w);
            sum += w;
        }
        weights_[largestAt] += kOne - sum;  // what rounding left over
    }
    // Growing: the two source pixels whose centres lie either side of the target pixel's.
    void Between(int i, int source, int target) {
        const double centre = (i + 0.5) * source / target - 0.5;
        if (centre <= 0 || centre >= source - 1) {
            first_[i] = centre <= 0 ? 0 : source - 1;
            weights_.push_back(kOne);
            return;
        }
        const int j = static_cast<int>(centre);
        const auto far = static_cast<std::uint32_t>(std::lround((centre - j) * kOne));
        first_[i] = j;
        weights_.push_back(kOne - far);
        weights_.push_back(far);
    }

    std::vector<int> first_;
    std::vector<int> start_;
    std::vector<std::uint32_t> weights_;
};

const std::uint8_t* RowOf(const PixelBuffer& buffer, int y) {
    return buffer.bits + std::int64_t{buffer.height - 1 - y} * buffer.stride();
}

// When both axes shrink by whole factors (or keep their size), every target pixel is the
// rounded mean of a block of source pixels: sums and one multiplication, no weights.
void MeanOfBlocks(const PixelBuffer& source, const PixelBuffer& target) {
    const int fx = source.width / target.width, fy = source.height / target.height;
    const std::uint64_t n = std::uint64_t(fx) * fy;
    // (sum + n / 2) × reciprocal >> 40 is the rounded mean for every sum up to 255 n while n is
    // below 2^16; blocks larger than that make so few pixels that dividing costs nothing.
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 40) + n - 1) / n;
    const bool divide = n >= (1u << 16);
    std::vector<std::uint32_t> sums(std::size_t(source.width) * 3);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int r = 0; r < fy; ++r) {
            const std::uint8_t* row = RowOf(source, y * fy + r);
            for (std::size_t k = 0; k < sums.size(); ++k) sums[k] += row[k];
        }
        std::uint8_t* out = const_cast<std::uint8_t*>(RowOf(target, y));
        for (int x = 0; x < target.width; ++x) {
            for (int c = 0; c < 3; ++c) {
                std::uint64_t sum = 0;
                const std::uint32_t* from = sums.data() + std::size_t(x) * fx * 3 + c;
                for (int k = 0; k < fx; ++k) sum += from[k * 3];
                const std::uint64_t rounded = sum + n / 2;
                out[x * 3 + c] =
                    static_cast<std::uint8_t>(divide ? rounded / n : (rounded * reciprocal) >> 40);
            }
        }
    }
}

// Any other sizes: each target row mixes its source rows into one row of 16-bit values (eight
// bits of fraction), which is then mixed along the row.
void MixedTaps(const PixelBuffer& source, const PixelBuffer& target) {
    const Taps across(source.width, target.width), down(source.height, target.height);
    const std::size_t width = std::size_t(source.width) * 3;
    std::vector<std::uint32_t> sums(width);
    std::vector<std::uint16_t> mixed(width);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        const std::uint32_t* weights = down.Weights(y);
        for (int t = 0; t < down.Count(y); ++t) {
            const std::uint8_t* row = RowOf(source, down.First(y) + t);
            const std::uint32_t w = weights[t];
            for (std::size_t k = 0; k < width; ++k) sums[k] += w * row[k];
        }
        for (std::size_t k = 0; k < width; ++k) {
            mixed[k] = static_cast<std::uint16_t>((sums[k] + (1u << 5)) >> 6);
        }
        std::uint8_t* out = const_cast<std::uint8_t*>(RowOf(target, y));
        for (int x = 0; x < target.width; ++x) {
            const std::uint32_t* w = across.Weights(x);
            const std::uint16_t* from = mixed.data() + std::size_t(across.First(x)) * 3;
            std::uint32_t b = 0, g = 0, r = 0;
            for (int t = 0; t < across.Count(x); ++t, from += 3) {
                b += w[t] * from[0];
                g += w[t] * from[1];
                r += w[t] * from[2];
            }
            constexpr int kShift = kWeightBits + 8;
            out[x * 3] = static_cast<std::uint8_t>((b + (1u << (kShift - 1))) >> kShift);
            out[x * 3 + 1] = static_cast<std::uint8_t>((g + (1u << (kShift - 1))) >> kShift);
            out[x * 3 + 2] = static_cast<std::uint8_t>((r + (1u << (kShift - 1))) >> kShift);
        }
    }
}

}  // namespace

void Resample(const PixelBuffer& source, const PixelBuffer& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) {
        return;
    }
    if (source.width % target.width == 0 && source.height % target.height == 0) {
        MeanOfBlocks(source, target);
    } else {
        MixedTaps(source, target);
    }
}

void MapToPalette(const PixelBuffer& buffer, const PictureColours& colours) {
    const int count = std::clamp(colours.paletteCount, 1, 256);
    // Colours seen before, by a hash of their bytes: a resampled picture repeats most of them.
    struct Known {
        std::uint32_t colour = 0xFFFFFFFF;  // no colour of three bytes
        std::uint8_t entry = 0;
    };
    std::vector<Known> known(4096);
    const auto nearest = [&](std::uint32_t bgr) {
        Known& slot = known[(bgr * 2654435761u) >> 20];
        if (slot.colour == bgr) return slot.entry;
        const int b = bgr & 255, g = (bgr >> 8) & 255, r = bgr >> 16;
        int best = 0, bestDistance = 1 << 30;
        for (int i = 0; i < count; ++i) {
            const PaletteEntry& e = colours.palette[i];
            const int db = e.blue - b, dg = e.green - g, dr = e.red - r;
            const int distance = db * db + dg * dg + dr * dr;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        slot = {bgr, static_cast<std::uint8_t>(best)};
        return slot.entry;
    };
    for (int y = 0; y < buffer.height; ++y) {
        std::uint8_t* p = const_cast<std::uint8_t*>(RowOf(buffer, y));
        for (int x = 0; x < buffer.width; ++x, p += 3) {
            const PaletteEntry& e = colours.palette[nearest(
                std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16)];
            p[0] = e.blue;
            p[1] = e.green;
            p[2] = e.red;
        }
    }
}

bool ResizePicture(Picture& picture, std::int32_t width, std::int32_t height,
                   StoredSurface& before) {
    if (!picture.HasSurface()) return false;
    StoredSurface resized(width, height);
    if (resized.Empty()) return false;
    Resample(picture.Surface(), resized.View());
    resized.colours = picture.Colours();
    if (picture.paletteCount > 0) MapToPalette(resized.View(), resized.colours);
    if (!picture.ExchangeSurface(resized)) return false;
    before = std::move(resized);
    return true;
}

}  // namespace dorimo
