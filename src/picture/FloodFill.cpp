#include "picture/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace dorimo {
namespace {

// The region test for one fill: similar to the seed (per-channel distance tables summed against
// the threshold, or plain equality at the lowest tolerances) and not yet in the mask.
class Region {
  public:
    Region(const PixelBuffer& picture, std::uint8_t* mask, int seedX, int seedY, int tolerance)
        : picture_(picture), stride_(picture.stride()), mask_(mask) {
        const std::uint8_t* seed = Row(seedY) + seedX * 3;
        seedBlue_ = seed[0];
        seedGreen_ = seed[1];
        seedRed_ = seed[2];
        // Eight seed pixels in a row, as three 64-bit words, to compare eight pixels at once.
        std::uint8_t eight[24];
        for (int i = 0; i < 24; ++i) eight[i] = seed[i % 3];
        std::memcpy(seedWords_, eight, sizeof eight);
        for (int v = 0; v < 256; ++v) {
            blue_[v] = static_cast<std::uint16_t>(std::abs(v - seed[0]));
            green_[v] = static_cast<std::uint16_t>(std::abs(v - seed[1]));
            red_[v] = static_cast<std::uint16_t>(std::abs(v - seed[2]));
        }
        // An equal colour is similar even at tolerance 0: a difference of 0 is below 1.
        threshold_ = tolerance > 1 ? tolerance : 1;
    }

    void SelectRow(int y) {
        row_ = Row(y);
        marks_ = mask_ + static_cast<std::size_t>(y) * picture_.width;
    }
    bool Inside(int x) const { return !marks_[x] && Similar(x); }
    // The end of the run of inside pixels that starts at x (x itself when it is outside).
    // The mask is searched a chunk ahead so that marked pixels are never compared.
    int RunEnd(int x, int limit) const {
        while (x < limit) {
            const int chunkEnd = std::min(x + kChunk, limit);
            const void* marked = std::memchr(marks_ + x, 1, static_cast<std::size_t>(chunkEnd - x));
            const int stop = marked ? IndexOf(marked) : chunkEnd;
            const int end = SimilarUpTo(x, stop);
            if (end < stop || marked) return end;
            x = chunkEnd;
        }
        return x;
    }
    // The start of the run of inside pixels that ends just before x.
    int RunStart(int x) const {
        while (x > 0) {
            const int chunkStart = std::max(x - kChunk, 0);
            const void* marked =
                memrchr(marks_ + chunkStart, 1, static_cast<std::size_t>(x - chunkStart));
            const int stop = marked ? IndexOf(marked) + 1 : chunkStart;
            const int start = SimilarDownTo(x, stop);
            if (start > stop || marked) return start;
            x = chunkStart;
        }
        return x;
    }
    void Mark(int from, int to) {
        std::memset(marks_ + from, 1, static_cast<std::size_t>(to - from));
    }

  private:
    const std::uint8_t* Row(int y) const {
        return picture_.bits + static_cast<std::int64_t>(picture_.height - 1 - y) * stride_;
    }
    static constexpr int kChunk = 64;

    int IndexOf(const void* mark) const {
        return static_cast<int>(static_cast<const std::uint8_t*>(mark) - marks_);
    }
    // The first x in [from, to) that is not similar, or `to`.
    int SimilarUpTo(int x, int to) const {
        if (threshold_ == 1) {
            while (x + 8 <= to && EqualEight(x)) x += 8;
            while (x < to && Equal(x)) ++x;
        } else {
            while (x < to && Similar(x)) ++x;
        }
        return x;
    }
    // The smallest s in [to, from] with every pixel of [s, from) similar.
    int SimilarDownTo(int x, int to) const {
        if (threshold_ == 1) {
            while (x - 8 >= to && EqualEight(x - 8)) x -= 8;
            while (x > to && Equal(x - 1)) --x;
        } else {
            while (x > to && Similar(x - 1)) --x;
        }
        return x;
    }
    // Pixels x to x + 7 all equal to the seed.
    bool EqualEight(int x) const {
        std::uint64_t words[3];
        std::memcpy(words, row_ + x * 3, sizeof words);
        return ((words[0] ^ seedWords_[0]) | (words[1] ^ seedWords_[1]) |
                (words[2] ^ seedWords_[2])) == 0;
    }
    bool Equal(int x) const {
        const std::uint8_t* p = row_ + x * 3;
        return ((p[0] ^ seedBlue_) | (p[1] ^ seedGreen_) | (p[2] ^ seedRed_)) == 0;
    }
    bool Similar(int x) const {
        const std::uint8_t* p = row_ + x * 3;
        return blue_[p[0]] + green_[p[1]] + red_[p[2]] < threshold_;
    }

    const PixelBuffer& picture_;
    std::int64_t stride_;
    std::uint8_t* mask_;
    const std::uint8_t* row_ = nullptr;
    std::uint8_t* marks_ = nullptr;
    std::uint8_t seedBlue_ = 0, seedGreen_ = 0, seedRed_ = 0;
    std::uint64_t seedWords_[3] = {};
    std::uint16_t blue_[256], green_[256], red_[256];
    int threshold_ = 1;
};

// A run of row y − dy, x0 to x1 inclusive, already in the region; row y is to be explored.
struct Segment {
    std::int32_t y;
    std::int32_t x0;
    std::int32_t x1;
    std::int32_t dy;
};

}  // namespace

FillOutcome FloodFillSpans(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                           std::vector<FillSpan>& spans) {
    spans.clear();
    const int width = picture.width;
    const int height = picture.height;
    if (picture.bits == nullptr || seedX < 0 || seedY < 0 || seedX >= width || seedY >= height ||
        std::int64_t{picture.stride()} * height > picture.byteSize) {
        return FillOutcome::SeedOutside;
    }
    const std::size_t area = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::unique_ptr<std::uint8_t[]> mask(new (std::nothrow) std::uint8_t[area]());
    if (!mask) return FillOutcome::OutOfMemory;

    // The span fill of the Graphics Gems seed fill: each segment explores the row next to a
    // filled run, follows new runs onwards in the same direction and turns back only where a
    // run overhangs its parent, so each pixel is tested about once.
    Region region(picture, mask.get(), seedX, seedY, tolerance);
    std::vector<Segment> pending;
    auto push = [&](int y, int x0, int x1, int dy) {
        if (y + dy >= 0 && y + dy < height) pending.push_back({y + dy, x0, x1, dy});
    };
    push(seedY, seedX, seedX, 1);
    pending.push_back({seedY, seedX, seedX, -1});
    while (!pending.empty()) {
        const Segment s = pending.back();
        pending.pop_back();
        region.SelectRow(s.y);
        const int y = s.y - s.dy;  // the parent row, as the pushes expect
        int x = s.x0;
        int left = region.Inside(x) ? region.RunStart(x) : x + 1;
        if (left <= s.x0) {
            if (left < s.x0) push(y + s.dy, left, s.x0 - 1, -s.dy);
            x = s.x0 + 1;
        } else {
            // The segment's first pixel is outside: look for the next run within the parent.
            for (++x; x <= s.x1 && !region.Inside(x); ++x) {
            }
            left = x;
            if (x > s.x1) continue;
        }
        for (;;) {
            x = region.RunEnd(x, width);
            region.Mark(left, x);
            spans.push_back({s.y, left, x});
            push(y + s.dy, left, x - 1, s.dy);
            if (x > s.x1 + 1) push(y + s.dy, s.x1 + 1, x - 1, -s.dy);
            for (++x; x <= s.x1 && !region.Inside(x); ++x) {
            }
            if (x > s.x1) break;
            left = x;
        }
    }
    return FillOutcome::Filled;
}

}  // namespace dorimo
