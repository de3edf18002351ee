/*
 * Runs the bitmap loader over a table of tiny files, each paired with the pixels it must give or
 * with nothing when it must be refused. A case builds its file from a BitmapFixture, changing a
 * field before the build or bytes after it; Decode then loads the file, copies it to a surface and
 * reads that back as a grid to compare. A second test feeds the prefixes of the accepted files
 * through the same Decode, where only the memory accesses matter.
 */
#include "imagefiles/bmp/BitmapLoader.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "imagefiles/bmp/BitmapFixtures.h"

namespace dorimo {
namespace {

using Grid = std::vector<std::uint32_t>;  // 0xRRGGBB, top row first

constexpr std::uint32_t R = 0xFF0000, G = 0x00FF00, B = 0x0000FF, W = 0xFFFFFF, K = 0x000000;

std::optional<Grid> Decode(const std::vector<std::uint8_t>& file) {
    const FaultOr<LoadedBitmap> bitmap = LoadedBitmap::Load(file);
    // A refusal becomes an empty optional, which equals the `expected` of the refused cases.
    if (!bitmap) return std::nullopt;
    const std::int32_t w = bitmap->width(), h = bitmap->height();
    // The extra byte behind the surface is a guard: if CopyTo runs over the end, 0xEE is
    // overwritten and the check below fails, in the prefix test too.
    std::vector<std::uint8_t> bits(std::size_t(StrideFor(w)) * std::size_t(h) + 1, 0xEE);
    const PixelBuffer target{bits.data(), w, h, StrideFor(w) * h};
    bitmap->CopyTo(target);
    EXPECT_EQ(bits.back(), 0xEE) << "wrote past the surface";
    Grid grid;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = bits.data() + target.OffsetOf(x, y);
            // Surface bytes lie blue, green, red, so p[2] supplies the top byte of 0xRRGGBB.
            grid.push_back(std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]);
        }
    }
    return grid;
}

std::vector<std::uint8_t> Bytes(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

BitmapFixture Rgb24() {
    BitmapFixture f;  // 2 × 2, bottom row first: red green, then blue white
    // Each row is two pixels of three bytes plus two bytes of padding to reach a multiple of four.
    // Pixels are stored blue first, so 0, 0, 255 is red.
    f.pixels = Bytes({0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0});
    return f;
}

BitmapFixture Indexed(std::uint16_t bits, std::int32_t width, std::int32_t height,
                      std::vector<std::uint8_t> pixels, std::uint32_t compression = 0) {
    BitmapFixture f;
    f.bitCount = bits;
    f.width = width;
    f.height = height;
    f.compression = compression;
    // Indices 0 to 3 give black, red, green and blue; the pixel bytes in the table below are to be
    // read with this order.
    f.palette = {K, R, G, B};
    f.coloursUsed = 4;
    f.pixels = std::move(pixels);
    return f;
}

BitmapFixture BitFields(std::uint16_t bits, std::uint32_t headerSize,
                        std::vector<std::uint32_t> masks, std::vector<std::uint8_t> pixels) {
    BitmapFixture f;
    f.headerSize = headerSize;
    f.bitCount = bits;
    f.width = 4;
    f.height = 1;
    // Without masks the file claims no compression and the loader's default layout applies; with
    // them it claims 3, bit fields.
    f.compression = masks.empty() ? 0 : 3;
    f.masks = std::move(masks);
    f.pixels = std::move(pixels);
    return f;
}

struct LoadCase {
    std::string name;
    // A function, so that the file is built when a test asks for it and not during static
    // initialisation.
    std::function<std::vector<std::uint8_t>()> file;
    std::optional<Grid> expected;  // nothing: the loader refuses the file
};

// Changes fields before the file is built, working on its own copy of the fixture.
std::vector<std::uint8_t> Edited(BitmapFixture f, const std::function<void(BitmapFixture&)>& edit) {
    edit(f);
    return f.Build();
}

// Overwrites bytes of a finished file without growing it, so offset plus length must stay within
// the file.
std::vector<std::uint8_t> Patched(std::vector<std::uint8_t> file, std::size_t offset,
                                  std::vector<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), file.begin() + std::ptrdiff_t(offset));
    return file;
}

// Accepted files come first, refused ones after. Grids list the top row first while most files
// store the bottom row first, so the second stored row opens the grid.
const LoadCase kCases[] = {
    {"Bgr24BottomUp", [] { return Rgb24().Build(); }, Grid{B, W, R, G}},
    {"Bgr24TopDown", [] { return Edited(Rgb24(), [](auto& f) { f.height = -2; }); },
     Grid{R, G, B, W}},
    {"Bgr24LastRowUnpadded", [] { return Edited(Rgb24(), [](auto& f) { f.pixels.resize(14); }); },
     Grid{B, W, R, G}},
    {"OneBit",
     [] {
         // The highest bit is the leftmost pixel: 0xA0 is 1, 0, 1 for the bottom row and 0x40 is
         // 0, 1, 0 for the top one.
         return Indexed(1, 3, 2, Bytes({0xA0, 0, 0, 0, 0x40, 0, 0, 0})).Build();
     },
     Grid{K, R, K, R, K, R}},
    {"FourBitOddWidth",
     [] {
         // The high nibble comes first, giving 1, 2, 3; the low nibble of 0x30 is padding.
         return Indexed(4, 3, 1, Bytes({0x12, 0x30, 0, 0})).Build();
     },
     Grid{R, G, B}},
    {"EightBitIndexPastPaletteIsBlack",
     [] {
         // Index 200 lies past the four palette entries and must come out black, not fail the
         // file.
         return Indexed(8, 3, 1, Bytes({3, 200, 1, 0})).Build();
     },
     Grid{B, K, R}},
    {"ColoursUsedAboveDepthIsClamped",
     [] {
         // One bit can address only two colours, so the claim of 1000 is cut down instead of
         // refused. The top bit of 0x80 selects index 1, red.
         return Edited(Indexed(1, 1, 1, Bytes({0x80, 0, 0, 0})),
                       [](auto& f) { f.coloursUsed = 1000; });
     },
     Grid{R}},
    {"CoreHeader",
     [] {
         return Edited(Indexed(8, 2, 1, Bytes({2, 3, 0, 0})), [](auto& f) { f.headerSize = 12; });
     },
     Grid{G, B}},
    {"Rgb555ByDefault",
     [] {
         // Little-endian 0x7C00, 0x03E0, 0x001F and 0x7FFF, five bits a channel. A full channel of
         // 31 must widen to 255, not 248.
         return BitFields(16, 40, {}, Bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}))
             .Build();
     },
     Grid{R, G, B, W}},
    {"Rgb565BitFields",
     [] {
         return BitFields(16, 40, {0xF800, 0x07E0, 0x001F},
                          Bytes({0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00, 0x00, 0x00}))
             .Build();
     },
     Grid{R, G, B, K}},
    {"Bgrx32",
     [] {
         // The fourth byte of each pixel, 9 here, must not affect the colour.
         return BitFields(32, 40, {}, Bytes({0, 0, 255, 9, 0, 255, 0, 9, 255, 0, 0, 9, 0, 0, 0, 9}))
             .Build();
     },
     Grid{R, G, B, K}},
    {"Rgba32MasksInV5Header",
     [] {
         // These masks put red in the lowest byte, the reverse of the usual order. The first three
         // pixels have alpha 0 and still keep their full colour.
         return BitFields(32, 124, {0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
                          Bytes({255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 255, 0, 255, 255, 255, 255}))
             .Build();
     },
     Grid{R, G, B, W}},
    {"Rle8RunsAbsoluteAndEnd",
     [] {
         // Two of index 1, two of index 2, end of row; then 0, 3 announces three literal indices,
         // followed by a pad byte to an even length, one more of index 3 and the end mark.
         return Indexed(8, 4, 2, Bytes({2, 1, 2, 2, 0, 0, 0, 3, 1, 2, 3, 0, 1, 3, 0, 1}), 1)
             .Build();
     },
     Grid{R, G, B, B, R, R, G, G}},
    {"Rle8DeltaSkipsToIndexZero",
     [] {
         // 0, 2, 1, 1 moves one pixel right and one row up, so the single blue pixel lands in the
         // middle of the top row; all that was skipped is index 0.
         return Indexed(8, 3, 2, Bytes({0, 2, 1, 1, 1, 3, 0, 1}), 1).Build();
     },
     Grid{K, B, K, K, K, K}},
    {"Rle8EndAfterLastRowAccepted",
     [] {
         // The end of row moves past the only row, where an end mark is still valid but a run is
         // not, as Rle8RunAfterLastRow shows.
         return Indexed(8, 1, 1, Bytes({1, 2, 0, 0, 0, 1}), 1).Build();
     },
     Grid{G}},
    {"Rle8StreamEndingWithoutEndMark",
     [] {
         // Data may simply stop; the pixel never reached stays index 0.
         return Indexed(8, 2, 1, Bytes({1, 2}), 1).Build();
     },
     Grid{G, K}},
    {"Rle8RunIntoRowPadding",
     [] {
         // The fourth pixel falls into the padding of a three-pixel row, which is four bytes long,
         // and is dropped.
         return Indexed(8, 3, 1, Bytes({4, 1, 0, 1}), 1).Build();
     },
     Grid{R, R, R}},
    {"BitFieldsWithoutStoredMasks",
     [] {
         auto f = BitFields(16, 40, {}, Bytes({0x00, 0x7C, 0xE0, 0x03, 0x1F, 0x00, 0xFF, 0x7F}));
         // Set after the helper, which picks 0 when no masks are given. The default 5-5-5 layout
         // must then apply, hence the same grid as Rgb555ByDefault.
         f.compression = 3;
         return f.Build();
     },
     Grid{R, G, B, W}},
    {"Rle4OddRun",
     [] {
         // A run alternates between the two nibbles: 1, 2, 1, 2, 1.
         return Indexed(4, 5, 1, Bytes({5, 0x12, 0, 1}), 2).Build();
     },
     Grid{R, G, R, G, R}},
    {"Rle4OddAbsolute",
     [] {
         return Indexed(4, 3, 1, Bytes({0, 3, 0x12, 0x30, 0, 1}), 2).Build();
     },
     Grid{R, G, B}},

    {"NotBm",
     [] {
         return Patched(Rgb24().Build(), 0, {'G', 'I'});
     },
     std::nullopt},
    {"UnknownHeaderSize", [] { return Edited(Rgb24(), [](auto& f) { f.headerSize = 20; }); },
     std::nullopt},
    {"OffsetPastFile",
     [] {
         // Little-endian 1000 in the header's pixel offset field, far beyond the end of this small
         // file.
         return Patched(Rgb24().Build(), 10, {0xE8, 0x03, 0, 0});
     },
     std::nullopt},
    {"OffsetInsideHeaders", [] { return Edited(Rgb24(), [](auto& f) { f.pixelOffset = 20; }); },
     std::nullopt},
    {"RowsMissing", [] { return Edited(Rgb24(), [](auto& f) { f.pixels.resize(8); }); },
     std::nullopt},
    {"HeightIntMin", [] { return Edited(Rgb24(), [](auto& f) { f.height = INT_MIN; }); },
     std::nullopt},
    {"HugeClaimFromTinyFile",
     [] { return Edited(Rgb24(), [](auto& f) { f.width = f.height = 100000; }); }, std::nullopt},
    {"WidthZero", [] { return Edited(Rgb24(), [](auto& f) { f.width = 0; }); }, std::nullopt},
    {"WidthAbove65535",
     [] {
         return Edited(Rgb24(), [](auto& f) {
             f.width = 65536;
             f.height = 1;
         });
     },
     std::nullopt},
    {"JpegCompression", [] { return Edited(Rgb24(), [](auto& f) { f.compression = 4; }); },
     std::nullopt},
    {"Rle8WithWrongDepth", [] { return Edited(Rgb24(), [](auto& f) { f.compression = 1; }); },
     std::nullopt},
    {"RleTopDown",
     [] {
         // The stream would decode with a height of 1; only the negative height makes the file
         // unacceptable.
         return Edited(Indexed(8, 1, 1, Bytes({1, 2, 0, 1}), 1), [](auto& f) { f.height = -1; });
     },
     std::nullopt},
    {"Rle8RunPastRowEnd",
     [] {
         // Five pixels exceed even the padded row of four bytes, unlike the run in
         // Rle8RunIntoRowPadding.
         return Indexed(8, 2, 1, Bytes({5, 1, 0, 1}), 1).Build();
     },
     std::nullopt},
    {"Rle8AbsolutePastRowEnd",
     [] {
         // All five literals and their pad byte are present, so the refusal is for the row's
         // length and not for missing data.
         return Indexed(8, 2, 1, Bytes({0, 5, 1, 1, 1, 1, 1, 0, 0, 1}), 1).Build();
     },
     std::nullopt},
    {"Rle8AbsoluteTruncated",
     [] {
         // Four literals are announced and only two follow.
         return Indexed(8, 4, 1, Bytes({0, 4, 1, 1}), 1).Build();
     },
     std::nullopt},
    {"Rle8DeltaOutside",
     [] {
         return Indexed(8, 2, 2, Bytes({0, 2, 5, 0, 0, 1}), 1).Build();
     },
     std::nullopt},
    {"Rle8RunAfterLastRow",
     [] {
         return Indexed(8, 1, 1, Bytes({1, 1, 0, 0, 1, 1}), 1).Build();
     },
     std::nullopt},
    {"Rle4RunPastRowEnd",
     [] {
         // A padded row of four bytes holds eight 4-bit pixels, so a run of nine is too long even
         // with the padding.
         return Indexed(4, 3, 1, Bytes({9, 0x11, 0, 1}), 2).Build();
     },
     std::nullopt},
    {"BitFieldMasksCutOff",
     [] {
         auto f = BitFields(16, 40, {0xF800, 0x07E0, 0x001F}, {});
         // The three masks would take bytes 54 to 65, behind the 14-byte file header and the
         // 40-byte info header; the file ends at 60, inside the second mask.
         f.pixelOffset = 60;
         auto file = f.Build();
         file.resize(60);
         return file;
     },
     std::nullopt},
};

class BitmapLoaderTest : public testing::TestWithParam<LoadCase> {};

TEST_P(BitmapLoaderTest, DecodesOrRefuses) {
    const LoadCase& c = GetParam();
    EXPECT_EQ(Decode(c.file()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Files, BitmapLoaderTest, testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// A loop over every prefix of a few valid files: a truncated file is refused or decoded, never
// read past its end (the sanitizer build checks the reads).
TEST(BitmapLoaderTruncation, EveryPrefixIsHandled) {
    for (const LoadCase& c : kCases) {
        // Refused cases are left out, as the test is about cutting files that are valid when
        // whole.
        if (!c.expected) continue;
        const std::vector<std::uint8_t> full = c.file();
        for (std::size_t size = 0; size < full.size(); ++size) {
            const std::vector<std::uint8_t> prefix(full.begin(),
                                                   full.begin() + std::ptrdiff_t(size));
            // The result is ignored because a prefix may be either decoded or refused. Each prefix
            // is a vector of its own, so a read past its end leaves the allocation and the
            // sanitizer can see it.
            Decode(prefix);
        }
    }
}

}  // namespace
}  // namespace dorimo
