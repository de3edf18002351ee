// Files we write decode in giflib to our indices and palette; files giflib and ImageMagick write
// read in ours as giflib sees them.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/gif/GifCommentRewrite.h"
#include "imagefiles/gif/GifIndexMap.h"
#include "imagefiles/gif/GifReader.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/gif/GiflibMemory.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::Rgb;

// A file as giflib decodes it; closed when destroyed.
class GiflibFile {
  public:
    // DGifOpen reads the header and DGifSlurp then decodes the whole file into memory. If the
    // slurp fails, the handle is closed and set to null here, so operator bool reports the failure
    // and the destructor does not close it a second time. Test the object before using it:
    // operator-> hands out a null pointer after a failed open.
    explicit GiflibFile(const Bytes& bytes) : source_{&bytes} {
        int error = 0;
        gif_ = DGifOpen(&source_, testing::GiflibReadFromMemory, &error);
        if (gif_ && DGifSlurp(gif_) != GIF_OK) {
            DGifCloseFile(gif_, &error);
            gif_ = nullptr;
        }
    }
    ~GiflibFile() {
        int error = 0;
        if (gif_) DGifCloseFile(gif_, &error);
    }
    GifFileType* operator->() const { return gif_; }
    explicit operator bool() const { return gif_ != nullptr; }

    // A frame without a graphic control block must come out with no transparent colour. Zeroing
    // the struct alone would make index 0 transparent, because NO_TRANSPARENT_COLOR is -1.
    GraphicsControlBlock Control(int frame) const {
        GraphicsControlBlock control{};
        control.TransparentColor = NO_TRANSPARENT_COLOR;
        DGifSavedExtensionToGCB(gif_, frame, &control);
        return control;
    }

    // The frame drawn by the program's rules: on black (or, for the first frame, on the first
    // transparent colour from the global table), or over `previous` for disposal 1.
    std::vector<COLORREF> Render(int frame, const std::vector<COLORREF>& previous) const {
        const GraphicsControlBlock control = Control(frame);
        const int transparent = control.TransparentColor;
        const ColorMapObject* global = gif_->SColorMap;
        // A missing table or an index past its end gives black, the result GifReaderTest expects
        // of our reader for the same input.
        auto colour = [](const ColorMapObject* map, int index) {
            if (!map || index >= map->ColorCount) return COLORREF{0};
            const GifColorType c = map->Colors[index];
            return MakeColour(c.Red, c.Green, c.Blue);
        };
        std::vector<COLORREF> pixels(std::size_t(gif_->SWidth) * gif_->SHeight, 0);
        // The fill takes the transparent index through the global table even if the frame brings a
        // local one, and it covers the whole screen, not just the frame's rectangle.
        if (frame == 0 && transparent != NO_TRANSPARENT_COLOR) {
            std::fill(pixels.begin(), pixels.end(), colour(global, transparent));
        }
        // The disposal mode asked here is that of the frame being drawn, not of the one before it.
        // `previous` must therefore be the rendering of frame - 1 at full screen size; frame 0
        // ignores it, so an empty vector will do there.
        if (frame > 0 && control.DisposalMode == DISPOSE_DO_NOT) pixels = previous;
        const SavedImage& image = gif_->SavedImages[frame];
        const GifImageDesc& d = image.ImageDesc;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : global;
        for (int y = 0; y < d.Height; ++y) {
            for (int x = 0; x < d.Width; ++x) {
                // DGifSlurp stores one byte per pixel and has already put interlaced rows in
                // display order, so plain row arithmetic works for both layouts.
                const int index = image.RasterBits[std::size_t(y) * d.Width + x];
                const int px = d.Left + x, py = d.Top + y;
                // Offsets in a GIF are unsigned, so a frame can leave the screen at the right and
                // bottom edges but not at the left or top. With no transparent colour the
                // comparison is against -1, which a byte index cannot equal.
                if (index == transparent || px >= gif_->SWidth || py >= gif_->SHeight) continue;
                pixels[std::size_t(py) * gif_->SWidth + px] = colour(map, index);
            }
        }
        return pixels;
    }

  private:
    // DGifOpen is given the address of this member, so it has to stay in place for as long as the
    // handle is open.
    testing::GiflibSource source_;
    GifFileType* gif_ = nullptr;
};

// Reads the file with ours and checks frame count and every frame against giflib.
void ExpectReadAsGiflibDoes(const Bytes& bytes, const std::string& name) {
    // The assertions below leave this helper, not the calling test, so a caller's loop goes on to
    // its next file. The trace puts the file's name into the failure message.
    SCOPED_TRACE(name);
    GiflibFile peer(bytes);
    ASSERT_TRUE(peer);
    Picture picture;
    GifAnimation animation;
    ASSERT_TRUE(animation.Open(picture, bytes, nullptr));
    ASSERT_EQ(picture.frameCount, peer->ImageCount);
    std::vector<COLORREF> expected;
    for (int frame = 0; frame < peer->ImageCount; ++frame) {
        if (frame > 0) {
            ASSERT_TRUE(animation.NextGifFrame(picture));
        }
        // Both sides move in step: NextGifFrame redraws the picture from its own last state, while
        // Render builds on the vector it returned one round earlier. Skipping a frame on either
        // side would spoil the later ones that use disposal 1.
        expected = peer.Render(frame, expected);
        ASSERT_EQ(testing::FirstWrongPixel(picture, expected), "") << "frame " << frame;
    }
}

TEST(GifPeer, GiflibDecodesOurFilesToOurIndicesAndPalette) {
    struct Case {
        int width, height;
        unsigned seed;
    };
    for (const Case c : {Case{320, 240, 1}, Case{47, 33, 2}, Case{1, 1, 3}, Case{1000, 3, 4}}) {
        std::vector<Rgb> palette;
        for (int i = 0; i < 256; ++i) {
            // Red equals the index, so no two entries share a colour and each index must come back
            // as itself. With repeated colours the writer would pick the first match and the
            // comparison of indices would fail. Blue wraps at 256: entry 40 gets 280 - 256 = 24.
            palette.push_back({std::uint8_t(i), std::uint8_t(255 - i), std::uint8_t(i * 7)});
        }
        const Bytes indices = testing::RandomIndices(std::size_t(c.width) * c.height, c.seed);
        Picture picture;
        testing::MakePalettePicture(picture, c.width, c.height, indices, palette);
        const auto bytes = EncodeGif(picture);
        ASSERT_TRUE(bytes);
        GiflibFile peer(*bytes);
        ASSERT_TRUE(peer) << c.width << " x " << c.height;
        ASSERT_EQ(peer->ImageCount, 1);
        EXPECT_EQ(peer->SWidth, c.width);
        EXPECT_EQ(peer->SHeight, c.height);
        const SavedImage& image = peer->SavedImages[0];
        EXPECT_EQ(Bytes(image.RasterBits, image.RasterBits + indices.size()), indices);
        ASSERT_EQ(peer->SColorMap->ColorCount, 256);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(peer->SColorMap->Colors[i].Red, palette[i].red);
            EXPECT_EQ(peer->SColorMap->Colors[i].Blue, palette[i].blue);
        }
        // giflib lists a frame's extension blocks in file order, so this also pins the comment as
        // the first block ahead of the image.
        ASSERT_GE(image.ExtensionBlockCount, 2);
        EXPECT_EQ(image.ExtensionBlocks[0].Function, COMMENT_EXT_FUNC_CODE);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(image.ExtensionBlocks[0].Bytes)),
                  "Mobile Painting dori 06:05");
    }
}

TEST(GifPeer, MapsEachPixelToTheFirstEntryOfItsColourElse255) {
    // Entry 1 repeats entry 0; entry 255 holds a colour that also sits in a pixel.
    std::vector<Rgb> palette(256, Rgb{50, 50, 50});
    palette[0] = palette[1] = {1, 1, 1};
    palette[255] = {2, 2, 2};
    Picture picture;
    testing::MakePalettePicture(picture, 3, 1, {1, 255, 7}, palette);
    // WritePixel changes the pixel but leaves the table alone, which makes a colour that no entry
    // holds.
    picture.WritePixel(2, 0, MakeColour(3, 3, 3));  // in no entry at all
    // Pixel 0 was made from entry 1, but entry 0 has the same colour and comes first. Pixel 1
    // finds its colour in entry 255 itself. Pixel 2 has no match and falls back to 255, so it will
    // be shown as (2, 2, 2).
    const Bytes expected = {0, 255, 255};
    EXPECT_EQ(BuildGifIndexMap(picture), expected);
    const auto gif = EncodeGif(picture);
    ASSERT_TRUE(gif);
    GiflibFile peer(*gif);
    ASSERT_TRUE(peer);
    const SavedImage& image = peer->SavedImages[0];
    EXPECT_EQ(Bytes(image.RasterBits, image.RasterBits + 3), expected);
    EXPECT_EQ(peer->SColorMap->Colors[255].Red, 2);
}

// A file written with giflib's encoder: three frames, the first interlaced with a transparent
// colour, the second and third with local tables at offsets, a long comment, disposals 1 and 2.
Bytes WrittenByGiflib() {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, testing::GiflibWriteToMemory, &error);
    // Extensions belong to GIF89a, and the signature goes out with the screen descriptor, so the
    // version has to be set before EGifPutScreenDesc.
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colours(16);
    for (int i = 0; i < 16; ++i) colours[i] = {GifByteType(i * 16), GifByteType(i * 3), 200};
    ColorMapObject* global = GifMakeMapObject(16, colours.data());
    EGifPutScreenDesc(gif, 30, 20, 4, 0, global);
    // A sub-block holds at most 255 bytes, so 300 characters are split into 255 and 45 and the
    // reader has to join them again.
    EGifPutComment(gif, std::string(300, 'c').c_str());

    // Writes the block that governs the next image, so it has to be called right before that
    // image's descriptor. The delay is 5 hundredths of a second.
    auto control = [&](int disposal, int transparent) {
        GraphicsControlBlock gcb{disposal, false, 5, transparent};
        GifByteType bytes[4];
        EGifGCBToExtension(&gcb, bytes);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, bytes);
    };
    const Bytes first = testing::RandomIndices(30 * 20, 11);
    control(DISPOSE_DO_NOT, 3);
    EGifPutImageDesc(gif, 0, 0, 30, 20, true, nullptr);
    // EGifPutLine writes rows in the order it is given them, so the interlacing is done here. For
    // 20 rows the passes hold 3 (0, 8, 16), 2 (4, 12), 5 (2, 6, 10, 14, 18) and the 10 odd rows,
    // 20 in total.
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int row = starts[pass]; row < 20; row += steps[pass]) {
            Bytes line(first.begin() + row * 30, first.begin() + row * 30 + 30);
            for (auto& index : line) index &= 15;
            EGifPutLine(gif, line.data(), 30);
        }
    }
    // The local table is entries 8 to 11 of the global colours, so index 1 means a different
    // colour in each table and a reader that uses the wrong one is caught.
    ColorMapObject* local = GifMakeMapObject(4, colours.data() + 8);
    control(DISPOSE_DO_NOT, 1);
    EGifPutImageDesc(gif, 5, 4, 12, 9, false, local);
    Bytes second = testing::RandomIndices(12 * 9, 12);
    for (auto& index : second) index &= 3;
    EGifPutLine(gif, second.data(), static_cast<int>(second.size()));
    control(DISPOSE_BACKGROUND, 0);
    // Past the screen, with a local table again: giflib leaks a local table that a frame
    // without one replaces.
    EGifPutImageDesc(gif, 20, 15, 15, 10, false, global);
    Bytes third = testing::RandomIndices(15 * 10, 13);
    for (auto& index : third) index &= 15;
    EGifPutLine(gif, third.data(), static_cast<int>(third.size()));
    // Closing writes the trailer, so `out` is complete from here on. giflib made its own copies of
    // the colour maps, which leaves both of these for us to free.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return out;
}

TEST(GifPeer, ReadsFilesGiflibWrote) {
    const Bytes bytes = WrittenByGiflib();
    ExpectReadAsGiflibDoes(bytes, "giflib");
    Picture picture;
    std::u16string comment;
    // Frames are not counted here, yet the comment is found because it stands ahead of the first
    // image.
    ASSERT_TRUE(ReadGifBytes(picture, bytes, false, &comment));
    EXPECT_EQ(comment, std::u16string(300, u'c'));
}

// Two frames with blocks the reader has no use for between them: a plain text block before the
// second frame and an extension of an unknown label after the first.
Bytes WithExtensionsOfNoUse() {
    Bytes out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, testing::GiflibWriteToMemory, &error);
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colours(4);
    for (int i = 0; i < 4; ++i) colours[i] = {GifByteType(i * 80), GifByteType(255 - i * 80), 9};
    ColorMapObject* global = GifMakeMapObject(4, colours.data());
    EGifPutScreenDesc(gif, 8, 4, 2, 0, global);
    Bytes indices = testing::RandomIndices(8 * 4, 21);
    for (auto& index : indices) index &= 3;
    EGifPutImageDesc(gif, 0, 0, 8, 4, false, nullptr);
    EGifPutLine(gif, indices.data(), static_cast<int>(indices.size()));
    // The payload holds 0x2C and 0x3B, which introduce an image and end the file, and a zero,
    // which ends a chain of sub-blocks. A reader that scans for such bytes instead of stepping by
    // the length byte goes astray here.
    const GifByteType unknown[] = {'?', 0x2C, 0x3B, 0x00};
    EGifPutExtension(gif, 0x7A, sizeof unknown, unknown);
    // Grid at (0, 0), 8 × 4 pixels, cells of 8 × 8, colours 1 and 2; then its text.
    const GifByteType grid[] = {0, 0, 0, 0, 8, 0, 4, 0, 8, 8, 1, 2};
    const GifByteType text[] = {'h', 'e', 'l', 'l', 'o'};
    EGifPutExtensionLeader(gif, PLAINTEXT_EXT_FUNC_CODE);
    EGifPutExtensionBlock(gif, sizeof grid, grid);
    EGifPutExtensionBlock(gif, sizeof text, text);
    EGifPutExtensionTrailer(gif);
    // Reversing gives the second frame other pixels than the first. Its 4 × 2 area uses the first
    // 8 of them.
    std::reverse(indices.begin(), indices.end());
    EGifPutImageDesc(gif, 2, 1, 4, 2, false, nullptr);
    EGifPutLine(gif, indices.data(), 8);
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    return out;
}

TEST(GifPeer, OpensFilesWithExtensionsItHasNoUseFor) {
    const Bytes bytes = WithExtensionsOfNoUse();
    ExpectReadAsGiflibDoes(bytes, "plain text and unknown label");
    PictureInfo info;
    ASSERT_TRUE(ReadGifInfo(bytes, info, false));
    EXPECT_EQ(info.frameCount, 2u);
    // The comment rewrite does not vouch for blocks it only steps over.
    EXPECT_FALSE(WithNewGifComment(bytes, u"abc"));
}

// Runs ImageMagick's `convert` through the shell, so the arguments may carry quotes and escaped
// parentheses. Every call writes the same out.gif; on failure the function returns empty bytes
// before reading, so a file left by an earlier call is not taken for the new one.
Bytes Convert(const std::filesystem::path& folder, const std::string& arguments) {
    const auto out = folder / "out.gif";
    const std::string command = "cd '" + folder.string() + "' && convert " + arguments + " '" +
                                out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) return {};
    std::ifstream file(out, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

TEST(GifPeer, ReadsFilesImageMagickWrote) {
    TestPlaces places;
    // The seeds keep the plasma pictures the same from run to run. The comment case must stay at
    // index 5, because the end of the test picks it by that number.
    const struct {
        const char* name;
        const char* arguments;
    } cases[] = {
        {"interlaced photo", "-seed 1 -size 64x48 plasma:fractal -colors 200 -interlace GIF"},
        {"transparent",
         "-size 20x10 xc:white -fill black -draw 'circle 10,5 10,2' -transparent white"},
        {"leave in place",
         "-dispose none -size 16x12 xc:red \\( -size 6x4 xc:blue -repage +3+2 \\) "
         "\\( -size 5x5 xc:none -fill green -draw 'point 2,2' -repage +8+5 \\) -loop 0"},
        {"to background",
         "-dispose background -size 16x12 xc:yellow \\( -size 6x4 xc:blue -repage +3+2 \\) "
         "\\( -size 5x5 xc:none -fill green -draw 'point 2,2' -repage +8+5 \\) -loop 0"},
        {"local tables",
         "-seed 2 -size 24x24 plasma:red-blue -colors 30 \\( -seed 3 -size 24x24 "
         "plasma:green-white "
         "-colors 60 \\) -loop 0"},
        {"comment", "-size 7x3 xc:gray -set comment 'peer comment'"},
    };
    for (const auto& c : cases) {
        const Bytes bytes = Convert(places.top(), c.arguments);
        ASSERT_FALSE(bytes.empty()) << c.name;
        ExpectReadAsGiflibDoes(bytes, c.name);
    }
    Picture picture;
    std::u16string comment;
    ASSERT_TRUE(ReadGifBytes(picture, Convert(places.top(), cases[5].arguments), false, &comment));
    EXPECT_EQ(comment, u"peer comment");
}

}  // namespace
}  // namespace dorimo
