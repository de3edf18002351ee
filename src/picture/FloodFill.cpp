#include "picture/FloodFill.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

namespace dorimo {
namespace {

// Similarity to the seed's colour: per-channel distance tables summed against the threshold, or
// plain equality at the lowest tolerances (an equal colour is similar even at tolerance 0).
class Likeness {
  public:
    Likeness(const std::uint8_t* seed, int tolerance)
        : seedBlue_(seed[0]), seedGreen_(seed[1]), seedRed_(seed[2]) {
        // Eight seed pixels in a row, as three 64-bit words, to compare eight pixels at once.
        std::uint8_t eight[24];
        for (int i = 0; i < 24; ++i) eight[i] = seed[i % 3];
        std::memcpy(seedWords_, eight, sizeof eight);
        for (int v = 0; v < 256; ++v) {
            blue_[v] = static_cast<std::uint16_t>(std::abs(v - seed[0]));
            green_[v] = static_cast<std::uint16_t>(std::abs(v - seed[1]));
            red_[v] = static_cast<std::uint16_t>(std::abs(v - seed[2]));
        }
        threshold_ = tolerance > 1 ? tolerance : 1;
    }

    bool Similar(const std::uint8_t* p) const {
        if (threshold_ == 1)
            return ((p[0] ^ seedBlue_) | (p[1] ^ seedGreen_) | (p[2] ^ seedRed_)) == 0;
        return blue_[p[0]] + green_[p[1]] + red_[p[2]] < threshold_;
    }
    // The first x in [x, to) of the row whose pixel is not similar, or `to`.
    int SimilarUpTo(const std::uint8_t* row, int x, int to) const {
        if (threshold_ == 1) {
            while (x + 8 <= to && EqualEight(row + x * 3)) x += 8;
            while (x < to && Equal(row + x * 3)) ++x;
        } else {
            while (x < to && Similar(row + x * 3)) ++x;
        }
        return x;
    }
    // The smallest s in [to, x] with every pixel of [s, x) similar.
    int SimilarDownTo(const std::uint8_t* row, int x, int to) const {
        if (threshold_ == 1) {
            while (x - 8 >= to && EqualEight(row + (x - 8) * 3)) x -= 8;
            while (x > to && Equal(row + (x - 1) * 3)) --x;
        } else {
            while (x > to && Similar(row + (x - 1) * 3)) --x;
        }
        return x;
    }

  private:
    bool Equal(const std::uint8_t* p) const {
        return ((p[0] ^ seedBlue_) | (p[1] ^ seedGreen_) | (p[2] ^ seedRed_)) == 0;
    }
    bool EqualEight(const std::uint8_t* p) const {
        std::uint64_t words[3];
        std::memcpy(words, p, sizeof words);
        return ((words[0] ^ seedWords_[0]) | (words[1] ^ seedWords_[1]) |
                (words[2] ^ seedWords_[2])) == 0;
    }

    std::uint8_t seedBlue_, seedGreen_, seedRed_;
    std::uint64_t seedWords_[3] = {};
    std::uint16_t blue_[256], green_[256], red_[256];
    int threshold_ = 1;
};

const std::uint8_t* RowOf(const PixelBuffer& picture, int y) {
    return picture.bits + static_cast<std::int64_t>(picture.height - 1 - y) * picture.stride();
}

// The region as the pixels similar to the seed and not yet in a one-byte-per-pixel mask; a run
// taken is marked and reported as a span. The picture is only read.
class MaskedRegion {
  public:
    MaskedRegion(const PixelBuffer& picture, const Likeness& likeness, std::uint8_t* mask,
                 std::vector<FillSpan>& spans)
        : picture_(picture), likeness_(likeness), mask_(mask), spans_(spans) {}

    void SelectRow(int y) {
        y_ = y;
        row_ = RowOf(picture_, y);
        marks_ = mask_ + static_cast<std::size_t>(y) * picture_.width;
    }

    bool Inside(int x) const { return !marks_[x] && likeness_.Similar(row_ + x * 3); }
    // The end of the run of inside pixels that starts at x (x itself when it is outside).
    // The mask is searched a chunk ahead so that marked pixels are never compared.
    int RunEnd(int x, int limit) const {
        while (x < limit) {
            const int chunkEnd = std::min(x + kChunk, limit);
            const void* marked = std::memchr(marks_ + x, 1, static_cast<std::size_t>(chunkEnd - x));
            const int stop = marked ? IndexOf(marked) : chunkEnd;
            const int end = likeness_.SimilarUpTo(row_, x, stop);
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
            const int start = likeness_.SimilarDownTo(row_, x, stop);
            if (start > stop || marked) return start;
            x = chunkStart;
        }
        return x;
    }
    void Take(int from, int to) {
        std::memset(marks_ + from, 1, static_cast<std::size_t>(to - from));
        spans_.push_back({y_, from, to});
    }

  private:
    static constexpr int kChunk = 64;
    int IndexOf(const void* mark) const {
        return static_cast<int>(static_cast<const std::uint8_t*>(mark) - marks_);
    }

    const PixelBuffer& picture_;
    const Likeness& likeness_;
    std::uint8_t* mask_;
    std::vector<FillSpan>& spans_;
    int y_ = 0;
    const std::uint8_t* row_ = nullptr;
    std::uint8_t* marks_ = nullptr;
};

// The region as the pixels similar to the seed, painted as they are taken: a colour that is not
// similar to the seed's marks them as taken, so no mask is needed.
class PaintedRegion {
  public:
    PaintedRegion(const PixelBuffer& picture, const Likeness& likeness, COLORREF colour)
        : picture_(picture), likeness_(likeness) {
        for (int i = 0; i < 24; i += 3) {
            pattern_[i] = BlueOf(colour);
            pattern_[i + 1] = GreenOf(colour);
            pattern_[i + 2] = RedOf(colour);
        }
    }

    void SelectRow(int y) { row_ = const_cast<std::uint8_t*>(RowOf(picture_, y)); }
    bool Inside(int x) const { return likeness_.Similar(row_ + x * 3); }
    int RunEnd(int x, int limit) const { return likeness_.SimilarUpTo(row_, x, limit); }
    int RunStart(int x) const { return likeness_.SimilarDownTo(row_, x, 0); }
    void Take(int from, int to) {
        std::uint8_t* p = row_ + from * 3;
        std::uint8_t* const end = row_ + to * 3;
        for (; end - p >= 24; p += 24) std::memcpy(p, pattern_, 24);
        for (int i = 0; p < end; ++p, ++i) *p = pattern_[i];
    }

  private:
    const PixelBuffer& picture_;
    const Likeness& likeness_;
    std::uint8_t* row_ = nullptr;
    std::uint8_t pattern_[24];
};

// A run of row y − dy, x0 to x1 inclusive, already in the region; row y is to be explored.
struct Segment {
    std::int32_t y;
    std::int32_t x0;
    std::int32_t x1;
    std::int32_t dy;
};

// Explores row s.y below (dy = 1) or above (dy = −1) a run of the parent row, x0 to x1: takes
// the runs found there and pushes what is left to explore next to them. A row that holds one run
// exactly as wide as the parent's (a passage) pushes nothing and returns true: the caller goes
// straight on to the next row.
template <class Region, class Push>
bool ExploreRow(Region& region, const Segment& s, int width, Push push) {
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
        if (x > s.x1) return false;
    }
    for (;;) {
        x = region.RunEnd(x, width);
        region.Take(left, x);
        if (left == s.x0 && x == s.x1 + 1) return true;
        push(y + s.dy, left, x - 1, s.dy);
        if (x > s.x1 + 1) push(y + s.dy, s.x1 + 1, x - 1, -s.dy);
        for (++x; x <= s.x1 && !region.Inside(x); ++x) {
        }
        if (x > s.x1) return false;
        left = x;
    }
}

// The span fill of the Graphics Gems seed fill: each segment explores the row next to a filled
// run, follows new runs onwards in the same direction and turns back only where a run overhangs
// its parent, so each pixel is tested about once.
template <class Region>
void WalkRegion(Region& region, int seedX, int seedY, int width, int height) {
    std::vector<Segment> pending;
    pending.reserve(256);
    const auto inPicture = [height](int y) {
        return static_cast<unsigned>(y) < static_cast<unsigned>(height);
    };
    const auto push = [&](int y, int x0, int x1, int dy) {
        if (inPicture(y + dy)) pending.push_back({y + dy, x0, x1, dy});
    };
    push(seedY, seedX, seedX, 1);
    pending.push_back({seedY, seedX, seedX, -1});
    while (!pending.empty()) {
        Segment s = pending.back();
        pending.pop_back();
        while (ExploreRow(region, s, width, push) && inPicture(s.y + s.dy)) s.y += s.dy;
    }
}

bool SeedInside(const PixelBuffer& picture, int seedX, int seedY) {
    return picture.bits != nullptr && seedX >= 0 && seedY >= 0 && seedX < picture.width &&
           seedY < picture.height &&
           std::int64_t{picture.stride()} * picture.height <= picture.byteSize;
}

}  // namespace

FillOutcome FloodFillSpans(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                           std::vector<FillSpan>& spans) {
    spans.clear();
    if (!SeedInside(picture, seedX, seedY)) return FillOutcome::SeedOutside;
    const std::size_t area =
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
    std::unique_ptr<std::uint8_t[]> mask(new (std::nothrow) std::uint8_t[area]());
    if (!mask) return FillOutcome::OutOfMemory;
    try {
        const Likeness likeness(RowOf(picture, seedY) + seedX * 3, tolerance);
        MaskedRegion region(picture, likeness, mask.get(), spans);
        WalkRegion(region, seedX, seedY, picture.width, picture.height);
    } catch (const std::bad_alloc&) {
        spans.clear();
        return FillOutcome::OutOfMemory;
    }
    return FillOutcome::Filled;
}

FillOutcome FloodFill(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                      COLORREF colour) {
    if (!SeedInside(picture, seedX, seedY)) return FillOutcome::SeedOutside;
    const Likeness likeness(RowOf(picture, seedY) + seedX * 3, tolerance);
    const std::uint8_t paint[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    if (likeness.Similar(paint)) {
        // Painted pixels would still look like the region: find it first, then paint it.
        std::vector<FillSpan> spans;
        const FillOutcome outcome = FloodFillSpans(picture, seedX, seedY, tolerance, spans);
        PaintedRegion painter(picture, likeness, colour);
        for (const FillSpan& s : spans) {
            painter.SelectRow(s.y);
            painter.Take(s.x0, s.x1);
        }
        return outcome;
    }
    try {
        PaintedRegion region(picture, likeness, colour);
        WalkRegion(region, seedX, seedY, picture.width, picture.height);
    } catch (const std::bad_alloc&) {
        return FillOutcome::OutOfMemory;
    }
    return FillOutcome::Filled;
}

}  // namespace dorimo
