// Turns, flips and resampling of whole pictures, against ImageMagick's convert on raw RGB.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "picture/PictureFixtures.h"
#include "picture/PictureTurns.h"
#include "picture/Raster.h"
#include "picture/Resample.h"
#include "picture/UndoHistory.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// A folder of the test's own for the files ImageMagick reads and writes.
class Scratch {
  public:
    Scratch() {
        std::string name = (fs::temp_directory_path() / "dorimo-transforms-XXXXXX").string();
        if (mkdtemp(name.data()) != nullptr) folder_ = name;
    }
    ~Scratch() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }
    fs::path operator/(const char* name) const { return folder_ / name; }

  private:
    fs::path folder_;
};

// Red, green, blue bytes of the pixels, top-down.
std::string Rgb(const PixelBuffer& buffer) {
    std::string bytes;
    for (int y = 0; y < buffer.height; ++y) {
        for (int x = 0; x < buffer.width; ++x) {
            const COLORREF c = ReadPixel(buffer, x, y);
            bytes += {static_cast<char>(RedOf(c)), static_cast<char>(GreenOf(c)),
                      static_cast<char>(BlueOf(c))};
        }
    }
    return bytes;
}

// What convert makes of the buffer with `operation`, as red, green, blue bytes.
std::string Magick(const PixelBuffer& buffer, const std::string& operation) {
    const Scratch scratch;
    const fs::path in = scratch / "in.rgb", out = scratch / "out.rgb";
    std::ofstream(in, std::ios::binary) << Rgb(buffer);
    const std::string command = "convert -size " + std::to_string(buffer.width) + "x" +
                                std::to_string(buffer.height) + " -depth 8 rgb:'" + in.string() +
                                "' " + operation + " -depth 8 rgb:'" + out.string() + "'";
    if (std::system(command.c_str()) != 0) return "convert failed: " + command;
    std::ifstream file(out, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A picture of noise, so that every pixel is told apart.
void MakeNoise(Picture& picture, int width, int height, unsigned seed) {
    testing::MakePicture(picture, width, height);
    std::mt19937 random(seed);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) picture.WritePixel(x, y, random() & 0xFFFFFF);
    }
}

struct Size {
    int width, height;
};
// Odd widths (rows padded), single rows and columns, a width of whole words.
const Size kSizes[] = {{1, 1}, {1, 9}, {9, 1}, {5, 3}, {47, 33}, {64, 64}, {101, 37}};

struct TurnCase {
    Turn turn;
    const char* magick;
};
const TurnCase kTurns[] = {{Turn::Left, "-rotate -90"},
                           {Turn::Right, "-rotate 90"},
                           {Turn::Mirror, "-flop"},
                           {Turn::UpsideDown, "-flip"}};

TEST(PictureTurns, EqualImageMagicksRotationsAndFlipsExactly) {
    for (const Size& size : kSizes) {
        for (const TurnCase& t : kTurns) {
            Picture picture;
            MakeNoise(picture, size.width, size.height, size.width * 31 + size.height);
            const std::string expected = Magick(picture.Surface(), t.magick);
            ASSERT_TRUE(TurnPicture(picture, t.turn));
            const bool quarter = t.turn == Turn::Left || t.turn == Turn::Right;
            EXPECT_EQ(picture.width(), quarter ? size.height : size.width);
            EXPECT_EQ(picture.height(), quarter ? size.width : size.height);
            EXPECT_TRUE(Rgb(picture.Surface()) == expected)
                << size.width << " × " << size.height << " " << t.magick;
        }
    }
}

// A palette picture keeps its palette and transparency through a turn, the undo surface follows
// the turned one, and the inverse turn brings back every byte.
TEST(PictureTurns, KeepThePaletteAndAreUndoneByTheInverseTurn) {
    for (const TurnCase& t : kTurns) {
        Picture picture;
        MakeNoise(picture, 47, 33, 5);
        picture.paletteCount = 3;
        picture.palette[2] = {1, 2, 3};
        picture.hasTransparency = true;
        ASSERT_TRUE(picture.CreateUndoSurface());
        picture.SnapshotForUndo();
        const std::vector<std::uint8_t> before(picture.bits(),
                                               picture.bits() + picture.imageSize());
        const PictureColours colours = picture.Colours();
        ASSERT_TRUE(TurnPicture(picture, t.turn));
        EXPECT_EQ(picture.Colours(), colours);
        EXPECT_EQ(std::memcmp(picture.undoBits(), picture.bits(), picture.imageSize()), 0);
        ASSERT_TRUE(TurnPicture(picture, Inverse(t.turn)));
        EXPECT_EQ(std::vector(picture.bits(), picture.bits() + picture.imageSize()), before)
            << t.magick;
    }
}

// Red, green and blue bytes within one of each other.
std::string FirstFarByte(const std::string& expected, const std::string& actual) {
    if (expected.size() != actual.size()) {
        return "sizes " + std::to_string(expected.size()) + " and " +
               std::to_string(actual.size()) + (expected.size() < 40 ? ": " + expected : "");
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const int e = static_cast<unsigned char>(expected[i]);
        const int a = static_cast<unsigned char>(actual[i]);
        if (std::abs(e - a) > 1) {
            return "byte " + std::to_string(i) + ": " + std::to_string(a) + ", ImageMagick " +
                   std::to_string(e);
        }
    }
    return "";
}

struct ResizeCase {
    Size from, to;
};

// Each case resampled by us and by ImageMagick with `filter`: within one of each other.
void ExpectLikeMagick(std::initializer_list<ResizeCase> cases, const std::string& filter) {
    for (const ResizeCase& c : cases) {
        Picture picture;
        MakeNoise(picture, c.from.width, c.from.height, 9);
        StoredSurface resized(c.to.width, c.to.height);
        Resample(picture.Surface(), resized.View());
        const std::string size = std::to_string(c.to.width) + "x" + std::to_string(c.to.height);
        EXPECT_EQ(
            FirstFarByte(Magick(picture.Surface(), "-filter " + filter + " -resize " + size + "!"),
                         Rgb(resized.View())),
            "")
            << c.from.width << " × " << c.from.height << " to " << size << ", " << filter;
    }
}

TEST(Resample, ShrinkingByWholeFactorsIsWithinOneOfImageMagicksBoxFilter) {
    ExpectLikeMagick({{{40, 30}, {20, 15}},
                      {{99, 33}, {33, 11}},
                      {{7, 1}, {1, 1}},
                      {{1, 40}, {1, 10}},
                      {{64, 48}, {16, 12}},
                      {{9, 9}, {3, 3}},
                      {{101, 37}, {101, 1}},
                      {{102, 6}, {51, 3}}},
                     "box");
}

// Growing, the bilinear mix is ImageMagick's triangle filter; shrinking by other factors the
// average of the area covered, which no filter of ImageMagick's makes, so its plain mean is
// checked instead: a picture of one colour stays that colour, and an edge between two halves
// falls in the pixel that covers both.
TEST(Resample, GrowsAsImageMagicksTriangleFilterAndAveragesWhatItCovers) {
    ExpectLikeMagick({{{5, 3}, {12, 7}}, {{1, 1}, {4, 3}}, {{47, 33}, {100, 80}}}, "triangle");
    Picture flat;
    testing::MakePicture(flat, 47, 33, 0x5080C0);
    StoredSurface shrunk(13, 20);
    Resample(flat.Surface(), shrunk.View());
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 13; ++x) ASSERT_EQ(ReadPixel(shrunk.View(), x, y), 0x5080C0u);
    }
    // Half black, half white across: the middle pixel of three covers both halves.
    Picture halves;
    testing::MakePicture(halves, 4, 1);
    halves.WritePixel(0, 0, 0);
    halves.WritePixel(1, 0, 0);
    StoredSurface three(3, 1);
    Resample(halves.Surface(), three.View());
    EXPECT_EQ(ReadPixel(three.View(), 0, 0), 0u);
    EXPECT_EQ(ReadPixel(three.View(), 1, 0), 0x808080u);
    EXPECT_EQ(ReadPixel(three.View(), 2, 0), 0xFFFFFFu);
}

// Resizing a palette picture maps every pixel back to the nearest palette entry and keeps the
// palette, its count and the transparency; the history takes it back whole.
TEST(Resample, APalettePictureStaysOnItsPaletteAndTheResizeIsUndoneWhole) {
    Picture picture;
    testing::MakePicture(picture, 60, 40);
    picture.paletteCount = 4;
    const COLORREF entries[] = {0x000000, 0xFFFFFF, 0x0000FF, 0x00C000};
    for (int i = 0; i < 4; ++i) {
        picture.palette[i] = {RedOf(entries[i]), GreenOf(entries[i]), BlueOf(entries[i])};
    }
    picture.hasTransparency = true;
    picture.transparentIndex = 2;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 60; ++x) picture.WritePixel(x, y, entries[(x / 3 + y / 5) % 4]);
    }
    UndoHistory history(picture);
    ASSERT_TRUE(history.Start());
    const std::vector<std::uint8_t> before(picture.bits(), picture.bits() + picture.imageSize());
    const PictureColours colours = picture.Colours();

    StoredSurface old;
    ASSERT_TRUE(ResizePicture(picture, 23, 17, old));
    history.CommitReplaced(std::move(old));
    EXPECT_EQ(picture.width(), 23);
    EXPECT_EQ(picture.height(), 17);
    EXPECT_EQ(picture.Colours(), colours);
    const std::set<COLORREF> palette(std::begin(entries), std::end(entries));
    std::set<COLORREF> used;
    for (int y = 0; y < 17; ++y) {
        for (int x = 0; x < 23; ++x) used.insert(picture.ReadPixel(x, y));
    }
    EXPECT_TRUE(std::includes(palette.begin(), palette.end(), used.begin(), used.end()));
    EXPECT_GE(used.size(), 3u);

    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(picture.width(), 60);
    EXPECT_EQ(std::vector(picture.bits(), picture.bits() + picture.imageSize()), before);
    StoredSurface unused;
    EXPECT_FALSE(ResizePicture(picture, 0, 17, unused));
    EXPECT_EQ(picture.width(), 60);
}

TEST(Resample, TheNearestEntryIsTheLeastSquaredDistanceAndTheLowestAmongEquals) {
    Picture picture;
    testing::MakePicture(picture, 2, 1);
    PictureColours colours;
    colours.paletteCount = 3;
    colours.palette[0] = {90, 0, 0};
    colours.palette[1] = {50, 50, 0};
    colours.palette[2] = {0, 90, 0};
    picture.WritePixel(0, 0, MakeColour(80, 5, 0));  // entry 0
    picture.WritePixel(1, 0, MakeColour(0, 0, 0));   // entry 1: the sum of differences says 0
    MapToPalette(picture.Surface(), colours);
    EXPECT_EQ(picture.ReadPixel(0, 0), MakeColour(90, 0, 0));
    EXPECT_EQ(picture.ReadPixel(1, 0), MakeColour(50, 50, 0));
    colours.paletteCount = 2;
    colours.palette[1] = {0, 90, 0};
    picture.WritePixel(1, 0, MakeColour(0, 0, 0));  // equally near both: the lower
    MapToPalette(picture.Surface(), colours);
    EXPECT_EQ(picture.ReadPixel(1, 0), MakeColour(90, 0, 0));
}

}  // namespace
}  // namespace dorimo
