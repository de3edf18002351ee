// The whole fill (region found and painted) on the three kinds of region at four sizes, next to
// a textbook scanline fill with an explicit stack and a queue fill, on the same picture, made
// cold before each fill by 64 MiB of other memory traffic. Time per region pixel shows whether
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

struct Pixel {
    const PixelBuffer& picture;
    std::uint8_t* At(int x, int y) const { return picture.bits + picture.OffsetOf(x, y); }
};

bool SameBytes(const std::uint8_t* p, const std::uint8_t* q) {
    return p[0] == q[0] && p[1] == q[1] && p[2] == q[2];
}
void PaintPixel(std::uint8_t* p) {
    p[0] = BlueOf(kPaint);
    p[1] = GreenOf(kPaint);
    p[2] = RedOf(kPaint);
}

// The textbook scanline fill: pop a pixel, widen it to its span, paint the span, scan the rows
// above and below it over the span's width and push one pixel for each run found there. The
// painted colour marks what is done; no mask.
void TextbookScanlineFill(const PixelBuffer& picture, int seedX, int seedY) {
    const Pixel pixel{picture};
    std::uint8_t seed[3];
    std::memcpy(seed, pixel.At(seedX, seedY), 3);
    auto inside = [&](int x, int y) { return SameBytes(pixel.At(x, y), seed); };
    std::vector<std::pair<int, int>> stack{{seedX, seedY}};
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        stack.pop_back();
        if (!inside(x, y)) continue;
        int left = x, right = x;
        while (left > 0 && inside(left - 1, y)) --left;
        while (right + 1 < picture.width && inside(right + 1, y)) ++right;
        for (int i = left; i <= right; ++i) PaintPixel(pixel.At(i, y));
        for (int ny : {y - 1, y + 1}) {
            if (ny < 0 || ny >= picture.height) continue;
            bool inRun = false;
            for (int i = left; i <= right; ++i) {
                const bool in = inside(i, ny);
                if (in && !inRun) stack.emplace_back(i, ny);
                inRun = in;
            }
        }
    }
}

// The queue fill: pixels painted as they are queued, their four neighbours looked at in turn.
void QueueFill(const PixelBuffer& picture, int seedX, int seedY) {
    const Pixel pixel{picture};
    std::uint8_t seed[3];
    std::memcpy(seed, pixel.At(seedX, seedY), 3);
    std::vector<std::int32_t> queue;
    queue.reserve(1 << 16);
    auto visit = [&](int x, int y) {
        std::uint8_t* p = pixel.At(x, y);
        if (!SameBytes(p, seed)) return;
        PaintPixel(p);
        queue.push_back(y * picture.width + x);
    };
    visit(seedX, seedY);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int x = queue[head] % picture.width, y = queue[head] / picture.width;
        if (x > 0) visit(x - 1, y);
        if (x + 1 < picture.width) visit(x + 1, y);
        if (y > 0) visit(x, y - 1);
        if (y + 1 < picture.height) visit(x, y + 1);
    }
}

void OurFill(const PixelBuffer& picture, int seedX, int seedY) {
    FloodFill(picture, seedX, seedY, 0, kPaint);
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

// All three fills must paint the same pixels, or the comparison means nothing.
void CheckSamePaint(const testing::FillShape& shape, const std::string& name) {
    testing::FillShape ours = shape, textbook = shape, queue = shape;
    OurFill(ours.bitmap.View(), shape.seedX, shape.seedY);
    TextbookScanlineFill(textbook.bitmap.View(), shape.seedX, shape.seedY);
    QueueFill(queue.bitmap.View(), shape.seedX, shape.seedY);
    const auto bytes = [](testing::FillShape& s) {
        const PixelBuffer v = s.bitmap.View();
        return std::vector<std::uint8_t>(v.bits, v.bits + v.byteSize);
    };
    if (bytes(ours) != bytes(textbook) || bytes(ours) != bytes(queue)) {
        std::fprintf(stderr, "%s: the fills disagree\n", name.c_str());
        std::exit(1);
    }
}

void RegisterFills() {
    using Maker = testing::FillShape (*)(int);
    const std::pair<const char*, Maker> shapes[] = {
        {"big", testing::BigRegion},
        {"noise", [](int size) { return testing::Noise(size); }},
        {"serpentine", testing::Serpentine}};
    const std::pair<const char*, FillFunction> fills[] = {
        {"ours", OurFill}, {"scanline", TextbookScanlineFill}, {"queue", QueueFill}};
    for (const auto& [shapeName, make] : shapes) {
        for (int size : {500, 1000, 2000, 4000}) {
            // Kept for the whole run: the benchmarks refer to it.
            const auto* shape = new testing::FillShape(make(size));
            const std::string base = std::string("Fill/") + shapeName + "/" + std::to_string(size);
            if (size <= 1000) CheckSamePaint(*shape, base);
            const std::int64_t pixels = RegionPixels(*shape);
            for (const auto& [fillName, fill] : fills) {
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
