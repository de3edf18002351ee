// Pen stamps and strokes, with pixman compositing the same tip as the reference.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <vector>

#include "pens/PenStamp.h"
#include "picture/Picture.h"
#include "tools/FakeToolbar.h"
#include "tools/PenTool.h"

namespace dorimo {
namespace {

// Times pen stamps and whole strokes on white 480 × 640 surfaces, and times pixman compositing the
// same tips beside them. The stamp benchmarks call the stamping functions directly at positions
// from Position, while the two stroke benchmarks go through a PenTool attached to a picture and a
// FakeToolbar. Each run builds its surface before the timed loop and keeps painting on it without
// wiping it between iterations. Rates compare only between benchmarks that count the same item:
// tip cells, whole stamps or stroke samples.
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kBigTip = 10;  // rounded 17 × 17

struct WhitePicture {
    WhitePicture() {
        picture.CreateSurface(kWidth, kHeight);
        // A byte of 255 in each channel is white whatever the channel order, so one fill does,
        // once CreateSurface has made the bytes.
        std::memset(picture.bits(), 255, static_cast<std::size_t>(picture.imageSize()));
        picture.kind = PictureKind::Jpeg;
        picture.SetLoaded(true);
        picture.frameCount = 1;
        picture.CreateUndoSurface();
    }
    Picture picture;
};

// Fractional positions walking across the picture, so no two stamps are alike.
float Position(int i, int size) {
    // Results run from 20 to size - 20, which keeps the tip away from the edges. Over the width of
    // 480 the walk wraps at 440: i = 130 gives 20 + 438.1 = 458.1, and i = 131 gives 441.47, which
    // wraps to 20 + 1.47 = 21.47. Callers pass i * 7 for y, a step of 23.59 per stamp.
    return 20.0f + std::fmod(i * 3.37f, size - 40.0f);
}

// The cells of a tip that a stamp blends, for time per tip pixel.
std::int64_t TipCells(int tip) {
    const PenTip& cells = BuiltInPatternSet().pattern[tip];
    // A faint cell counts the same as a full one, and zero cells add nothing, so a rounded tip
    // counts fewer cells than its square holds.
    return std::count_if(std::begin(cells.p), std::end(cells.p),
                         [](std::uint8_t v) { return v != 0; });
}

// The stamp with the rows the processor's best way blends, and with the plain loop.
template <bool kPlain>
void StampVerticalFraction(benchmark::State& state, int tipNumber) {
    WhitePicture white;
    // The tip is prepared once, ahead of the timed loop, so the time per cell holds the stamping
    // and not the preparation.
    const PreparedTip tip(BuiltInPatternSet().pattern[tipNumber], 255);
    const PixelBuffer target = white.picture.Surface();
    int i = 0;
    for (auto _ : state) {
        // Flooring x leaves a fraction in y alone, which is the case both branches below stamp.
        const float x = std::floor(Position(i, kWidth)), y = Position(i * 7, kHeight);
        if constexpr (kPlain) {
            StampFraction(target, tip, x, y, 0x203040, PreparedTip::kVertical, StampRows::kPlain);
        } else {
            // Despite the shared name this is not recursion: the benchmark template takes a state
            // and a tip number, and its kPlain cannot be deduced, so five arguments select the pen
            // function.
            StampVerticalFraction(target, tip, x, y, 0x203040);
        }
        ++i;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TipCells(tipNumber));
}
void StampVerticalFractionTip10(benchmark::State& state) {
    StampVerticalFraction<false>(state, kBigTip);
}
void StampVerticalFractionTip10Plain(benchmark::State& state) {
    StampVerticalFraction<true>(state, kBigTip);
}
BENCHMARK(StampVerticalFractionTip10)->Name("BM_StampVerticalFractionTip10");
BENCHMARK(StampVerticalFractionTip10Plain)->Name("BM_StampVerticalFractionTip10_PlainRows");
// The scaling rows: tips state.range(0).
void StampTipSide(benchmark::State& state) {
    // The arguments are tip numbers, not side lengths, and each run divides by the cell count of
    // its own tip.
    StampVerticalFraction<false>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(StampTipSide)->Arg(2)->Arg(5)->Arg(10);

void BM_StampSolidTip10(benchmark::State& state) {
    WhitePicture white;
    const PixelBuffer target = white.picture.Surface();
    int i = 0;
    for (auto _ : state) {
        // Both coordinates keep their fractions here, and the tip goes in as it is stored, without
        // a PreparedTip.
        StampSolid(target, BuiltInPatternSet().pattern[kBigTip], Position(i, kWidth),
                   Position(i * 7, kHeight), 0x203040);
        ++i;
        benchmark::ClobberMemory();
    }
    // An item here is a whole stamp, not a tip cell, so this rate cannot be set against the ones
    // above.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StampSolidTip10);

// The same tip as an a8 mask, a solid colour composited OVER it by pixman at the same positions:
// onto the picture's own 24-bit bytes (r8g8b8 is blue, green, red in memory, as ours), and onto
// a white 32-bit x8r8g8b8 picture of the same size, the format pixman has its fast paths for.
template <pixman_format_code_t kFormat>
void PixmanStamp(benchmark::State& state, int tipNumber) {
    WhitePicture white;
    Picture& picture = white.picture;
    std::vector<std::uint32_t> wide;
    pixman_image_t* dest = nullptr;
    // Only r8g8b8 paints on the picture's own bytes. Any other format gets the separate buffer,
    // which is laid out for 4 bytes a pixel, so a new format must be 32 bits wide.
    if constexpr (kFormat == PIXMAN_r8g8b8) {
        dest = pixman_image_create_bits(PIXMAN_r8g8b8, kWidth, kHeight,
                                        reinterpret_cast<std::uint32_t*>(picture.bits()),
                                        picture.stride());
    } else {
        wide.assign(std::size_t{kWidth} * kHeight, 0xFFFFFFFFu);
        dest = pixman_image_create_bits(kFormat, kWidth, kHeight, wide.data(), kWidth * 4);
    }
    constexpr int kMaskStride = 20;
    // pixman wants rows that start on 32-bit boundaries, hence a stride of 20 bytes, or 5 words a
    // row, in a vector of words. The tip's side must not exceed 20, or its rows would overlap.
    std::vector<std::uint32_t> maskBits(kMaskStride * PenTip::kSide / 4);
    auto* mask8 = reinterpret_cast<std::uint8_t*>(maskBits.data());
    const PenTip& tip = BuiltInPatternSet().pattern[tipNumber];
    for (int row = 0; row < PenTip::kSide; ++row) {
        for (int col = 0; col < PenTip::kSide; ++col)
            mask8[row * kMaskStride + col] = tip.At(row, col);
    }
    pixman_image_t* mask = pixman_image_create_bits(PIXMAN_a8, PenTip::kSide, PenTip::kSide,
                                                    maskBits.data(), kMaskStride);
    // pixman's channels have 16 bits, so each byte is doubled: 0x40 becomes 0x4040. Red comes
    // first here but sits in the low byte of 0x203040, so both give the same ink. Alpha is full,
    // which leaves the coverage to the mask.
    const pixman_color_t colour{0x4040, 0x3030, 0x2020, 0xFFFF};
    pixman_image_t* solid = pixman_image_create_solid_fill(&colour);
    int i = 0;
    for (auto _ : state) {
        // pixman places the mask at whole pixels, so the fraction is cut off. Position starts at
        // 20, so the mask's corner starts at 11 and is not clipped at the left or top.
        const int x = static_cast<int>(Position(i, kWidth)) - 9;
        const int y = static_cast<int>(Position(i * 7, kHeight)) - 9;
        pixman_image_composite32(PIXMAN_OP_OVER, solid, mask, dest, 0, 0, 0, 0, x, y, PenTip::kSide,
                                 PenTip::kSide);
        ++i;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TipCells(tipNumber));
    // pixman does not own the bits it was handed, so these calls free only the image objects; the
    // vectors and the picture must outlive them.
    pixman_image_unref(solid);
    pixman_image_unref(mask);
    pixman_image_unref(dest);
}
void PixmanStampTip10(benchmark::State& state) {
    PixmanStamp<PIXMAN_r8g8b8>(state, kBigTip);
}
void PixmanStampTip10Wide(benchmark::State& state) {
    PixmanStamp<PIXMAN_x8r8g8b8>(state, kBigTip);
}
BENCHMARK(PixmanStampTip10)->Name("BM_PixmanStampTip10");
BENCHMARK(PixmanStampTip10Wide)->Name("BM_PixmanStampTip10_x8r8g8b8");
void PixmanStampTipSide(benchmark::State& state) {
    PixmanStamp<PIXMAN_x8r8g8b8>(state, static_cast<int>(state.range(0)));
}
BENCHMARK(PixmanStampTipSide)->Arg(2)->Arg(5)->Arg(10);

// One stroke of 1000 samples 5 pixels apart (a wobbly diagonal), anti-aliased, tip 10, zoom 1.
void BM_AntialiasedStroke1000Tip10(benchmark::State& state) {
    WhitePicture white;
    testing::FakeToolbar toolbar;
    toolbar.state.zoom = 1;
    toolbar.state.editable = 1;
    RedrawRequest request;
    PenTool pen(kPenKind, request);
    pen.Attach(white.picture, toolbar);
    pen.tip = kBigTip;
    std::vector<std::pair<int, int>> path;
    // The path is worked out before timing starts. It begins at (240, 323) and stays within x 40
    // to 440 and y 37 to 603, so the stroke never leaves the picture.
    for (int i = 0; i < 1000; ++i) {
        const double t = i * 0.05;
        path.emplace_back(static_cast<int>(240 + 200 * std::sin(t)),
                          static_cast<int>(320 + 280 * std::sin(t * 0.37) + 3 * std::cos(5 * t)));
    }
    for (auto _ : state) {
        // Each iteration is a complete stroke: the begin and 999 moves make the 1000 samples
        // counted below, and the end repeats the last point.
        pen.StrokeBegin(path[0].first, path[0].second, path[0].first, path[0].second);
        for (std::size_t i = 1; i < path.size(); ++i) {
            pen.StrokeMove(path[i].first, path[i].second, path[i].first, path[i].second);
        }
        pen.StrokeEnd(path.back().first, path.back().second, path.back().first, path.back().second);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_AntialiasedStroke1000Tip10)->Unit(benchmark::kMillisecond);

// One stroke sample: a 5-pixel segment of tip 10 at zoom 1.
void BM_StrokeSample5PixelsTip10(benchmark::State& state) {
    WhitePicture white;
    testing::FakeToolbar toolbar;
    toolbar.state.zoom = 1;
    RedrawRequest request;
    PenTool pen(kPenKind, request);
    pen.Attach(white.picture, toolbar);
    pen.tip = kBigTip;
    // The stroke is begun once, outside the loop, so that each iteration times a single move.
    pen.StrokeBegin(30, 30, 30, 30);
    int x = 30, y = 30, direction = 1;
    for (auto _ : state) {
        x += 5 * direction;
        y += 2;
        // x passes 450 by one step, to 455, and turns; the next step is back at 450, so it does
        // not turn twice. At the left it turns at 25 in the same way.
        if (x > kWidth - 30 || x < 30) direction = -direction;
        if (y > kHeight - 30) y = 30;
        pen.StrokeMove(x, y, x, y);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StrokeSample5PixelsTip10);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
