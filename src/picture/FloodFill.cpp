#include "picture/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include "picture/SimilarBits.h"

namespace dorimo {
namespace {

const std::uint8_t* RowOf(const PixelBuffer& picture, int y) {
    return picture.bits + static_cast<std::int64_t>(picture.height - 1 - y) * picture.stride();
}

// The free bits of one word joined to a seed by free bits; seeds outside `free` are ignored.
// Most often nothing spreads sideways (a passage, a wide region seeded across), which one test
// tells. Otherwise the seeds are spread down to the start of their runs by doubling shifts, and
// the carry of adding them runs up to the runs' ends.
constexpr std::uint64_t RunsThrough(std::uint64_t free, std::uint64_t seeds) {
    std::uint64_t down = seeds & free;
    if ((free & ~down & (down << 1 | down >> 1)) == 0) return down;
    std::uint64_t passable = free;
    for (int shift = 1; shift < 64; shift *= 2) {
        down |= passable & (down >> shift);
        passable &= passable >> shift;
    }
    return (((free + down) ^ free) | down) & free;
}

constexpr std::uint64_t kFirstBit = 1;
constexpr std::uint64_t kLastBit = std::uint64_t{1} << 63;

// Words w0 to w1 of row y, to be explored from the pixels taken in the row beside it, y − dy.
struct Segment {
    std::int32_t y;
    std::int32_t w0;
    std::int32_t w1;
    std::int32_t dy;  // +1: from the row above; −1: from the row below
};

// The region as one bit per pixel, 64 pixels to a word: for each row the walk has reached, which
// pixels are similar to the seed and which of those are taken. A row's similar bits are made the
// first time the walk reaches it, all at once, so the picture is read row by row and only where
// the region goes. The walk moves a word at a time: one step takes every free pixel of a word
// joined to the pixels taken beside it in the row above or below, however many runs that is,
// and a row's words are walked together as long as they take something side by side.
// The words are kept by columns of 64 pixels, each column's rows one after the other, so a walk
// up or down finds the next rows' words in the cache line it already has. Each word's new pixels
// are handed to take(y, x, bits) (bit i: pixel x + i) at once while the row is in the cache;
// a taker that may be handed pixels again (Taker::kRepeatable) gets the rows that have left the
// cache at the end instead, each whole and in order, so that it goes through memory once.
template <class Taker>
class RegionWalk {
  public:
    RegionWalk(const PixelBuffer& picture, const SimilarBits& similar, Taker& take)
        : picture_(picture),
          similar_(similar),
          take_(take),
          words_((picture.width + 63) / 64),
          column_(static_cast<std::size_t>(picture.height)),
          cells_(new (std::nothrow) Cell[static_cast<std::size_t>(words_) * column_]),
          rows_(new (std::nothrow) RowState[column_]()),
          hotRows_(std::max<std::uint32_t>(
              4, kHotBytes / static_cast<std::uint32_t>(std::max(1, picture.stride())))),
          scratch_(new (std::nothrow) std::uint64_t[static_cast<std::size_t>(words_)]) {}

    bool Allocated() const { return cells_ && rows_ && scratch_; }

    void Walk(int seedX, int seedY) {
        pending_.reserve(256);
        if (!rows_[seedY].ready) MakeRow(seedY);
        const int w = seedX >> 6;
        const std::uint64_t taken = TakeWord(seedY, w, kFirstBit << (seedX & 63));
        const Words row = AlongRow(seedY, w, taken);
        Push({seedY + 1, row.first, row.last, 1});
        Push({seedY - 1, row.first, row.last, -1});
        while (!pending_.empty()) {
            const Segment s = pending_.back();
            pending_.pop_back();
            Follow(s);
        }
        if constexpr (Taker::kRepeatable) {
            std::sort(later_.begin(), later_.end());
            for (const int y : later_) {
                const Cell* row = cells_.get() + y;
                for (int w = 0; w < words_; ++w) {
                    if (row[w * column_].taken != 0) take_(y, w * 64, row[w * column_].taken);
                }
            }
        }
    }

  private:
    struct Cell {
        std::uint64_t similar;
        std::uint64_t taken;
    };
    struct RowState {
        bool ready;            // its similar bits are made
        bool later;            // it is to be handed over again at the end
        std::uint32_t madeAt;  // how many rows had been made when it was
    };
    // Rows made since, within this many bytes of picture, are taken to be still in the cache.
    static constexpr std::uint32_t kHotBytes = 256 << 10;

    struct Words {
        int first;
        int last;
    };

    // Words gathered into a range while they neighbour or overlap it.
    struct OpenRange {
        Words words{0, -1};
        bool Empty() const { return words.last < 0; }
        // Takes `more` in, or returns false (leaving it to the caller) when it lies apart.
        bool Join(Words more) {
            if (Empty()) {
                words = more;
            } else if (more.first <= words.last + 1) {
                words = {std::min(words.first, more.first), std::max(words.last, more.last)};
            } else {
                return false;
            }
            return true;
        }
    };

    // Explores the segment's words and goes on row after row in the same direction with the
    // words that take something; other ranges of them, and what may turn back, are pushed.
    void Follow(Segment s) {
        const int dy = s.dy;
        bool passage = false;  // the last row was one word that spread nowhere
        for (;;) {
            if (passage && FollowPassage(s)) return;
            if (!rows_[s.y].ready) MakeRow(s.y);
            const int from = s.y - dy, to = s.y + dy;
            const bool onwards = InPicture(to);
            OpenRange next, back;
            passage = false;
            for (int w = s.w0; w <= s.w1; ++w) {
                const std::uint64_t seeds = Word(from, w).taken;
                const std::uint64_t taken = TakeWord(s.y, w, seeds);
                if (taken == 0) continue;
                const Words row =
                    taken & (kFirstBit | kLastBit) ? AlongRow(s.y, w, taken) : Words{w, w};
                if (!next.Join(row)) {
                    if (onwards) Push({to, next.words.first, next.words.last, dy});
                    next.words = row;
                }
                const bool spread = row.first < w || row.last > w;
                // Pixels taken beyond the seeds may reach the row the seeds came from.
                if ((spread || (taken & ~seeds) != 0) && !back.Join(row)) {
                    Push({from, back.words.first, back.words.last, -dy});
                    back.words = row;
                }
                passage = s.w0 == s.w1 && !spread;
            }
            if (!back.Empty()) Push({from, back.words.first, back.words.last, -dy});
            if (next.Empty() || !onwards) return;
            s = {to, next.words.first, next.words.last, dy};
        }
    }

    // Goes down (or up) a passage of one word a row while each row's taking lies under the
    // seeds and clear of the word's edges, the seeds held in a register: reading them back would
    // wait on the store just made, at every row. Returns true where the walk ends; false at a row
    // that needs the full step (nothing of it taken yet).
    bool FollowPassage(Segment& s) {
        std::uint64_t seeds = Word(s.y - s.dy, s.w0).taken;
        for (;;) {
            if (!rows_[s.y].ready) MakeRow(s.y);
            Cell& cell = Word(s.y, s.w0);
            const std::uint64_t taken = RunsThrough(cell.similar & ~cell.taken, seeds);
            if (taken == 0) return true;
            if ((taken & (kFirstBit | kLastBit | ~seeds)) != 0) return false;
            seeds = cell.taken | taken;
            Commit(s.y, s.w0, cell, taken);
            if (!InPicture(s.y + s.dy)) return true;
            s.y += s.dy;
        }
    }

    // Where word w of row y, having taken `taken`, spreads along the row into the words beside.
    Words AlongRow(int y, int w, std::uint64_t taken) {
        Words words{w, w};
        if (taken & kLastBit) {
            while (words.last + 1 < words_) {
                const std::uint64_t next = TakeWord(y, words.last + 1, kFirstBit);
                if (next == 0) break;
                ++words.last;
                if (!(next & kLastBit)) break;
            }
        }
        if (taken & kFirstBit) {
            while (words.first > 0) {
                const std::uint64_t next = TakeWord(y, words.first - 1, kLastBit);
                if (next == 0) break;
                --words.first;
                if (!(next & kFirstBit)) break;
            }
        }
        return words;
    }

    Cell& Word(int y, int w) { return cells_[w * column_ + y]; }

    [[gnu::always_inline]] std::uint64_t TakeWord(int y, int w, std::uint64_t seeds) {
        Cell& cell = Word(y, w);
        const std::uint64_t taken = RunsThrough(cell.similar & ~cell.taken, seeds);
        if (taken != 0) Commit(y, w, cell, taken);
        return taken;
    }
    [[gnu::always_inline]] void Commit(int y, int w, Cell& cell, std::uint64_t taken) {
        cell.taken |= taken;
        RowState& state = rows_[y];
        if (!Taker::kRepeatable || made_ - state.madeAt < hotRows_) {
            take_(y, w * 64, taken);
        } else if (!state.later) {
            state.later = true;
            later_.push_back(y);
        }
    }

    bool InPicture(int y) const {
        return static_cast<unsigned>(y) < static_cast<unsigned>(picture_.height);
    }
    void Push(const Segment& s) {
        if (InPicture(s.y)) pending_.push_back(s);
    }

    void MakeRow(int y) {
        // The walk goes on to the rows above and below: ask for those not made yet while this
        // one is, since a row of a big picture spans pages the processor does not run ahead to.
        for (const int next : {y - 1, y + 1}) {
            if (next < 0 || next >= picture_.height || rows_[next].ready) continue;
            const std::uint8_t* bytes = RowOf(picture_, next);
            for (std::int32_t at = 0; at < 3 * picture_.width; at += 64)
                __builtin_prefetch(bytes + at);
        }
        similar_.RowBits(RowOf(picture_, y), picture_.width, scratch_.get());
        Cell* row = cells_.get() + y;
        for (int w = 0; w < words_; ++w) row[w * column_] = {scratch_[w], 0};
        rows_[y] = {true, false, ++made_};
    }

    const PixelBuffer& picture_;
    const SimilarBits& similar_;
    Taker& take_;
    const int words_;
    const std::size_t column_;  // cells from one row to the same word of the next
    std::unique_ptr<Cell[]> cells_;
    std::unique_ptr<RowState[]> rows_;
    const std::uint32_t hotRows_;
    std::uint32_t made_ = 0;
    std::vector<int> later_;
    std::unique_ptr<std::uint64_t[]> scratch_;  // a row's similar words as they are made
    std::vector<Segment> pending_;
};

// Calls run(x0, x1) for each run of set bits, bit i standing for pixel x + i.
template <class Run>
[[gnu::always_inline]] inline void ForEachRun(int x, std::uint64_t bits, Run run) {
    while (bits != 0) {
        const int start = std::countr_zero(bits);
        const int length = std::countr_one(bits >> start);
        run(x + start, x + start + length);
        if (start + length == 64) return;
        bits &= ~std::uint64_t{0} << (start + length);
    }
}

bool SeedInside(const PixelBuffer& picture, int seedX, int seedY) {
    return picture.bits != nullptr && seedX >= 0 && seedY >= 0 && seedX < picture.width &&
           seedY < picture.height &&
           std::int64_t{picture.stride()} * picture.height <= picture.byteSize;
}

// Finds the region and hands each word's new pixels to take(y, x, bits) as they are found.
template <class Taker>
FillOutcome WalkRegion(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                       Taker& take) {
    if (!SeedInside(picture, seedX, seedY)) return FillOutcome::SeedOutside;
    const SimilarBits similar(RowOf(picture, seedY) + seedX * 3, tolerance);
    RegionWalk<Taker> walk(picture, similar, take);
    if (!walk.Allocated()) return FillOutcome::OutOfMemory;
    try {
        walk.Walk(seedX, seedY);
    } catch (const std::bad_alloc&) {
        return FillOutcome::OutOfMemory;
    }
    return FillOutcome::Filled;
}

// Paints the pixels it is given in one colour, and keeps the bounds of what it painted.
class RunPainter {
  public:
    static constexpr bool kRepeatable = true;

    RunPainter(const PixelBuffer& picture, COLORREF colour) : picture_(picture) {
        for (int i = 0; i < 24; i += 3) {
            pattern_[i] = BlueOf(colour);
            pattern_[i + 1] = GreenOf(colour);
            pattern_[i + 2] = RedOf(colour);
        }
    }
    void operator()(int y, int x, std::uint64_t bits) {
        top_ = std::min(top_, y);
        bottom_ = std::max(bottom_, y);
        left_ = std::min(left_, x + std::countr_zero(bits));
        right_ = std::max(right_, x + 64 - std::countl_zero(bits));
        std::uint8_t* const row = const_cast<std::uint8_t*>(RowOf(picture_, y));
        ForEachRun(x, bits, [&](int x0, int x1) {
            std::uint8_t* p = row + x0 * 3;
            std::uint8_t* const end = row + x1 * 3;
            for (; end - p >= 24; p += 24) std::memcpy(p, pattern_, 24);
            for (int i = 0; p < end; ++p, ++i) *p = pattern_[i];
        });
    }

    // Empty when nothing was painted.
    Rect Painted() const {
        if (bottom_ < top_) return {};
        return {left_, top_, right_ - left_, bottom_ - top_ + 1};
    }

  private:
    const PixelBuffer& picture_;
    std::uint8_t pattern_[24];
    int left_ = std::numeric_limits<int>::max(), top_ = std::numeric_limits<int>::max();
    int right_ = std::numeric_limits<int>::min(), bottom_ = std::numeric_limits<int>::min();
};

// Keeps the pixels it is given as spans; each must come once.
struct SpanRecorder {
    static constexpr bool kRepeatable = false;
    std::vector<FillSpan>& spans;
    void operator()(int y, int x, std::uint64_t bits) {
        ForEachRun(x, bits, [&](int x0, int x1) { spans.push_back({y, x0, x1}); });
    }
};

}  // namespace

FillOutcome FloodFillSpans(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                           std::vector<FillSpan>& spans) {
    spans.clear();
    SpanRecorder record{spans};
    const FillOutcome outcome = WalkRegion(picture, seedX, seedY, tolerance, record);
    if (outcome == FillOutcome::OutOfMemory) spans.clear();
    return outcome;
}

FillOutcome FloodFill(const PixelBuffer& picture, int seedX, int seedY, int tolerance,
                      COLORREF colour, Rect* painted) {
    RunPainter paint(picture, colour);
    const FillOutcome outcome = WalkRegion(picture, seedX, seedY, tolerance, paint);
    if (painted != nullptr) *painted = paint.Painted();
    return outcome;
}

}  // namespace dorimo
