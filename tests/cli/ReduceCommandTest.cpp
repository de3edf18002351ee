/*
 * Checks the reduce command, which brings a picture down to a palette of colours. Noisy bitmaps
 * made by ImageMagick go through the command, and the BMP it writes is compared pixel by pixel
 * with a separate NeuQuant implementation run in the test. That BMP then serves as the reference
 * for the GIF and PNG results, which ImageMagick compares with it. A second test gives bad
 * arguments and a missing input and checks exit status, message and that nothing was written.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../picture/PlainNeuQuant.h"
#include "RunCli.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunCli;

// A version 3 BMP has a 14-byte file header and a 40-byte info header; a 24-bit one has no colour
// table, so the pixels follow directly.
constexpr std::size_t kBmpHeaders = 54;

class ReduceCommand : public ::testing::Test {
  protected:
    // Captured output goes to the top folder, apart from the pictures, so the search for leftover
    // files in the storage root does not meet it.
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        return RunCli(arguments, places.top());
    }
    std::string In(const std::string& name) const { return (places.root() / name).native(); }
    // A noisy photo-like 24-bit BMP: far more than 256 colours.
    void MakeBmp(const std::string& name, int width, int height) {
        // The fixed seed makes the noise repeatable. The BMP3: prefix forces the header layout
        // that kBmpHeaders relies on.
        const std::string command = "convert -seed 3 -size " + std::to_string(width) + "x" +
                                    std::to_string(height) +
                                    " plasma:fractal -attenuate 0.3 +noise Gaussian -depth 8 "
                                    "BMP3:'" +
                                    In(name) + "'";
        // A failed ASSERT leaves just this helper; the calling test runs on.
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    std::string ImageMagick(const std::string& command) {
        const fs::path result = places.top() / "magick.txt";
        // Standard error is captured too, because compare prints its metric there. The exit status
        // is ignored, since callers judge the text; the result file is overwritten by the next
        // call.
        std::system((command + " > '" + result.native() + "' 2>&1").c_str());
        return ReadHostFile(result);
    }

    TestPlaces places;
};

// The pixels of a 24-bit BMP in memory order, the rows without their padding.
std::vector<std::uint8_t> BmpPixels(const std::string& file, int width, int height) {
    const std::string bytes = ReadHostFile(file);
    // Rows are padded to a multiple of four bytes. For width 61 that is 183 bytes of pixels, and
    // (183 + 3) / 4 * 4 = 184 in integer arithmetic.
    const std::size_t stride = (3 * width + 3) / 4 * 4;
    std::vector<std::uint8_t> pixels;
    for (int row = 0; row < height; ++row) {
        const std::size_t start = kBmpHeaders + stride * row;
        pixels.insert(pixels.end(), bytes.begin() + start, bytes.begin() + start + 3 * width);
    }
    return pixels;
}

TEST_F(ReduceCommand, WritesTheNetworksColoursAsBmpAndGif) {
    const int width = 61, height = 43;  // rows padded by one byte
    MakeBmp("in.bmp", width, height);
    const std::vector<std::uint8_t> before = BmpPixels(In("in.bmp"), width, height);
    const auto bmp = Run({"reduce", In("in.bmp"), In("out.bmp")});
    ASSERT_EQ(bmp.exitStatus, 0) << bmp.err;
    EXPECT_EQ(bmp.err, "");  // no progress line: standard error is no terminal here

    // The reference gets the same bytes without padding, in the file's own row and channel order.
    // The output is read the same way, so neither needs converting.
    const testing::PlainNeuQuantResult plain = testing::RunPlainNeuQuant(before);
    const std::vector<std::uint8_t> after = BmpPixels(In("out.bmp"), width, height);
    // Guards the indexing below, which reads three bytes of the output for each palette index.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < plain.indices.size(); ++i) {
        for (int c = 0; c < 3; ++c) {
            // A pixel's expected colour is the colour map entry its index names: index 5 stands
            // for bytes 15 to 17 of the map.
            ASSERT_EQ(after[3 * i + c], plain.colourMap[3 * plain.indices[i] + c]) << "pixel " << i;
        }
    }

    ASSERT_EQ(Run({"reduce", In("in.bmp"), In("out.gif")}).exitStatus, 0);
    // The AE metric counts differing pixels, so "0" means the two pictures have the same colours
    // everywhere.
    EXPECT_EQ(
        ImageMagick("compare -metric AE '" + In("out.gif") + "' '" + In("out.bmp") + "' null:"),
        "0");
    // Through PNG: in as a 24-bit one, out as a palette one, the same colours.
    ASSERT_EQ(Run({"convert", In("in.bmp"), In("in.png")}).exitStatus, 0);
    ASSERT_EQ(Run({"reduce", In("in.png"), In("out.png")}).exitStatus, 0);
    EXPECT_EQ(ImageMagick("identify -format %[type] '" + In("out.png") + "'"), "Palette");
    EXPECT_EQ(
        ImageMagick("compare -metric AE '" + In("out.png") + "' '" + In("out.bmp") + "' null:"),
        "0");
    EXPECT_EQ(BmpPixels(In("in.bmp"), width, height), before);
    // A finished run must leave no file with "partial" in its name beside the results.
    for (const auto& entry : fs::directory_iterator(places.root())) {
        EXPECT_THAT(entry.path().filename().native(), ::testing::Not(HasSubstr("partial")));
    }
}

TEST_F(ReduceCommand, RefusesWhatItCannotDo) {
    MakeBmp("in.bmp", 30, 20);
    const std::string original = ReadHostFile(In("in.bmp"));
    // A link has another name but leads to the input, so comparing the two paths as text would not
    // be enough to notice it.
    fs::create_symlink(In("in.bmp"), In("link.bmp"));
    struct Case {
        std::vector<std::string> arguments;
        int exitStatus;
        std::string message;
    };
    // Status 2 stands for arguments that are refused, status 1 for an input that cannot be read as
    // a picture.
    for (const Case& c : std::vector<Case>{
             {{"reduce", In("in.bmp"), In("in.bmp")}, 2, "OUT must not be IN"},
             {{"reduce", In("in.bmp"), In("link.bmp")}, 2, "OUT must not be IN"},
             {{"reduce", In("in.bmp"), In("out.jpg")}, 2, "OUT must end in .gif, .bmp or .png"},
             {{"reduce", In("in.bmp")}, 2, "give IN and OUT"},
             {{"reduce", In("missing.bmp"), In("out.gif")}, 1, "is not a picture"},
         }) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.message;
        EXPECT_THAT(run.err, HasSubstr(c.message));
    }
    // This also covers the link row: writing through link.bmp would have changed in.bmp.
    EXPECT_EQ(ReadHostFile(In("in.bmp")), original);
    EXPECT_FALSE(fs::exists(In("out.gif")));
    EXPECT_FALSE(fs::exists(In("out.jpg")));
}

}  // namespace
}  // namespace dorimo
