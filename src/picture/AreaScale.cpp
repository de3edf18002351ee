// A picture shrunk to any smaller size by area averaging: each destination pixel is the mean of
// the source area it covers, source pixels cut by its edges counting by the part inside. In
// units of 1 / (destination size) of a source pixel every overlap is a whole number, so the
// weights and the sums are exact integers and only the final division rounds.

#include <algorithm>
#include <vector>

#include "picture/Raster.h"
#include "picture/RowWalk.h"

namespace dorimo {
namespace {

// How one destination pixel along an axis covers the source: from source pixel `first`, the
// weights of the pixels it overlaps (their sum is the source length).
struct Span {
    std::int64_t first = 0;
    std::vector<std::uint32_t> weights;
};

// Destination pixel i of `to` covers [i × from, (i + 1) × from) and source pixel k covers
// [k × to, (k + 1) × to), both in units of 1 / `to` source pixels.
std::vector<Span> Spans(std::int64_t from, std::int64_t to) {
    std::vector<Span> spans(static_cast<std::size_t>(to));
    for (std::int64_t i = 0; i < to; ++i) {
        const std::int64_t start = i * from, end = (i + 1) * from;
        Span& span = spans[static_cast<std::size_t>(i)];
        span.first = start / to;
        for (std::int64_t k = span.first; k * to < end; ++k) {
            const std::int64_t overlap = std::min(end, (k + 1) * to) - std::max(start, k * to);
            span.weights.push_back(static_cast<std::uint32_t>(overlap));
        }
    }
    return spans;
}

// (sum + total / 2) / total for sums up to 255 × total: through a 128-bit product with 2^64 /
// total rounded up, exact while its error of less than `total` times the largest sum stays below
// 2^64, that is for totals below 2^28; by plain division above.
class RoundedQuotient {
  public:
    explicit RoundedQuotient(std::uint64_t total)
        : total_(total), half_(total / 2), multiplier_((~std::uint64_t{0}) / total + 1) {}
    std::uint8_t operator()(std::uint64_t sum) const {
        if (total_ >= kExactBelow) return static_cast<std::uint8_t>((sum + half_) / total_);
        return static_cast<std::uint8_t>(((sum + half_) * multiplier_) >> 64);
    }

  private:
    static constexpr std::uint64_t kExactBelow = std::uint64_t{1} << 28;
    std::uint64_t total_;
    std::uint64_t half_;
    unsigned __int128 multiplier_;
};

}  // namespace

void BlitAreaAverage(const PixelBuffer& dest, const Rect& to, const PixelBuffer& source) {
    if (!rowwalk::Usable(dest) || !rowwalk::Usable(source) || to.w <= 0 || to.h <= 0 ||
        to.w > source.width || to.h > source.height || source.height > kMaxAveragedHeight ||
        rowwalk::FirstWholeRow(source) != 0) {
        return;
    }
    const rowwalk::Run columns = rowwalk::Inside(to.x, to.w, dest.width);
    const rowwalk::Run rows = rowwalk::RowsInside(dest, to.y, to.h);
    if (columns.empty() || rows.empty()) return;
    const std::vector<Span> across = Spans(source.width, to.w);
    const std::vector<Span> down = Spans(source.height, to.h);
    const RoundedQuotient divide(std::uint64_t(source.width) * std::uint64_t(source.height));
    // One destination row's source rows summed by their weights: at most 255 × height each, which
    // 32 bits hold for every height up to kMaxAveragedHeight.
    std::vector<std::uint32_t> rowSums(static_cast<std::size_t>(3 * source.width));
    for (std::int64_t j = rows.first; j < rows.last; ++j) {
        const Span& vertical = down[static_cast<std::size_t>(j)];
        std::fill(rowSums.begin(), rowSums.end(), 0u);
        for (std::size_t l = 0; l < vertical.weights.size(); ++l) {
            const std::uint8_t* row =
                source.bits + rowwalk::Offset(source, 0, vertical.first + std::int64_t(l));
            const std::uint32_t weight = vertical.weights[l];
            for (std::size_t b = 0; b < rowSums.size(); ++b) rowSums[b] += weight * row[b];
        }
        std::uint8_t* out = dest.bits + rowwalk::Offset(dest, to.x + columns.first, to.y + j);
        for (std::int64_t i = columns.first; i < columns.last; ++i, out += 3) {
            const Span& horizontal = across[static_cast<std::size_t>(i)];
            std::uint64_t sum[3] = {0, 0, 0};
            const std::uint32_t* pixel = rowSums.data() + 3 * horizontal.first;
            for (const std::uint32_t weight : horizontal.weights) {
                for (int c = 0; c < 3; ++c) sum[c] += std::uint64_t{weight} * pixel[c];
                pixel += 3;
            }
            for (int c = 0; c < 3; ++c) out[c] = divide(sum[c]);
        }
    }
}

}  // namespace dorimo
