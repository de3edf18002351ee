// The whole fill (region found and painted) on five kinds of region at four sizes, next to two
// classic fills at their best, on the same picture, made cold before each fill by 64 MiB of other
// memory traffic: a textbook scanline fill with an explicit stack and Heckbert's segment-stack
// fill, both reaching rows through a table of row pointers. Every fill's painted picture is
// checked equal to ours on every input before any timing. Time per region pixel shows whether
// each stays linear; and the bucket's whole lift on a picture.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "picture/FillShapes.h"
#include "picture/FloodFill.h"
#include "picture/PictureFixtures.h"
#include "support/ScriptedHost.h"
#include "tools/BucketTool.h"
#include "tools/FakeToolbar.h"

namespace dorimo {
namespace {

constexpr COLORREF kPaint = 0x0000FF;

// The picture's rows top-down, each a pointer to its first byte, and the seed's colour: what
// both classic fills start from.
struct Rows {
    explicit Rows(const PixelBuffer& picture, int seedX, int seedY)
        : width(picture.width), height(picture.height), row(picture.height) {
        for (int y = 0; y < height; ++y) row[y] = picture.bits + picture.OffsetOf(0, y);
        std::memcpy(seed, row[seedY] + 3 * seedX, 3);
    }
    bool Inside(const std::uint8_t* r, int x) const {
        const std::uint8_t* p = r + 3 * x;
        return p[0] == seed[0] && p[1] == seed[1] && p[2] == seed[2];
    }
    static void Paint(std::uint8_t* r, int x) {
        std::uint8_t* p = r + 3 * x;
        p[0] = BlueOf(kPaint);
        p[1] = GreenOf(kPaint);
        p[2] = RedOf(kPaint);
    }
    int width, height;
    std::vector<std::uint8_t*> row;
    std::uint8_t seed[3];
};

// The textbook scanline fill: pop a pixel, widen it to its span, paint the span, scan the rows
// above and below it over the span's width and push one pixel for each run found there. The
// painted colour marks what is done; no mask.
void TextbookScanlineFill(const PixelBuffer& picture, int seedX, int seedY) {
    const Rows rows(picture, seedX, seedY);
    std::vector<std::pair<int, int>> stack{{seedX, seedY}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        std::uint8_t* here = rows.row[y];
        if (!rows.Inside(here, x)) continue;
        int left = x, right = x;
        while (left > 0 && rows.Inside(here, left - 1)) --left;
        while (right + 1 < rows.width && rows.Inside(here, right + 1)) ++right;
        for (int i = left; i <= right; ++i) Rows::Paint(here, i);
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= rows.height) continue;
            const std::uint8_t* next = rows.row[ny];
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool in = rows.Inside(next, i);
                if (in && !inRun) stack.emplace_back(i, ny);
                inRun = in;
            }
        }
    }
}

// Heckbert's seed fill ("A Seed Fill Algorithm", Graphics Gems, 1990): a stack of segments, each
// a run of a row already known to lie next to painted pixels in the row it came from (dy says
// which way it goes); a popped segment's row is painted run by run from the segment's left end,
// and the runs pushed on towards dy, with the parts that stick out past the parent segment also
// pushed back the other way.
void SegmentStackFill(const PixelBuffer& picture, int seedX, int seedY) {
    const Rows rows(picture, seedX, seedY);
    struct Segment {
        int y, xl, xr, dy;
    };
    std::vector<Segment> stack;
    const auto push = [&](int y, int xl, int xr, int dy) {
        if (y + dy >= 0 && y + dy < rows.height) stack.push_back({y, xl, xr, dy});
    };
    push(seedY, seedX, seedX, 1);
    push(seedY + 1, seedX, seedX, -1);
    while (!stack.empty()) {
        const Segment s = stack.back();
        stack.pop_back();
        const int y = s.y + s.dy, x1 = s.xl, x2 = s.xr, dy = s.dy;
        std::uint8_t* here = rows.row[y];
        int x = x1;
        for (; x >= 0 && rows.Inside(here, x); --x) Rows::Paint(here, x);
        int left = x + 1;
        if (x >= x1) {
            // The segment's left end is not inside: on to the first run further right, if any.
            for (++x; x <= x2 && !rows.Inside(here, x); ++x) {
            }
            if (x > x2) continue;
            left = x;
        } else {
            if (left < x1) push(y, left, x1 - 1, -dy);  // leaked out to the left
            x = x1 + 1;
        }
        do {
            for (; x < rows.width && rows.Inside(here, x); ++x) Rows::Paint(here, x);
            push(y, left, x - 1, dy);
            if (x > x2 + 1) push(y, x2 + 1, x - 1, -dy);  // leaked out to the right
            for (++x; x <= x2 && !rows.Inside(here, x); ++x) {
            }
            left = x;
        } while (x <= x2);
    }
}

void OurFill(const PixelBuffer& picture, int seedX, int seedY) {
    FloodFill(picture, seedX, seedY, 0, kPaint);
}

// Not a fill: every byte of the picture read and written once, the memory traffic a fill of a
// region covering the whole picture cannot go below. It is timed as the fills are, for scale.
void OneReadAndWriteOfEachByte(const PixelBuffer& picture, int, int) {
    std::int32_t i = 0;
    for (; i + 8 <= picture.byteSize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, picture.bits + i, 8);
        word = ~word;
        std::memcpy(picture.bits + i, &word, 8);
    }
    for (; i < picture.byteSize; ++i) picture.bits[i] = static_cast<std::uint8_t>(~picture.bits[i]);
}

using FillFunction = void (*)(const PixelBuffer&, int, int);

// 64 MiB of reads and writes of other memory, which leaves none of the picture in the caches.
void PushOutOfCaches() {
    static std::vector<std::uint8_t> other(64u << 20, 1);
    for (std::size_t i = 0; i < other.size(); i += 64)
        other[i] = static_cast<std::uint8_t>(other[i] + 1);
    benchmark::DoNotOptimize(other.data());
}

std::int64_t RegionPixels(const testing::FillShape& shape) {
    testing::FillShape copy = shape;
    std::vector<FillSpan> spans;
    FloodFillSpans(copy.bitmap.View(), shape.seedX, shape.seedY, 0, spans);
    std::int64_t pixels = 0;
    for (const FillSpan& s : spans) pixels += s.x1 - s.x0;
    return pixels;
}

void TimeFill(benchmark::State& state, const testing::FillShape& shape, std::int64_t pixels,
              FillFunction fill) {
    testing::FillShape work = shape;
    const PixelBuffer original = const_cast<testing::TestBitmap&>(shape.bitmap).View();
    const PixelBuffer picture = work.bitmap.View();
    for (auto _ : state) {
        std::memcpy(picture.bits, original.bits, static_cast<std::size_t>(picture.byteSize));
        PushOutOfCaches();
        const auto start = std::chrono::steady_clock::now();
        fill(picture, shape.seedX, shape.seedY);
        const auto end = std::chrono::steady_clock::now();
        benchmark::ClobberMemory();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["region_pixels"] = static_cast<double>(pixels);
    state.counters["ns_per_pixel"] = benchmark::Counter(
        static_cast<double>(pixels) * 1e-9,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Every fill must paint the same pixels, or the comparison means nothing: the bench stops.
void CheckSamePaint(const testing::FillShape& shape, const std::string& name) {
    const auto painted = [&](FillFunction fill) {
        testing::FillShape copy = shape;
        const PixelBuffer view = copy.bitmap.View();
        fill(view, shape.seedX, shape.seedY);
        return std::vector<std::uint8_t>(view.bits, view.bits + view.byteSize);
    };
    const auto ours = painted(OurFill);
    const PixelBuffer original = const_cast<testing::TestBitmap&>(shape.bitmap).View();
    if (ours != painted(TextbookScanlineFill) || ours != painted(SegmentStackFill) ||
        std::memcmp(ours.data(), original.bits, ours.size()) == 0) {
        std::fprintf(stderr, "%s: the fills disagree\n", name.c_str());
        std::exit(1);
    }
}

void RegisterFills() {
    using Maker = testing::FillShape (*)(int);
    const std::pair<const char*, Maker> shapes[] = {
        {"big", testing::BigRegion},
        {"noise", [](int size) { return testing::Noise(size); }},
        {"vertical", testing::Serpentine},
        {"horizontal", testing::HorizontalSerpentine},
        {"dithered", testing::DitheredPhoto}};
    const std::pair<const char*, FillFunction> fills[] = {{"ours", OurFill},
                                                          {"scanline", TextbookScanlineFill},
                                                          {"segments", SegmentStackFill},
                                                          {"floor", OneReadAndWriteOfEachByte}};
    for (const auto& [shapeName, make] : shapes) {
        for (int size : {500, 1000, 2000, 4000}) {
            // Kept for the whole run: the benchmarks refer to it.
            const auto* shape = new testing::FillShape(make(size));
            const std::string base = std::string("Fill/") + shapeName + "/" + std::to_string(size);
            CheckSamePaint(*shape, base);
            const std::int64_t pixels = RegionPixels(*shape);
            for (const auto& [fillName, fill] : fills) {
                // The floor is the big region's: that region is nearly the whole picture.
                if (fill == OneReadAndWriteOfEachByte && std::string(shapeName) != "big") continue;
                benchmark::RegisterBenchmark((base + "/" + fillName).c_str(),
                                             [shape, pixels, fill = fill](benchmark::State& state) {
                                                 TimeFill(state, *shape, pixels, fill);
                                             })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
}

void BucketToolLift(benchmark::State& state) {
    constexpr int kSize = 2000;
    const testing::FillShape region = testing::BigRegion(kSize);
    Picture picture;
    testing::MakePicture(picture, kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) picture.WritePixel(x, y, region.bitmap.At(x, y));
    }
    ScriptedHost host;
    SettingsRecord settings;
    testing::FakeToolbar toolbar;
    RedrawRequest request;
    BucketTool fill(host, request);
    fill.Attach(picture, toolbar, settings);
    int round = 0;
    for (auto _ : state) {
        // Each lift repaints the whole region in the other colour.
        toolbar.State().pen.colour = ++round % 2 ? 0x0000FF : 0xFF0000;
        fill.StrokeEnd(0, 0, region.seedX, region.seedY);
    }
    state.counters["pixels_per_second"] = benchmark::Counter(
        static_cast<double>(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BucketToolLift)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

int main(int argc, char** argv) {
    dorimo::RegisterFills();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
