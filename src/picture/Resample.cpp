#include "picture/Resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "picture/Raster.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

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

// Halving both ways, the commonest resize, pixel means of 2 × 2 blocks: sixteen source pixels
// of each of two rows at a time. Each row's bytes are shuffled so that the two bytes of a
// channel that a target byte takes lie side by side, summed pairwise into 16-bit lanes, the two
// rows' sums added and rounded: the same means as BlitReduced's, without its row of sums.
void HalveRowsPlain(const std::uint8_t* a, const std::uint8_t* b, std::uint8_t* out, int from,
                    int to) {
    for (int i = from * 3; i < to * 3; ++i) {
        const int p = (i / 3) * 6 + i % 3;
        out[i] = static_cast<std::uint8_t>((a[p] + a[p + 3] + b[p] + b[p + 3] + 2) >> 2);
    }
}

#if defined(__x86_64__)
struct HalvingMasks {
    __m128i pick[3][3];  // [target register][source register]
};
HalvingMasks MakeHalvingMasks() {
    HalvingMasks masks;
    for (int k = 0; k < 3; ++k) {
        for (int j = 0; j < 3; ++j) {
            alignas(16) std::int8_t mask[16];
            for (int i = 0; i < 16; ++i) {
                const int t = 8 * k + i / 2;  // the target byte the pair makes
                const int p = (t / 3) * 6 + t % 3 + (i % 2) * 3;
                mask[i] = p >= 16 * j && p < 16 * (j + 1) ? static_cast<std::int8_t>(p - 16 * j)
                                                          : static_cast<std::int8_t>(-1);
            }
            masks.pick[k][j] = _mm_load_si128(reinterpret_cast<const __m128i*>(mask));
        }
    }
    return masks;
}

// The 16-bit sums of the byte pairs that `pick` gathers from the 48 bytes at `row`.
__attribute__((target("ssse3"))) __m128i PairSums(const std::uint8_t* row, const __m128i* pick) {
    __m128i picked = _mm_setzero_si128();
    for (int j = 0; j < 3; ++j) {
        const __m128i in = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 16 * j));
        picked = _mm_or_si128(picked, _mm_shuffle_epi8(in, pick[j]));
    }
    return _mm_maddubs_epi16(picked, _mm_set1_epi8(1));
}

__attribute__((target("ssse3"))) void HalveBothWays(const PixelBuffer& source,
                                                    const PixelBuffer& target) {
    static const HalvingMasks masks = MakeHalvingMasks();
    const __m128i two = _mm_set1_epi16(2);
    const int blocks = target.width / 8;  // eight target pixels from sixteen source ones
    for (int y = 0; y < target.height; ++y) {
        const std::uint8_t* a = RowOf(source, 2 * y);
        const std::uint8_t* b = RowOf(source, 2 * y + 1);
        std::uint8_t* out = const_cast<std::uint8_t*>(RowOf(target, y));
        for (int block = 0; block < blocks; ++block) {
            const std::uint8_t* ra = a + block * 48;
            const std::uint8_t* rb = b + block * 48;
            __m128i means[3];
            for (int k = 0; k < 3; ++k) {
                const __m128i sum =
                    _mm_add_epi16(PairSums(ra, masks.pick[k]), PairSums(rb, masks.pick[k]));
                means[k] = _mm_srli_epi16(_mm_add_epi16(sum, two), 2);
            }
            std::uint8_t* to = out + block * 24;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(means[0], means[1]));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to + 16),
                             _mm_packus_epi16(means[2], means[2]));
        }
        HalveRowsPlain(a, b, out, blocks * 8, target.width);
    }
}
#endif

}  // namespace

void Resample(const PixelBuffer& source, const PixelBuffer& target) {
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) {
        return;
    }
    // Shrunk by the same whole factor both ways, each pixel is the mean of a square block, as
    // the canvas shows a picture below 1:1.
    const int factor = source.width / target.width;
#if defined(__x86_64__)
    if (source.width == 2 * target.width && source.height == 2 * target.height &&
        __builtin_cpu_supports("ssse3")) {
        return HalveBothWays(source, target);
    }
#endif
    if (factor >= 2 && factor <= kMaxReduction && source.width % target.width == 0 &&
        source.height == std::int64_t{target.height} * factor) {
        BlitReduced(target, 0, 0, target.width, target.height, source, 0, 0, factor);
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
