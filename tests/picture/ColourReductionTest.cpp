/*
 * Checks the reduction of a 24-bit picture to at most 256 colours. Pictures with more colours are
 * compared, entry by entry and pixel by pixel, with a plain implementation of the network run on
 * the same bytes. Pictures with few colours must come through unchanged with an exact palette. The
 * helpers read the surface in memory order, apart from the row padding, because both the network
 * and the palette order depend on that walk. Progress reports and a picture without a surface are
 * tested last.
 */
#include "picture/ColourReduction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "PictureFixtures.h"
#include "PlainNeuQuant.h"

namespace dorimo {
namespace {

// A noisy gradient: every pixel differs from its neighbours, so the picture has many colours.
void MakeNoisyPicture(Picture& picture, int width, int height, unsigned seed) {
    // The surface must exist before pixels are written. The generator's sequence is fixed by the
    // standard, so one seed gives the same picture everywhere.
    testing::MakePicture(picture, width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int noise = int(random() % 64);
            picture.WritePixel(x, y,
                               MakeColour((x * 7 + noise) & 255, (y * 5 + noise) & 255,
                                          (x * y + 3 * noise) & 255));
        }
    }
}

// The memory rows without their padding: what the network learns from.
std::vector<std::uint8_t> MemoryOrderPixels(const Picture& picture) {
    // Here row counts rows in memory, not y. Leaving the padding out makes pixel i start at byte 3
    // * i, which the tests index by.
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < picture.height(); ++row) {
        const std::uint8_t* start = picture.bits() + std::size_t(picture.stride()) * row;
        bytes.insert(bytes.end(), start, start + 3 * picture.width());
    }
    return bytes;
}

std::vector<std::uint8_t> PaddingBytes(const Picture& picture) {
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < picture.height(); ++row) {
        const std::uint8_t* start = picture.bits() + std::size_t(picture.stride()) * row;
        bytes.insert(bytes.end(), start + 3 * picture.width(), start + picture.stride());
    }
    return bytes;
}

// Fills the padding with a marker so that a reduction writing past the last pixel of a row is
// noticed. At width 41 a row has 123 pixel bytes and one byte of padding; at width 40 there is
// none.
void MarkPadding(Picture& picture) {
    for (int row = 0; row < picture.height(); ++row) {
        std::uint8_t* start = picture.bits() + std::size_t(picture.stride()) * row;
        std::memset(start + 3 * picture.width(), 0x5A, picture.stride() - 3 * picture.width());
    }
}

// Pixel bytes are in the order blue, green, red. Only the first paletteCount entries count, so an
// empty palette matches nothing.
bool InPalette(const Picture& picture, const std::uint8_t* pixel) {
    for (int i = 0; i < picture.paletteCount; ++i) {
        const PaletteEntry& e = picture.palette[i];
        if (e.blue == pixel[0] && e.green == pixel[1] && e.red == pixel[2]) return true;
    }
    return false;
}

// Wide and narrow pictures, rows with 0 to 3 bytes of padding, and the small pictures that
// need the network's guards (257 and 502 pixels of more than 256 colours).
TEST(ColourReduction, EveryPixelBecomesTheEntryThePlainReadingChooses) {
    struct Case {
        int width, height;
    };
    for (const Case& c : std::initializer_list<Case>{
             {40, 30}, {41, 30}, {42, 25}, {43, 23}, {257, 1}, {1, 502}, {600, 2}}) {
        Picture picture;
        MakeNoisyPicture(picture, c.width, c.height, c.width * 31 + c.height);
        MarkPadding(picture);
        // Copied before the call because the reduction overwrites the pixels in place, and the
        // plain version must learn from the original ones.
        const std::vector<std::uint8_t> before = MemoryOrderPixels(picture);
        const testing::PlainNeuQuantResult plain = testing::RunPlainNeuQuant(before);

        ASSERT_TRUE(ReduceTo256Colours(picture));
        EXPECT_EQ(picture.paletteCount, 256);
        // The entries must agree position by position, so a palette with the same colours in
        // another order fails.
        for (int i = 0; i < 256; ++i) {
            const PaletteEntry& e = picture.palette[i];
            EXPECT_EQ(e.blue, plain.colourMap[3 * i]);
            EXPECT_EQ(e.green, plain.colourMap[3 * i + 1]);
            EXPECT_EQ(e.red, plain.colourMap[3 * i + 2]);
        }
        const std::vector<std::uint8_t> after = MemoryOrderPixels(picture);
        for (std::size_t i = 0; i < plain.indices.size(); ++i) {
            // ASSERT ends the whole test at the first wrong pixel, which avoids thousands of
            // messages but also skips the remaining sizes.
            ASSERT_TRUE(InPalette(picture, &after[3 * i])) << c.width << " wide, pixel " << i;
            ASSERT_EQ(0, std::memcmp(&after[3 * i], &plain.colourMap[3 * plain.indices[i]], 3))
                << c.width << " wide, pixel " << i;
        }
        for (const std::uint8_t padding : PaddingBytes(picture)) ASSERT_EQ(padding, 0x5A);
    }
}

TEST(ColourReduction, SmallPictureOfFewColoursKeepsThemAll) {
    struct Case {
        int width, height, colours;
    };
    // The case 257 by 1 has exactly 256 colours, the most a palette holds: its last pixel repeats
    // colour 0. The case 3 by 167 has 501 pixels but only 7 colours.
    for (const Case& c : std::initializer_list<Case>{
             {1, 1, 1}, {99, 1, 99}, {10, 10, 100}, {257, 1, 256}, {3, 167, 7}}) {
        Picture picture;
        testing::MakePicture(picture, c.width, c.height);
        for (int i = 0; i < c.width * c.height; ++i) {
            const int colour = i % c.colours;
            picture.WritePixel(i % c.width, i / c.width, MakeColour(colour, 255 - colour, 3));
        }
        // Set beforehand so that the check below proves the reduction clears the flag.
        picture.hasTransparency = true;
        const std::vector<std::uint8_t> before = MemoryOrderPixels(picture);

        ASSERT_TRUE(ReduceTo256Colours(picture));
        EXPECT_EQ(picture.paletteCount, c.colours);
        EXPECT_FALSE(picture.hasTransparency);
        EXPECT_EQ(MemoryOrderPixels(picture), before);
        // In the order the memory walk meets them, from the bottom row up.
        EXPECT_EQ(picture.palette[0].blue, before[0]);
        // For the 10 by 10 picture the walk begins at the left of row 9, so the first entry is
        // colour 90, not colour 0.
        EXPECT_EQ(picture.palette[0].green, before[1]);
        EXPECT_EQ(picture.palette[0].red, before[2]);
        for (int i = 0; i < c.width * c.height; ++i)
            ASSERT_TRUE(InPalette(picture, &before[3 * i]));
    }
}

TEST(ColourReduction, ReportsGrowingProgressUpToTheEnd) {
    Picture picture;
    MakeNoisyPicture(picture, 120, 90, 3);
    std::vector<int> reports;
    ASSERT_TRUE(ReduceTo256Colours(picture, [&](int percent) { reports.push_back(percent); }));
    ASSERT_GE(reports.size(), 10u);
    EXPECT_EQ(reports.front(), 0);
    EXPECT_EQ(reports.back(), 100);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    // No two neighbours are equal; together with the sorted order this means each report is
    // strictly larger than the one before.
    EXPECT_EQ(std::adjacent_find(reports.begin(), reports.end()), reports.end());
}

// A default-constructed picture has no pixels to walk, so the call must return false and leave the
// palette empty.
TEST(ColourReduction, RefusesAPictureWithoutSurface) {
    Picture picture;
    EXPECT_FALSE(ReduceTo256Colours(picture));
    EXPECT_EQ(picture.paletteCount, 0);
}

}  // namespace
}  // namespace dorimo
