#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "imagefiles/gif/GifRowPainting.h"

namespace dorimo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using RunPainter = void (*)(std::uint8_t*, const std::uint8_t*, int, const PackedColours&);

// Every entry a colour of three different bytes, so a byte in the wrong place shows.
PackedColours TestColours() {
    GifColourTable table;
    for (int i = 0; i < 256; ++i) {
        table.rgb[i * 3] = static_cast<std::uint8_t>(i);
        table.rgb[i * 3 + 1] = static_cast<std::uint8_t>(i * 7 + 1);
        table.rgb[i * 3 + 2] = static_cast<std::uint8_t>(255 - i);
    }
    table.count = 256;
    return PackColours(table);
}

constexpr std::uint8_t kUntouched = 0xA5;
constexpr std::size_t kMargin = 64;

// The run painted `offset` bytes past a 64-byte boundary into a row of untouched bytes, and the
// row as it must then be: blue, green, red of each index, nothing changed around the run.
struct PaintedRun {
    Bytes row;
    Bytes expected;
};

PaintedRun Paint(RunPainter paint, std::size_t offset, int count) {
    static const PackedColours colours = TestColours();
    Bytes indices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) indices[i] = static_cast<std::uint8_t>(i * 37 + count);
    const std::size_t size = kMargin + offset + std::size_t(count) * 3 + kMargin;
    alignas(64) static std::uint8_t storage[kMargin * 2 + 64 + 3 * 2000 + kMargin];
    std::fill(storage, storage + size, kUntouched);
    paint(storage + kMargin + offset, indices.data(), count, colours);
    FinishStreamedRuns();
    PaintedRun run{Bytes(storage, storage + size), Bytes(size, kUntouched)};
    for (int i = 0; i < count; ++i) {
        std::uint8_t* pixel = &run.expected[kMargin + offset + std::size_t(i) * 3];
        const std::uint8_t index = indices[i];
        pixel[0] = static_cast<std::uint8_t>(255 - index);
        pixel[1] = static_cast<std::uint8_t>(index * 7 + 1);
        pixel[2] = index;
    }
    return run;
}

// Runs starting at every offset from a 16-byte boundary (the streamed stores' alignment), of
// every length up to several blocks of sixteen pixels and around the edges of a long one, odd
// lengths among them: the pixels before the first boundary, whole blocks, and the rest.
TEST(GifRowPainting, EveryStartAndLengthPaintsTheRunAndNothingElse) {
    const struct {
        const char* name;
        RunPainter paint;
    } painters[] = {{"PaintOpaqueRun", PaintOpaqueRun}, {"StreamOpaqueRun", StreamOpaqueRun}};
    std::vector<int> counts;
    for (int count = 1; count <= 100; ++count) counts.push_back(count);
    for (int count : {1023, 1024, 1025, 1999, 2000}) counts.push_back(count);
    for (const auto& painter : painters) {
        for (std::size_t offset = 0; offset < 64; ++offset) {
            for (int count : counts) {
                const PaintedRun run = Paint(painter.paint, offset, count);
                ASSERT_EQ(run.row, run.expected)
                    << painter.name << " at offset " << offset << ", " << count << " pixels";
            }
        }
    }
}

}  // namespace
}  // namespace dorimo
