// The fill of a large region of a 2000 × 2000 picture: the scanline fill next to the sweep
// method, on the same picture, the scanline fill at three sizes to show it is linear, and the
// fill tool's whole lift (region found and painted with the pen colour).

#include <benchmark/benchmark.h>

#include "picture/FloodFill.h"
#include "picture/PictureFixtures.h"
#include "picture/SweepFill.h"
#include "picture/TestBitmap.h"
#include "platform/ScriptedHost.h"
#include "tools/BucketTool.h"
#include "tools/FakeToolbar.h"

namespace dorimo {
namespace {

// White with a black frame and a scatter of small black islands: one large region around them.
testing::TestBitmap LargeRegion(int size) {
    testing::TestBitmap bitmap(size, size);
    for (int i = 0; i < size; ++i) {
        bitmap.Set(i, 0, 0);
        bitmap.Set(i, size - 1, 0);
        bitmap.Set(0, i, 0);
        bitmap.Set(size - 1, i, 0);
    }
    for (int y = 37; y < size - 4; y += 61) {
        for (int x = 23 + y % 17; x < size - 4; x += 53) {
            for (int k = 0; k < 3; ++k) bitmap.Set(x + k, y + k, 0);
        }
    }
    return bitmap;
}

void ScanlineFill(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    testing::TestBitmap bitmap = LargeRegion(size);
    std::vector<FillSpan> spans;
    std::int64_t pixels = 0;
    for (auto _ : state) {
        FloodFillSpans(bitmap.View(), size / 2, size / 2 + 1, 0, spans);
        pixels = 0;
        for (const FillSpan& s : spans) pixels += s.x1 - s.x0;
        benchmark::DoNotOptimize(spans.data());
    }
    state.counters["region_pixels"] = static_cast<double>(pixels);
    state.counters["pixels_per_second"] = benchmark::Counter(
        static_cast<double>(pixels), benchmark::Counter::kIsIterationInvariantRate);
    state.SetComplexityN(pixels);
}
BENCHMARK(ScanlineFill)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void SweepFill(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    testing::TestBitmap bitmap = LargeRegion(size);
    for (auto _ : state) {
        auto mask = sweepfill::SweepFillMask(bitmap.View(), size / 2, size / 2 + 1, 0);
        benchmark::DoNotOptimize(mask.data());
    }
}
BENCHMARK(SweepFill)->Arg(2000)->Unit(benchmark::kMillisecond);

void BucketToolLift(benchmark::State& state) {
    constexpr int kSize = 2000;
    testing::TestBitmap region = LargeRegion(kSize);
    Picture picture;
    testing::MakePicture(picture, kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) picture.WritePixel(x, y, region.At(x, y));
    }
    ScriptedHost host;
    SettingsRecord settings;
    testing::FakeToolbar toolbar;
    BucketTool fill(host);
    fill.Attach(picture, toolbar, settings);
    int round = 0;
    for (auto _ : state) {
        // Each lift repaints the whole region in the other colour.
        toolbar.State().pen.colour = ++round % 2 ? 0x0000FF : 0xFF0000;
        fill.StrokeEnd(0, 0, kSize / 2, kSize / 2 + 1);
    }
    state.counters["pixels_per_second"] = benchmark::Counter(
        static_cast<double>(kSize) * kSize, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BucketToolLift)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
