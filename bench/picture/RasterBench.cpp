// The raster routines on a full 480 × 640 view, next to memcpy and memset of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "picture/Picture.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

constexpr int kViewWidth = 480;
constexpr int kViewHeight = 640;

// The view holds a raw pointer into the vector's storage, so `bytes` must stay declared before
// `view`, and resizing it would leave the pointer dangling. A copied Buffer would still point at
// the first one's bytes.
struct Buffer {
    Buffer(int width, int height, std::uint8_t fill)
        : bytes(static_cast<std::size_t>(StrideFor(width)) * height, fill),
          view{bytes.data(), width, height, static_cast<std::int32_t>(bytes.size())} {}
    std::vector<std::uint8_t> bytes;
    PixelBuffer view;
};

// Called after the timing loop, once the iteration count is final. The benchmarks here pass the
// destination's full size, so their byte rates compare directly.
void SetBytes(benchmark::State& state, std::size_t bytes) {
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_BlitRopSrcCopyView(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 0), source(kViewWidth, kViewHeight, 77);
    for (auto _ : state) {
        BlitRop(dest.view, 0, 0, kViewWidth, kViewHeight, source.view, 0, 0, SRCCOPY);
        // Makes the compiler treat the written pixels as observed, so it cannot drop the stores as
        // unused.
        benchmark::ClobberMemory();
    }
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_BlitRopSrcCopyView);

void BM_MemcpyView(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 0), source(kViewWidth, kViewHeight, 77);
    for (auto _ : state) {
        // One call over the whole allocation, with no row arithmetic; equal dimensions give both
        // buffers the same size.
        std::memcpy(dest.bytes.data(), source.bytes.data(), dest.bytes.size());
        benchmark::ClobberMemory();
    }
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_MemcpyView);

void BM_FillGreyView(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 0);
    for (auto _ : state) {
        FillGrey(dest.view, 0, 0, kViewWidth, kViewHeight);
        benchmark::ClobberMemory();
    }
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_FillGreyView);

void BM_MemsetView(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 0);
    for (auto _ : state) {
        std::memset(dest.bytes.data(), 128, dest.bytes.size());
        benchmark::ClobberMemory();
    }
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_MemsetView);

// A 240 × 320 picture shown at zoom 8 across the whole view, with the pixel grid.
void BM_BlitZoomedView8(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 0), source(240, 320, 0);
    // The cast keeps the low eight bits: byte 9 gets 279 - 256 = 23. As 31 is odd, the pattern
    // takes 256 different values before repeating.
    for (std::size_t i = 0; i < source.bytes.size(); ++i) source.bytes[i] = std::uint8_t(i * 31);
    for (auto _ : state) {
        // At zoom 8 the view spans about 60 × 80 picture pixels.
        BlitZoomed(dest.view, 0, 0, kViewWidth, kViewHeight, 3, 5, source.view, 40, 50, 8);
        benchmark::ClobberMemory();
    }
    // Counts bytes written to the view, not the far fewer read from the picture.
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_BlitZoomedView8);

void BM_BlendModeMultiplyView(benchmark::State& state) {
    Buffer dest(kViewWidth, kViewHeight, 200), source(kViewWidth, kViewHeight, 77);
    for (auto _ : state) {
        // The destination is not refilled between iterations, so each pass blends onto the
        // previous result.
        BlitMode(dest.view, 0, 0, kViewWidth, kViewHeight, source.view, 0, 0, BlendMode::Multiply);
        benchmark::ClobberMemory();
    }
    SetBytes(state, dest.bytes.size());
}
BENCHMARK(BM_BlendModeMultiplyView);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
