// Text drawn into pictures: the information line of every preview and the message pictures.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/TextDraw.h"

namespace dorimo {
namespace {

// Times DrawText on a short left-aligned line, a centred message and three lines of large text.
// Each benchmark makes its Surface of 0xFF bytes once, before the loop, so a pass costs the draw
// and not the allocation. Nothing clears the surface in between: from the second pass on, the text
// lands on its own earlier pixels.
struct Surface {
    Surface(std::int32_t width, std::int32_t height)
        : bits(static_cast<std::size_t>(StrideFor(width)) * height, 0xFF),
          buffer{bits.data(), width, height, static_cast<std::int32_t>(bits.size())} {}
    // Must stay declared before buffer, whose initialiser reads the address and size of bits.
    std::vector<std::uint8_t> bits;
    PixelBuffer buffer;
};

void BM_InformationLine(benchmark::State& state) {
    Surface surface(240, 320);
    const FontSpec font{u"ＭＳ Ｐゴシック", 13};
    for (auto _ : state) {
        DrawText(surface.buffer, {0, 2, 240, 16}, u"240x320 24bit 2006/05/01 12:34 写真.jpg", font,
                 MakeColour(0xAA, 0xBB, 0xEF), kTextLeft);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_InformationLine);

void BM_MessagePicture(benchmark::State& state) {
    Surface surface(200, 30);
    for (auto _ : state) {
        DrawText(surface.buffer, {0, 0, 200, 30}, u"File load error", FontSpec{},
                 MakeColour(0x33, 0x33, 0x33), kTextCentre | kTextVCentre | kTextSingleLine);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MessagePicture);

void BM_LargeText(benchmark::State& state) {
    Surface surface(480, 640);
    const FontSpec font{u"ＭＳ Ｐゴシック", 48};
    for (auto _ : state) {
        DrawText(surface.buffer, {0, 0, 480, 640}, u"大きな文字\r\nLarge text\r\n0123456789", font,
                 0, kTextCentre);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LargeText);

}  // namespace
}  // namespace dorimo

BENCHMARK_MAIN();
