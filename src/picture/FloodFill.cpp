#include "picture/FloodFill.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <new>

#include "picture/SimilarBits.h"
#include "picture/WordPaint.h"

namespace dorimo {
namespace {

// Where each row of a bottom-up picture starts, top-down, without working out the stride again.
class RowStarts {
  public:
    explicit RowStarts(const PixelBuffer& picture)
        : top_(picture.bits + std::int64_t{picture.height - 1} * picture.stride()),
          stride_(picture.stride()) {}
    std::uint8_t* operator()(int y) const { return top_ - y * stride_; }

  private:
    std::uint8_t* top_;  // the top row: the rows below it lie before it in memory
    std::int64_t stride_;
};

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

// The region as one bit per pixel, 64 pixels to a word: for each word the walk has reached,
// which pixels are similar to the seed and which of those are taken. A word's similar bits are
// made the first time the walk reaches it, so the picture is read only where the region goes and
// each word's pixels are read, taken and handed over while they are in the cache. The walk moves
// a word at a time: one step takes every free pixel of a word joined to the pixels taken beside
// it in the row above or below, however many runs that is, and a row's words are walked together
// as long as they take something side by side.
// Each word's new pixels are handed to take(y, w, bits) (bit i: pixel 64w + i) at once; a taker
// that may be handed pixels again (Taker::kRepeatable) gets the rows whose words were made long
// ago (whose pixels have left the nearest cache) at the end instead, each whole and in order, so
// that it goes through memory once.
template <class Taker>
class RegionWalk {
  public:
    RegionWalk(const PixelBuffer& picture, const SimilarBits& similar, Taker& take)
        : picture_(picture),
          similar_(similar),
          take_(take),
          row_(picture),
          words_((picture.width + 63) / 64),
          lastCount_(picture.width - 64 * (words_ - 1)),
          storage_(new (std::nothrow)
                       Cell[kTileRows * static_cast<std::size_t>(words_) *
                                ((static_cast<std::size_t>(picture.height) + kTileRows - 1) /
                                 kTileRows) +
                            3]()),
          tiles_(storage_ ? FirstWholeLine(storage_.get()) : nullptr),
          rows_(new (std::nothrow) RowState[static_cast<std::size_t>(picture.height)]()),
          tookColumn_(new (std::nothrow) bool[static_cast<std::size_t>(words_)]()) {}

    bool Allocated() const { return storage_ && rows_ && tookColumn_; }

    void Walk(int seedX, int seedY) {
        pending_.reserve(256);
        if constexpr (Taker::kRepeatable)
            laterRows_.reserve(static_cast<std::size_t>(picture_.height));
        try {
            Explore(seedX, seedY);
        } catch (const std::bad_alloc&) {
            HandOverLater();
            throw;
        }
        HandOverLater();
    }

    // The smallest rectangle holding every pixel taken; empty when none was.
    Rect Bounds() const {
        const int height = picture_.height;
        int top = 0, bottom = height - 1, first = 0, last = words_ - 1;
        while (top < height && !rows_[top].took) ++top;
        if (top == height) return {};
        while (!rows_[bottom].took) --bottom;
        while (!tookColumn_[first]) ++first;
        while (!tookColumn_[last]) --last;
        std::uint64_t left = 0, right = 0;
        for (int y = top; y <= bottom; ++y) {
            const Cell& a = At(y, first);
            const Cell& b = At(y, last);
            if (a.Made()) left |= a.Taken();
            if (b.Made()) right |= b.Taken();
        }
        const int x0 = 64 * first + std::countr_zero(left);
        const int x1 = 64 * last + 64 - std::countl_zero(right);
        return {x0, top, x1 - x0, bottom - top + 1};
    }

  private:
    void Explore(int seedX, int seedY) {
        const int w = seedX >> 6;
        const std::uint64_t taken = TakeWord(seedY, w, kFirstBit << (seedX & 63));
        const Words row{taken & kFirstBit ? SpreadLeft(seedY, w) : w,
                        taken & kLastBit ? SpreadRight(seedY, w) : w};
        Push({seedY + 1, row.first, row.last, 1});
        Push({seedY - 1, row.first, row.last, -1});
        while (!pending_.empty()) {
            const Segment s = pending_.back();
            pending_.pop_back();
            Follow(s);
        }
    }

    // The rows held back, in order; even when the walk ran out of memory, so that every pixel
    // taken is handed over.
    void HandOverLater() {
        if constexpr (Taker::kRepeatable) {
            std::sort(laterRows_.begin(), laterRows_.end());
            for (std::size_t i = 0; i < laterRows_.size(); ++i) {
                const int y = laterRows_[i];
                // The row after is painted next: ask for it now, to be written.
                if (i + 1 < laterRows_.size()) {
                    const std::uint8_t* const next = row_(laterRows_[i + 1]);
                    for (int at = 0; at < 3 * picture_.width; at += 64) {
                        __builtin_prefetch(next + at, 1, 3);
                    }
                }
                for (int w = 0; w < words_; ++w) {
                    const Cell& cell = At(y, w);
                    if (cell.Made() && cell.Taken() != 0) take_(y, w, cell.Taken());
                }
            }
        }
    }

    struct RowState {
        bool later;  // it is to be handed over again at the end
        bool took;   // some of its pixels are taken
        // How many words had been made when the last of its words was.
        std::uint32_t madeAt;
    };
    // Which pixels of a word are similar, and which are not taken. Taken pixels are always
    // similar, so a cell of zeros (none similar, all taken) is a word not made yet, and the
    // cells start as zeros.
    struct Cell {
        std::uint64_t similar;
        std::uint64_t untaken;
        bool Made() const { return (similar | untaken) == ~std::uint64_t{0}; }
        std::uint64_t Taken() const { return ~untaken; }
        std::uint64_t Free() const { return similar & untaken; }
    };
    // The cells are kept four rows of one word to a cache line, word after word: a walk along a
    // row goes through memory in order, and one up or down finds the next rows' words in the
    // line it has. (Allocated as cells and lined up by hand: an allocation aligned by the library
    // comes as fresh pages every time, each a fault.)
    static constexpr int kTileRows = 4;
    static Cell* FirstWholeLine(Cell* cells) {
        const auto at = reinterpret_cast<std::uintptr_t>(cells);
        return cells + ((64 - at % 64) % 64) / sizeof(Cell);
    }
    // Words made since, within this many bytes of picture, are taken to be still in the first
    // level of the cache; any later painting waits for the pass at the end.
    static constexpr std::uint32_t kHotWords = (32 << 10) / 192;
    // How many rows ahead a passage walked for the first time asks for its pixels.
    static constexpr int kPassageAhead = 16;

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
    // The seeds always come from words already made: those that took something.
    void Follow(Segment s) {
        const int dy = s.dy;
        dy_ = dy;
        bool passage = false;  // the last row was one word that spread nowhere
        for (;;) {
            if (passage && FollowPassage(s)) return;
            const int from = s.y - dy, to = s.y + dy;
            const bool onwards = InPicture(to);
            OpenRange next, back;
            passage = false;
            std::uint64_t carry = 0;  // the word before took its last pixel: the first is joined
            // A row's words lie a tile apart.
            const Cell* above = &At(from, s.w0);
            Cell* here = &At(s.y, s.w0);
            for (int w = s.w0; w <= s.w1; ++w, above += kTileRows, here += kTileRows) {
                const std::uint64_t seeds = above->Taken();
                const std::uint64_t taken = TakeWord(s.y, w, *here, seeds | carry);
                const bool joinedLeft = carry != 0;
                carry = taken >> 63;
                if (taken == 0) continue;
                // Along the row the words of the segment take what joins them in turn; only the
                // way left, and right past the segment's end, are spread into here.
                Words row{w, w};
                if ((taken & kFirstBit) && !joinedLeft) row.first = SpreadLeft(s.y, w);
                if ((taken & kLastBit) && w == s.w1) row.last = SpreadRight(s.y, w);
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
    // (The loop keeps what it needs in locals: painting stores bytes, after which anything of
    // the walk's own would have to be read again. The word above took something, so its column
    // is known to hold taken pixels.)
    bool FollowPassage(Segment& s) {
        const int w = s.w0, dy = s.dy;
        const auto height = static_cast<unsigned>(picture_.height);
        // From one row's cell to the next: the next in the tile, or across to the next tile.
        const std::ptrdiff_t across = kTileRows * std::ptrdiff_t{words_} - (kTileRows - 1);
        std::uint32_t made = made_;
        int y = s.y;
        RowState* row = &rows_[y];
        Cell* cell = &At(y, w);
        std::uint64_t seeds = At(y - dy, w).Taken();
        bool ends = true;
        for (;;) {
            if (!cell->Made()) {
                // The first time down a passage: ask for the pixels a few rows ahead.
                const int ahead = y + kPassageAhead * dy;
                if (static_cast<unsigned>(ahead) < height) AskForWord<3>(ahead, w);
                Make(y, w, *cell);
                made = made_;
            }
            // Straight on only: what lies under the seeds, spreading neither sideways nor to the
            // word's edges.
            const std::uint64_t free = cell->Free();
            const std::uint64_t taken = seeds & free;
            if (taken == 0) break;
            if ((free & ~taken & (taken << 1 | taken >> 1)) != 0 ||
                (taken & (kFirstBit | kLastBit)) != 0) {
                ends = false;
                break;
            }
            cell->untaken &= ~taken;
            seeds = cell->Taken();
            row->took = true;
            HandOver(y, w, taken, *row, made);
            const int next = y + dy;
            if (static_cast<unsigned>(next) >= height) break;
            if (dy > 0) {
                cell += static_cast<unsigned>(next) % kTileRows == 0 ? across : 1;
            } else {
                cell -= static_cast<unsigned>(y) % kTileRows == 0 ? across : 1;
            }
            y = next;
            row += dy;
        }
        s.y = y;
        return ends;
    }

    // How far along the row the pixels word w of row y took at its end (or its start) reach
    // into the words after it (or before it): the last (or first) word that takes something.
    int SpreadRight(int y, int w) {
        while (w + 1 < words_) {
            const std::uint64_t next = TakeWord(y, w + 1, kFirstBit);
            if (next == 0) break;
            ++w;
            if (!(next & kLastBit)) break;
        }
        return w;
    }
    int SpreadLeft(int y, int w) {
        while (w > 0) {
            const std::uint64_t next = TakeWord(y, w - 1, kLastBit);
            if (next == 0) break;
            --w;
            if (!(next & kFirstBit)) break;
        }
        return w;
    }

    Cell& At(int y, int w) const {
        const auto row = static_cast<std::size_t>(y);  // never negative: unsigned is cheaper
        return tiles_[kTileRows * (row / kTileRows * words_ + w) + row % kTileRows];
    }

    [[gnu::always_inline]] std::uint64_t TakeWord(int y, int w, std::uint64_t seeds) {
        return TakeWord(y, w, At(y, w), seeds);
    }
    [[gnu::always_inline]] std::uint64_t TakeWord(int y, int w, Cell& cell, std::uint64_t seeds) {
        if (!cell.Made()) Make(y, w, cell);
        const std::uint64_t taken = RunsThrough(cell.Free(), seeds);
        if (taken == 0) return 0;
        // The walk goes on from these pixels to the next two rows: ask for their words now.
        if (InPicture(y + 2 * dy_)) {
            AskForWord<3>(y + dy_, w);
            AskForWord<2>(y + 2 * dy_, w);
        }
        Commit(y, w, cell, taken);
        return taken;
    }
    [[gnu::always_inline]] void Commit(int y, int w, Cell& cell, std::uint64_t taken) {
        cell.untaken &= ~taken;
        rows_[y].took = true;
        tookColumn_[w] = true;
        HandOver(y, w, taken, rows_[y], made_);
    }
    // A row to be handed over whole at the end needs nothing now; one whose words are still in
    // the cache gets the pixels at once; any other is held back.
    [[gnu::always_inline]] void HandOver(int y, int w, std::uint64_t taken, RowState& row,
                                         std::uint32_t made) {
        if (row.later) return;
        if (!Taker::kRepeatable || made - row.madeAt < kHotWords) {
            take_(y, w, taken);
        } else {
            row.later = true;
            laterRows_.push_back(y);
        }
    }

    bool InPicture(int y) const {
        return static_cast<unsigned>(y) < static_cast<unsigned>(picture_.height);
    }
    void Push(const Segment& s) {
        if (InPicture(s.y)) pending_.push_back(s);
    }

    // Asks for the pixels of word w of row y to be brought into the caches (locality 3: all of
    // them, 2: all but the first), since the walk is too busy for the processor to run ahead to
    // them by itself. The word's 192 bytes touch at most four cache lines.
    template <int kLocality>
    [[gnu::always_inline]] void AskForWord(int y, int w) const {
        const std::uint8_t* word = row_(y) + 192 * w;
        __builtin_prefetch(word, 0, kLocality);
        __builtin_prefetch(word + 64, 0, kLocality);
        __builtin_prefetch(word + 128, 0, kLocality);
        __builtin_prefetch(word + 191, 0, kLocality);
    }

    void Make(int y, int w, Cell& cell) {
        const std::uint8_t* pixels = row_(y) + 192 * w;
        cell = {similar_.WordBits(pixels, w + 1 < words_ ? 64 : lastCount_), ~std::uint64_t{0}};
        rows_[y].madeAt = ++made_;
    }

    const PixelBuffer& picture_;
    const SimilarBits& similar_;
    Taker& take_;
    const RowStarts row_;
    const int words_;
    const int lastCount_;  // pixels in a row's last word
    std::unique_ptr<Cell[]> storage_;
    Cell* const tiles_;
    std::uint32_t made_ = 0;
    int dy_ = 1;  // the way the walk goes on
    std::unique_ptr<RowState[]> rows_;
    std::unique_ptr<bool[]> tookColumn_;  // some pixels of that word of a row are taken
    std::vector<int> laterRows_;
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

// Finds the region and hands each word's new pixels to take(y, w, bits) as they are found;
// `bounds` (when given) gets the smallest rectangle holding them.
template <class Taker>
FillOutcome WalkRegion(const PixelBuffer& picture, int seedX, int seedY, int tolerance, Taker& take,
                       Rect* bounds = nullptr) {
    if (!SeedInside(picture, seedX, seedY)) return FillOutcome::SeedOutside;
    const SimilarBits similar(picture.bits + picture.OffsetOf(seedX, seedY), tolerance);
    RegionWalk<Taker> walk(picture, similar, take);
    if (!walk.Allocated()) return FillOutcome::OutOfMemory;
    FillOutcome outcome = FillOutcome::Filled;
    try {
        walk.Walk(seedX, seedY);
    } catch (const std::bad_alloc&) {
        outcome = FillOutcome::OutOfMemory;
    }
    if (bounds != nullptr) *bounds = walk.Bounds();
    return outcome;
}

// Paints the pixels it is given in one colour.
class WordPainter {
  public:
    static constexpr bool kRepeatable = true;

    WordPainter(const PixelBuffer& picture, COLORREF colour) : row_(picture), paint_(colour) {}
    void operator()(int y, int w, std::uint64_t bits) const {
        paint_.Paint(row_(y) + 192 * w, bits);
    }

  private:
    const RowStarts row_;
    const WordPaint paint_;
};

// Keeps the pixels it is given as spans; each must come once.
struct SpanRecorder {
    static constexpr bool kRepeatable = false;
    std::vector<FillSpan>& spans;
    void operator()(int y, int w, std::uint64_t bits) {
        ForEachRun(64 * w, bits, [&](int x0, int x1) { spans.push_back({y, x0, x1}); });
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
    if (painted != nullptr) *painted = {};
    WordPainter paint(picture, colour);
    return WalkRegion(picture, seedX, seedY, tolerance, paint, painted);
}

}  // namespace dorimo
