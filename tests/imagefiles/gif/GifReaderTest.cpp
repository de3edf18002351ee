/*
 * Checks the GIF reader against small files built in memory, with the expected pixels, delays,
 * palettes and comments worked out by hand. Tests of single pictures go through Read, which fills
 * a Picture from bytes. Tests of playing open the bytes with a GifAnimation, which draws the first
 * frame into a Picture, and then call NextGifFrame with that same Picture, because a frame may be
 * drawn over what it already shows. The last tests take the route through a file path. Many tests
 * reuse one Picture for several files, so they also check that nothing of the file before remains.
 */
#include <gtest/gtest.h>

#include "imagefiles/gif/GifAnimation.h"
#include "imagefiles/gif/GifReader.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::GifBuilder;
using testing::Rgb;

constexpr COLORREF kBlack = 0x000000;
// Index 0 is red, 1 green, 2 blue and 3 white. The named colours below repeat these entries, so a
// change of order here breaks the expected pixels throughout.
const std::vector<Rgb> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr COLORREF kRed = MakeColour(255, 0, 0);
constexpr COLORREF kGreen = MakeColour(0, 255, 0);
constexpr COLORREF kBlue = MakeColour(0, 0, 255);
constexpr COLORREF kWhite = MakeColour(255, 255, 255);

bool Read(Picture& picture, const Bytes& bytes, bool countFrames = true,
          std::u16string* comment = nullptr) {
    return ReadGifBytes(picture, bytes, countFrames, comment).ok();
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

// Even frames hold indices 0 and 1, red and green. Odd frames hold 3 and 1, and since 3 is the
// transparent index their left pixel is not drawn. Delays rise by a hundredth of a second per
// frame: 100 ms, 110 ms, 120 ms.
Bytes Animation(int frames, int disposal) {
    GifBuilder gif;
    gif.Header(2, 1, kFour);
    for (int i = 0; i < frames; ++i) {
        gif.GraphicControl(disposal, 10 + i, 3).Image(0, 0, 2, 1, {Bytes{0, 3}[i % 2], 1});
    }
    return gif.Trailer().bytes();
}

TEST(GifReader, ReadsTheTinyGif) {
    Picture picture;
    ASSERT_TRUE(Read(picture, testing::TinyGif()));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.kind, PictureKind::Gif);
    EXPECT_FALSE(picture.decrypted);
    EXPECT_EQ(picture.width(), 1);
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_EQ(picture.paletteCount, 2);
    EXPECT_EQ(picture.ReadPixel(0, 0), kWhite);
    // After the one image the reader stands on the trailer, the last byte of the file.
    EXPECT_EQ(picture.nextFramePos, static_cast<int>(testing::TinyGif().size() - 1));
}

struct SignatureCase {
    const char* signature;
    bool opens;
};

class GifSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(GifSignature, DecidesWhetherTheFileOpens) {
    Bytes gif = testing::TinyGif();
    // Copies the six signature bytes without the string's closing zero, which would overwrite the
    // low byte of the width.
    std::copy_n(GetParam().signature, 6, gif.begin());
    Picture picture;
    EXPECT_EQ(Read(picture, gif), GetParam().opens);
    EXPECT_EQ(picture.IsLoaded(), GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Signatures, GifSignature,
                         ::testing::Values(SignatureCase{"GIF87a", true},
                                           SignatureCase{"GIF89a", true},
                                           SignatureCase{"GIF90a", false},
                                           SignatureCase{"gif89a", false}));

// The first 13 bytes are the signature (6) and the screen descriptor (7), and the two-entry colour
// table takes 2 × 3 = 6 more. Offset 19 is therefore where the first block starts.
Bytes WithBlockBeforeTheImage(const Bytes& block) {
    Bytes gif = testing::TinyGif();
    gif.insert(gif.begin() + 13 + 6, block.begin(), block.end());
    return gif;
}

// 0x2B is neither an extension (0x21), an image (0x2C) nor a trailer (0x3B). Its length cannot be
// known, so the reader has to give up instead of stepping over it.
TEST(GifReader, RejectsUnknownIntroducers) {
    Picture picture;
    EXPECT_FALSE(Read(picture, WithBlockBeforeTheImage({0x2B})));
    EXPECT_FALSE(picture.IsLoaded());
}

TEST(GifReader, StepsOverExtensionsItHasNoUseFor) {
    const Bytes plainText = {0x21, 0x01, 0x0C, 0, 0, 0,    0,   1,   0,   1,
                             0,    8,    8,    0, 1, 0x02, 'h', 'i', 0x00};
    // Sub-blocks that look like an image and a trailer must not be taken for blocks.
    const Bytes unknown = {0x21, 0x7A, 0x03, 0x2C, 0x3B, 0x00, 0x01, 0x21, 0x00};
    // The third block has a label and then the terminator at once, so a chain of no sub-blocks
    // must be accepted too.
    for (const Bytes& block : {plainText, unknown, Bytes{0x21, 0x01, 0x00}}) {
        Picture picture;
        ASSERT_TRUE(Read(picture, WithBlockBeforeTheImage(block))) << int(block[1]);
        EXPECT_EQ(picture.frameCount, 1);
        EXPECT_EQ(picture.ReadPixel(0, 0), kWhite);
    }
}

TEST(GifReader, CountsFramesOnlyWhenAsked) {
    Picture picture;
    ASSERT_TRUE(Read(picture, Animation(5, 0), true));
    EXPECT_EQ(picture.frameCount, 5);
    // Without counting, the result is 1 for a file of five frames. The picture held 5 from the
    // read before, so this also shows that the count is set anew.
    ASSERT_TRUE(Read(picture, Animation(5, 0), false));
    EXPECT_EQ(picture.frameCount, 1);
    ASSERT_TRUE(Read(picture, testing::TinyGif(), true));
    EXPECT_EQ(picture.frameCount, 1);
}

// A file without an image still opens. The frame count of 0 is what tells it apart from a real
// black picture.
TEST(GifReader, HeaderAndTrailerWithoutImageGiveABlackPicture) {
    Picture picture;
    ASSERT_TRUE(Read(picture, GifBuilder().Header(3, 2, kFour).Trailer().bytes()));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.frameCount, 0);
    EXPECT_EQ(testing::FirstWrongPixel(picture, std::vector<COLORREF>(6, kBlack)), "");
}

TEST(GifReader, FirstFrameTransparencyShowsTheGlobalColourAroundAndThrough) {
    // Screen 4 × 3; a 2 × 2 frame at (1, 1) with a local table, index 2 transparent.
    const std::vector<Rgb> local = {{9, 9, 9}, {8, 8, 8}, {7, 7, 7}, {6, 6, 6}};
    const Bytes gif = GifBuilder()
                          .Header(4, 3, kFour)
                          .GraphicControl(0, 0, 2)
                          .Image(1, 1, 2, 2, {0, 2, 2, 3}, local)
                          .Trailer()
                          .bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    EXPECT_TRUE(picture.hasTransparency);
    EXPECT_EQ(picture.transparentIndex, 2);
    // The file's local table has (7, 7, 7) at index 2, but the transparent colour is looked up in
    // the global table, where index 2 is blue.
    EXPECT_EQ(picture.transparentBlue, 255);
    EXPECT_EQ(picture.transparentRed, 0);
    EXPECT_EQ(picture.paletteCount, 4);
    EXPECT_EQ(picture.palette[0].red, 9);
    const COLORREF n = MakeColour(9, 9, 9), s = MakeColour(6, 6, 6);
    // The frame covers columns 1 and 2 of rows 1 and 2. Its indices 0 and 3 show the local
    // colours; its two transparent pixels show the same blue as the area around the frame.
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlue, kBlue, kBlue, kBlue,  //
                                                 kBlue, n, kBlue, kBlue,      //
                                                 kBlue, kBlue, s, kBlue}),
              "");
}

TEST(GifReader, TakesTheFirstNonZeroDelay) {
    Picture picture;
    ASSERT_TRUE(Read(picture, Animation(2, 0)));
    EXPECT_EQ(picture.frameDelayMs, 100);
    Bytes zeroFirst = GifBuilder()
                          .Header(1, 1, kFour)
                          .GraphicControl(0, 0, std::nullopt)
                          .Image(0, 0, 1, 1, {0})
                          .GraphicControl(0, 7, std::nullopt)
                          .Image(0, 0, 1, 1, {1})
                          .Trailer()
                          .bytes();
    // The file stores hundredths of a second, so 7 becomes 70 ms. That delay belongs to the second
    // frame and is reached only when the reader goes on to count; without counting it stops after
    // the first frame and the delay stays 0.
    ASSERT_TRUE(Read(picture, zeroFirst, true));
    EXPECT_EQ(picture.frameDelayMs, 70);
    ASSERT_TRUE(Read(picture, zeroFirst, false));
    EXPECT_EQ(picture.frameDelayMs, 0);
}

TEST(GifReader, DrawsAFrameAtItsPlace) {
    Bytes indices(20 * 3, 1);
    const Bytes gif =
        GifBuilder().Header(40, 10, kFour).Image(10, 5, 20, 3, indices).Trailer().bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    std::vector<COLORREF> expected(400, kBlack);
    for (int y = 5; y < 8; ++y) {
        for (int x = 10; x < 30; ++x) expected[y * 40 + x] = kGreen;
    }
    EXPECT_EQ(testing::FirstWrongPixel(picture, expected), "");
}

// A picture read before leaves nothing behind: the background of a frame that covers part of
// the screen, and the rows a cut frame never reaches, are black as in a fresh picture.
TEST(GifReader, APictureOfTheSameSizeIsReadIntoTheSameSurface) {
    const Bytes white =
        GifBuilder().Header(40, 10, kFour).Image(0, 0, 40, 10, Bytes(400, 3)).Trailer().bytes();
    const Bytes placed = GifBuilder()
                             .Header(40, 10, kFour)
                             .Image(10, 5, 20, 3, testing::RandomIndices(60, 5))
                             .Trailer()
                             .bytes();
    Bytes cut = GifBuilder().Header(40, 10, kFour).Image(0, 0, 40, 10, Bytes(400, 1)).bytes();
    // The file has no trailer, so the four bytes come off the end of the image data and the last
    // pixels have no codes.
    cut.resize(cut.size() - 4);
    Picture cutAlone;
    ASSERT_TRUE(Read(cutAlone, cut));
    ASSERT_EQ(cutAlone.ReadPixel(39, 9), kBlack);  // the frame's data ends before its last row
    Bytes cutInterlaced = GifBuilder()
                              .Header(40, 10, kFour)
                              .Image(0, 0, 40, 10, testing::RandomIndices(400, 6), {}, true)
                              .bytes();
    cutInterlaced.resize(cutInterlaced.size() - 40);
    const Bytes noFrame = GifBuilder().Header(40, 10, kFour).Trailer().bytes();
    const Bytes wider =
        GifBuilder().Header(41, 10, kFour).Image(0, 0, 20, 10, Bytes(200, 2)).Trailer().bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, white));
    std::uint8_t* const surface = picture.bits();
    for (const Bytes* gif :
         std::initializer_list<const Bytes*>{&placed, &white, &cut, &cutInterlaced, &noFrame}) {
        // Painting the surface white before each file makes a pixel that the next read fails to
        // clear stand out against the fresh picture.
        ASSERT_TRUE(Read(picture, white));
        ASSERT_TRUE(Read(picture, *gif));
        EXPECT_EQ(picture.bits(), surface);
        Picture fresh;
        ASSERT_TRUE(Read(fresh, *gif));
        EXPECT_EQ(testing::FirstWrongPixel(picture, testing::PixelsOf(fresh)), "");
    }
    // One column more means the old surface no longer fits, so here the size and the pixels are
    // compared, not the address.
    ASSERT_TRUE(Read(picture, wider));
    Picture fresh;
    ASSERT_TRUE(Read(fresh, wider));
    EXPECT_EQ(picture.width(), 41);
    EXPECT_EQ(testing::FirstWrongPixel(picture, testing::PixelsOf(fresh)), "");
}

struct FramePlace {
    const char* name;
    int left, top, width, height;
};

class GifFrameOutside : public ::testing::TestWithParam<FramePlace> {};

// The frame is filled with white on a black screen, so each pixel shows whether it was drawn.
// Hidden pixels still use up codes: if the reader did not step over them, the visible rows after
// them would be shifted.
TEST_P(GifFrameOutside, SkipsThePixelsOutsideThePicture) {
    const FramePlace& p = GetParam();
    const Bytes indices(std::size_t(p.width) * p.height, 3);
    const Bytes gif =
        GifBuilder().Header(5, 4, kFour).Image(p.left, p.top, p.width, p.height, indices).bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            const bool inside =
                x >= p.left && x < p.left + p.width && y >= p.top && y < p.top + p.height;
            ASSERT_EQ(picture.ReadPixel(x, y), inside ? kWhite : kBlack) << x << "," << y;
        }
    }
}

// "right" ends at column 9 of 5 and "below" at row 11 of 4. "far" misses the screen altogether and
// must leave it black, and "wide" has rows 600 times as long as the screen's.
INSTANTIATE_TEST_SUITE_P(Places, GifFrameOutside,
                         ::testing::Values(FramePlace{"right", 3, 1, 6, 2},
                                           FramePlace{"below", 1, 2, 2, 9},
                                           FramePlace{"far", 65000, 65000, 3, 3},
                                           FramePlace{"wide", 0, 0, 3000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifReader, ShowsInterlacedRowsInTheirProperOrder) {
    // The heights make passes start empty or short. Height 1 has rows in the first pass alone, 2
    // adds the last pass, 3 the third and 5 the second (row 4), while 17 gives the first pass a
    // third row, 16.
    for (int height : {1, 2, 3, 5, 8, 11, 17}) {
        Bytes indices;
        for (int y = 0; y < height; ++y) indices.insert(indices.end(), 3, y % 4);
        const Bytes gif =
            GifBuilder().Header(3, height, kFour).Image(0, 0, 3, height, indices, {}, true).bytes();
        Picture picture;
        ASSERT_TRUE(Read(picture, gif));
        std::vector<COLORREF> expected;
        for (int y = 0; y < height; ++y) {
            const Rgb c = kFour[y % 4];
            expected.insert(expected.end(), 3, MakeColour(c.red, c.green, c.blue));
        }
        EXPECT_EQ(testing::FirstWrongPixel(picture, expected), "") << "height " << height;
    }
}

// With a table of two entries, index 200 has no colour and shows as black. With no table at all
// the file still opens, and both pixels are black whatever their index.
TEST(GifReader, IndexPastTheTableAndMissingTablesGiveBlack) {
    const Bytes pastTable =
        GifBuilder().Header(2, 1, {{255, 0, 0}, {0, 255, 0}}).Image(0, 0, 2, 1, {1, 200}).bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, pastTable));
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kGreen, kBlack}), "");
    const Bytes noTables = GifBuilder().Header(2, 1, {}).Image(0, 0, 2, 1, {1, 0}).bytes();
    ASSERT_TRUE(Read(picture, noTables));
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlack, kBlack}), "");
}

TEST(GifReader, MorePixelDataThanTheFrameHoldsStopsAtTheFramesEnd) {
    // A 2 × 1 frame whose data holds 8 pixels, on a 2 × 3 screen.
    const Bytes gif = GifBuilder().Header(2, 3, kFour).Image(0, 0, 2, 1, Bytes(8, 3)).bytes();
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    // The six pixels too many would fill the two lower rows with white if decoding ran past the
    // frame's height.
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kWhite, kWhite, kBlack, kBlack, kBlack, kBlack}),
              "");
}

TEST(GifReader, DamagedCodesDecodeHarmlessly) {
    // The tiny file's data bytes 4C 01 changed to 7C 01: its second code is 7, next free is 6, so
    // the white pixel is not drawn.
    Bytes gif = WithByte(testing::TinyGif(), testing::kTinyGifDataOffset, 0x7C);
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    EXPECT_EQ(picture.ReadPixel(0, 0), kBlack);
}

TEST(GifReader, CodeSizesOutOfRangeDecodeNothing) {
    for (std::uint8_t size : {0, 1, 12, 200}) {
        // The code size stands two bytes ahead of the data, with the length byte of the sub-block
        // between them.
        Bytes gif = WithByte(testing::TinyGif(), testing::kTinyGifDataOffset - 2, size);
        Picture picture;
        ASSERT_TRUE(Read(picture, gif)) << int(size);
        // Code size 1 reads the data as 2-bit codes whose first is index 0, black.
        EXPECT_EQ(picture.ReadPixel(0, 0), kBlack) << int(size);
    }
}

TEST(GifReader, AbsurdScreensFailCleanly) {
    for (auto [width, height] : {std::pair{65535, 65535}, {0, 1}, {1, 0}, {20000, 20000}}) {
        Bytes gif = testing::TinyGif();
        // Width and height are stored low byte first: 20000 is 0x4E20 and goes in as 20 4E. A zero
        // side must be refused just like a size too large to hold.
        gif[6] = width & 0xFF, gif[7] = width >> 8, gif[8] = height & 0xFF, gif[9] = height >> 8;
        Picture picture;
        EXPECT_FALSE(Read(picture, gif)) << width << " x " << height;
        EXPECT_FALSE(picture.IsLoaded());
    }
}

TEST(GifReader, EveryTruncationReadsWithoutHarm) {
    const Bytes full = GifBuilder()
                           .Header(9, 7, kFour)
                           .Comment({"abc", "def"})
                           .GraphicControl(0, 5, 1)
                           .Raw({0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.',
                                 '0', 0x03, 0x01, 0x00, 0x00, 0x00})
                           .Image(1, 1, 7, 5, testing::RandomIndices(35, 3) /* past table */)
                           .Image(0, 0, 9, 7, Bytes(63, 2), {}, true)
                           .Trailer()
                           .bytes();
    // Starts at the empty file and includes the full length, so the uncut file runs through the
    // same checks.
    for (std::size_t length = 0; length <= full.size(); ++length) {
        const Bytes prefix(full.begin(), full.begin() + length);
        Picture picture;
        GifAnimation animation;
        // The file opens as soon as the header (13 bytes) and the four-entry global table (4 × 3 =
        // 12) are complete. Whatever is cut after that costs frames, not the picture.
        EXPECT_EQ(animation.Open(picture, prefix, nullptr).ok(), length >= 13 + 12) << length;
        // Results are ignored on purpose: a cut file may have nothing to play. Four steps are more
        // than the two frames, so playing also runs past the end and round again.
        for (int frame = 0; frame < 4; ++frame) animation.NextGifFrame(picture);
    }
}

// The sub-blocks "sec" and "ond" join into one word, and the text stops at the zero byte, which
// drops "tail". The length 8 is given because the string literal would otherwise end at that zero.
TEST(GifReader, HandsBackTheLastCommentBlockAcrossItsSubBlocks) {
    const Bytes gif = GifBuilder()
                          .Header(1, 1, kFour)
                          .Comment({"first"})
                          .Image(0, 0, 1, 1, {0})
                          .Comment({"sec", std::string("ond\0tail", 8)})
                          .Trailer()
                          .bytes();
    Picture picture;
    std::u16string comment;
    ASSERT_TRUE(Read(picture, gif, true, &comment));
    EXPECT_EQ(comment, u"second");
    // The read stops after the first image, so the second comment is not reached and the first one
    // is the last seen.
    ASSERT_TRUE(Read(picture, gif, false, &comment));
    EXPECT_EQ(comment, u"first");
}

// The six bytes are three double-byte characters, so a reader that widened byte by byte would
// return six characters instead of three.
TEST(GifReader, ConvertsCommentsFromCp932) {
    const Bytes gif = GifBuilder()
                          .Header(1, 1, kFour)
                          .Comment({"\x93\xfa\x96\x7b\x8c\xea"})
                          .Image(0, 0, 1, 1, {0})
                          .bytes();
    Picture picture;
    std::u16string comment;
    ASSERT_TRUE(Read(picture, gif, true, &comment));
    EXPECT_EQ(comment, u"日本語");
}

TEST(GifReader, ReadsBackWhatTheWriterWrote) {
    std::vector<Rgb> palette;
    for (int i = 0; i < 40; ++i) palette.push_back({std::uint8_t(i * 6), std::uint8_t(i), 3});
    Bytes indices = testing::RandomIndices(47 * 33, 5);
    // Keeps the indices inside the 40 colours, which differ in green, so each pixel's colour
    // belongs to one of these entries.
    for (auto& index : indices) index %= 40;
    Picture written;
    testing::MakePalettePicture(written, 47, 33, indices, palette);
    const auto bytes = EncodeGif(written);
    ASSERT_TRUE(bytes);
    Picture read;
    std::u16string comment;
    ASSERT_TRUE(Read(read, *bytes, true, &comment));
    EXPECT_EQ(read.width(), 47);
    EXPECT_EQ(read.height(), 33);
    EXPECT_EQ(read.frameCount, 1);
    // The writer puts out a full table of 256 entries even for 40 colours, and the reader takes
    // its size from the file.
    EXPECT_EQ(read.paletteCount, 256);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(read.PaletteColour(i), written.PaletteColour(i));
    EXPECT_EQ(comment, u"Mobile Painting dori 06:05");
    EXPECT_EQ(testing::FirstWrongPixel(read, testing::PixelsOf(written)), "");
}

// Holds a picture and its animation, which have to be used as a pair. Make builds a three-frame
// file in which the second frame alone varies in disposal, so a difference in what follows comes
// from that value.
class GifPlaying : public ::testing::Test {
  protected:
    // Frame 1: red, blue. Frame 2: white (transparent), green. Frame 3: white at the right.
    Bytes Make(int secondDisposal) {
        return GifBuilder()
            .Header(2, 1, kFour)
            .GraphicControl(0, 10, std::nullopt)
            .Image(0, 0, 2, 1, {0, 2})
            .GraphicControl(secondDisposal, 20, 3)
            .Image(0, 0, 2, 1, {3, 1})
            .GraphicControl(0, 30, std::nullopt)
            .Image(1, 0, 1, 1, {3})
            .Trailer()
            .bytes();
    }
    bool Open(const Bytes& gif) { return animation.Open(picture, gif, nullptr).ok(); }

    Picture picture;
    GifAnimation animation;
};

TEST_F(GifPlaying, DisposalOneDrawsOverThePreviousFrame) {
    ASSERT_TRUE(Open(Make(1)));
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kBlue}), "");
    ASSERT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 1);
    EXPECT_EQ(picture.frameDelayMs, 200);
    // The second frame's left pixel is transparent, so the red of the first frame shows through;
    // its right pixel covers the blue with green.
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kGreen}), "");
}

// Disposal 3 is treated like 0 and 2: the transparent left pixel shows black, not the red of the
// first frame.
TEST_F(GifPlaying, OtherDisposalsStartFromBlack) {
    for (int disposal : {0, 2, 3}) {
        ASSERT_TRUE(Open(Make(disposal)));
        ASSERT_TRUE(animation.NextGifFrame(picture));
        EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlack, kGreen}), "") << disposal;
    }
}

TEST_F(GifPlaying, CyclesBackToTheFirstFrame) {
    const Bytes gif = Make(1);
    ASSERT_TRUE(Open(gif));
    ASSERT_EQ(picture.frameCount, 3);
    ASSERT_TRUE(animation.NextGifFrame(picture));
    ASSERT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 2);
    // The third frame covers the right pixel alone and has disposal 0, so the left one is black
    // again and the red is gone.
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlack, kWhite}), "");
    EXPECT_EQ(picture.nextFramePos, static_cast<int>(gif.size() - 1));
    // The step past the last frame goes back to the first, and its delay and pixels are those seen
    // on opening.
    ASSERT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 0);
    EXPECT_EQ(picture.frameDelayMs, 100);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kBlue}), "");
}

TEST_F(GifPlaying, StepsOverExtensionsItHasNoUseForBetweenFrames) {
    Bytes gif = Make(1);
    const Bytes plainText = {0x21, 0x01, 0x0C, 0, 0, 0, 0, 2, 0, 1, 0, 8, 8, 0, 1, 0x01, 'x', 0};
    // Goes in just ahead of the trailer, so the block lies after the third frame. The third step
    // has to get past it to find that the file has ended and go back to frame 0.
    gif.insert(gif.end() - 1, plainText.begin(), plainText.end());
    ASSERT_TRUE(Open(gif));
    for (int step = 0; step < 3; ++step) ASSERT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 0);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kBlue}), "");
}

TEST_F(GifPlaying, StillPicturesAndUnloadedOnesDoNotAnimate) {
    EXPECT_FALSE(animation.NextGifFrame(picture));
    ASSERT_TRUE(Open(Make(1)));
    // The animation still has its frames here, but a picture marked as not loaded must not be
    // drawn on, and its frame number must not move.
    picture.SetLoaded(false);
    EXPECT_FALSE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 0);
    ASSERT_TRUE(Open(testing::TinyGif()));
    // A file of one frame opens well but leaves nothing to play. A failed open, further down, also
    // ends with an empty animation.
    EXPECT_TRUE(animation.empty());
    EXPECT_FALSE(animation.NextGifFrame(picture));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_FALSE(Open(WithBlockBeforeTheImage({0x2B})));
    EXPECT_TRUE(animation.empty());
}

TEST(GifFiles, ReadsAndAnimatesThroughThePath) {
    TestPlaces places;
    const Bytes gif = Animation(3, 1);
    WriteHostFile(places.root() / "anim.deg", std::string(gif.begin(), gif.end()));
    Picture picture;
    GifAnimation animation;
    ASSERT_TRUE(ReadGifFile(picture, u"\\anim.deg", true, false, &animation));
    EXPECT_EQ(picture.kind, PictureKind::Gif);
    // The bytes in this file are a plain GIF like those in the other tests, yet read from this
    // path the picture is marked as decrypted, unlike the one read from memory in ReadsTheTinyGif.
    EXPECT_TRUE(picture.decrypted);
    EXPECT_EQ(picture.path, u"\\anim.deg");
    EXPECT_EQ(picture.frameCount, 3);
    EXPECT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 1);
    // The bytes were read once: the animation plays on when its file is gone.
    std::filesystem::remove(places.root() / "anim.deg");
    EXPECT_TRUE(animation.NextGifFrame(picture));
    EXPECT_TRUE(animation.NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 0);
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_FALSE(ReadGifFile(picture, u"\\missing.gif", true, false, &animation));
    // A failed read still records the path that was asked for, and the animation that was playing
    // is dropped.
    EXPECT_EQ(picture.path, u"\\missing.gif");
    EXPECT_TRUE(animation.empty());
}

TEST(GifFiles, KeepsNothingToPlayWithoutCountedFrames) {
    TestPlaces places;
    const Bytes gif = Animation(3, 1);
    WriteHostFile(places.root() / "anim.gif", std::string(gif.begin(), gif.end()));
    Picture picture;
    GifAnimation animation;
    ASSERT_TRUE(ReadGifFile(picture, u"\\anim.gif", true, false, &animation));
    ASSERT_FALSE(animation.empty());
    // The animation was filled by the read before, so finding it empty now shows that a read
    // without counting clears it instead of leaving the old frames to play on a new picture.
    ASSERT_TRUE(ReadGifFile(picture, u"\\anim.gif", false, false, &animation));
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_TRUE(animation.empty());
}

}  // namespace
}  // namespace dorimo
