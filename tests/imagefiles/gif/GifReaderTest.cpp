#include <gtest/gtest.h>

#include "imagefiles/gif/GifReader.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "imagefiles/gif/GifWriter.h"
#include "platform/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::GifBuilder;
using testing::Rgb;

constexpr COLORREF kBlack = 0x000000;
const std::vector<Rgb> kFour = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
constexpr COLORREF kRed = MakeColour(255, 0, 0);
constexpr COLORREF kGreen = MakeColour(0, 255, 0);
constexpr COLORREF kBlue = MakeColour(0, 0, 255);
constexpr COLORREF kWhite = MakeColour(255, 255, 255);

bool Read(Picture& picture, const Bytes& bytes, bool countFrames = true,
          std::u16string* comment = nullptr) {
    return ReadGifBytes(picture, bytes, countFrames, comment);
}

Bytes WithByte(Bytes bytes, std::size_t at, std::uint8_t value) {
    bytes[at] = value;
    return bytes;
}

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
    EXPECT_EQ(picture.loaded, 1);
    EXPECT_EQ(picture.kind, PictureKind::Gif);
    EXPECT_FALSE(picture.decrypted);
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_EQ(picture.paletteCount, 2);
    EXPECT_EQ(picture.ReadPixel(0, 0), kBlack);
    EXPECT_EQ(picture.nextFramePos, static_cast<int>(testing::TinyGif().size() - 1));
}

struct SignatureCase {
    const char* signature;
    bool opens;
};

class GifSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(GifSignature, DecidesWhetherTheFileOpens) {
    Bytes gif = testing::TinyGif();
    std::copy_n(GetParam().signature, 6, gif.begin());
    Picture picture;
    EXPECT_EQ(Read(picture, gif), GetParam().opens);
    EXPECT_EQ(picture.loaded, GetParam().opens ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Signatures, GifSignature,
                         ::testing::Values(SignatureCase{"GIF87a", true},
                                           SignatureCase{"GIF89a", true},
                                           SignatureCase{"GIF90a", false},
                                           SignatureCase{"gif89a", false}));

TEST(GifReader, RejectsUnknownBlocks) {
    const Bytes tiny = testing::TinyGif();
    const std::size_t blocks = 13 + 6;
    for (const Bytes& insert : {Bytes{0x21, 0x01, 0x00}, Bytes{0x2B}}) {
        Bytes gif = tiny;
        gif.insert(gif.begin() + blocks, insert.begin(), insert.end());
        Picture picture;
        EXPECT_FALSE(Read(picture, gif)) << int(insert[1]);
        EXPECT_EQ(picture.loaded, 0);
    }
}

TEST(GifReader, CountsFramesOnlyWhenAsked) {
    Picture picture;
    ASSERT_TRUE(Read(picture, Animation(5, 0), true));
    EXPECT_EQ(picture.frameCount, 5);
    ASSERT_TRUE(Read(picture, Animation(5, 0), false));
    EXPECT_EQ(picture.frameCount, 1);
    ASSERT_TRUE(Read(picture, testing::TinyGif(), true));
    EXPECT_EQ(picture.frameCount, 1);
}

TEST(GifReader, HeaderAndTrailerWithoutImageGiveABlackPicture) {
    Picture picture;
    ASSERT_TRUE(Read(picture, GifBuilder().Header(3, 2, kFour).Trailer().bytes()));
    EXPECT_EQ(picture.loaded, 1);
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
    EXPECT_EQ(picture.hasTransparency, 1);
    EXPECT_EQ(picture.transparentIndex, 2);
    EXPECT_EQ(picture.transparentBlue, 255);
    EXPECT_EQ(picture.transparentRed, 0);
    EXPECT_EQ(picture.paletteCount, 4);
    EXPECT_EQ(picture.palette[0].red, 9);
    const COLORREF n = MakeColour(9, 9, 9), s = MakeColour(6, 6, 6);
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

struct FramePlace {
    const char* name;
    int left, top, width, height;
};

class GifFrameOutside : public ::testing::TestWithParam<FramePlace> {};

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

INSTANTIATE_TEST_SUITE_P(Places, GifFrameOutside,
                         ::testing::Values(FramePlace{"right", 3, 1, 6, 2},
                                           FramePlace{"below", 1, 2, 2, 9},
                                           FramePlace{"far", 65000, 65000, 3, 3},
                                           FramePlace{"wide", 0, 0, 3000, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GifReader, ShowsInterlacedRowsInTheirProperOrder) {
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
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kWhite, kWhite, kBlack, kBlack, kBlack, kBlack}),
              "");
}

TEST(GifReader, DamagedCodesDecodeHarmlessly) {
    // The tiny file's data bytes 44 01 changed to 7C 01: its second code is 7, next free is 6.
    Bytes gif = WithByte(testing::TinyGif(), testing::kTinyGifDataOffset, 0x7C);
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    EXPECT_EQ(picture.ReadPixel(0, 0), kBlack);
}

TEST(GifReader, CodeSizesOutOfRangeDecodeNothing) {
    for (std::uint8_t size : {0, 1, 12, 200}) {
        Bytes gif = WithByte(testing::TinyGif(), testing::kTinyGifDataOffset - 2, size);
        Picture picture;
        EXPECT_TRUE(Read(picture, gif)) << int(size);
    }
}

TEST(GifReader, AbsurdScreensFailCleanly) {
    for (auto [width, height] : {std::pair{65535, 65535}, {0, 1}, {1, 0}, {20000, 20000}}) {
        Bytes gif = testing::TinyGif();
        gif[6] = width & 0xFF, gif[7] = width >> 8, gif[8] = height & 0xFF, gif[9] = height >> 8;
        Picture picture;
        EXPECT_FALSE(Read(picture, gif)) << width << " x " << height;
        EXPECT_EQ(picture.loaded, 0);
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
    for (std::size_t length = 0; length <= full.size(); ++length) {
        const Bytes prefix(full.begin(), full.begin() + length);
        Picture picture;
        const bool read = Read(picture, prefix);
        EXPECT_EQ(read, length >= 13 + 12) << length;
        if (read) NextGifFrameFromBytes(picture, prefix);
    }
}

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
    ASSERT_TRUE(Read(picture, gif, false, &comment));
    EXPECT_EQ(comment, u"first");
}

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
    for (auto& index : indices) index %= 40;
    Picture written;
    testing::MakePalettePicture(written, 47, 33, indices, palette);
    const auto bytes = EncodeGif(written);
    ASSERT_TRUE(bytes);
    Picture read;
    std::u16string comment;
    ASSERT_TRUE(Read(read, *bytes, true, &comment));
    EXPECT_EQ(read.width, 47);
    EXPECT_EQ(read.height, 33);
    EXPECT_EQ(read.frameCount, 1);
    EXPECT_EQ(read.paletteCount, 256);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(read.PaletteColour(i), written.PaletteColour(i));
    EXPECT_EQ(comment, u"Mobile Painting dori 06:05");
    EXPECT_EQ(testing::FirstWrongPixel(read, testing::PixelsOf(written)), "");
}

class GifAnimation : public ::testing::Test {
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
};

TEST_F(GifAnimation, DisposalOneDrawsOverThePreviousFrame) {
    const Bytes gif = Make(1);
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kBlue}), "");
    ASSERT_TRUE(NextGifFrameFromBytes(picture, gif));
    EXPECT_EQ(picture.currentFrame, 1);
    EXPECT_EQ(picture.frameDelayMs, 200);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kGreen}), "");
}

TEST_F(GifAnimation, OtherDisposalsStartFromBlack) {
    for (int disposal : {0, 2, 3}) {
        const Bytes gif = Make(disposal);
        Picture picture;
        ASSERT_TRUE(Read(picture, gif));
        ASSERT_TRUE(NextGifFrameFromBytes(picture, gif));
        EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlack, kGreen}), "") << disposal;
    }
}

TEST_F(GifAnimation, CyclesBackToTheFirstFrame) {
    const Bytes gif = Make(1);
    Picture picture;
    ASSERT_TRUE(Read(picture, gif));
    ASSERT_EQ(picture.frameCount, 3);
    ASSERT_TRUE(NextGifFrameFromBytes(picture, gif));
    ASSERT_TRUE(NextGifFrameFromBytes(picture, gif));
    EXPECT_EQ(picture.currentFrame, 2);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kBlack, kWhite}), "");
    ASSERT_TRUE(NextGifFrameFromBytes(picture, gif));
    EXPECT_EQ(picture.currentFrame, 0);
    EXPECT_EQ(picture.frameDelayMs, 100);
    EXPECT_EQ(testing::FirstWrongPixel(picture, {kRed, kBlue}), "");
}

TEST_F(GifAnimation, StillPicturesAndUnloadedOnesDoNotAnimate) {
    Picture picture;
    EXPECT_FALSE(NextGifFrameFromBytes(picture, Make(1)));
    ASSERT_TRUE(Read(picture, testing::TinyGif()));
    EXPECT_FALSE(NextGifFrameFromBytes(picture, testing::TinyGif()));
    EXPECT_EQ(picture.loaded, 1);
}

TEST_F(GifAnimation, AFileChangedUnderneathFailsTheFrame) {
    Picture picture;
    ASSERT_TRUE(Read(picture, Make(1)));
    EXPECT_FALSE(NextGifFrameFromBytes(picture, testing::TinyGif()));
    EXPECT_EQ(picture.loaded, 0);
}

TEST(GifFiles, ReadsAndAnimatesThroughThePath) {
    TestPlaces places;
    const Bytes gif = Animation(3, 1);
    WriteHostFile(places.root() / "anim.deg", std::string(gif.begin(), gif.end()));
    Picture picture;
    ASSERT_TRUE(ReadGifFile(picture, u"\\anim.deg", true, false));
    EXPECT_EQ(picture.kind, PictureKind::Gif);
    EXPECT_TRUE(picture.decrypted);
    EXPECT_EQ(picture.path, u"\\anim.deg");
    EXPECT_EQ(picture.frameCount, 3);
    EXPECT_TRUE(NextGifFrame(picture));
    EXPECT_EQ(picture.currentFrame, 1);
    std::filesystem::remove(places.root() / "anim.deg");
    EXPECT_FALSE(NextGifFrame(picture));
    EXPECT_EQ(picture.loaded, 0);
    EXPECT_FALSE(ReadGifFile(picture, u"\\missing.gif", false, false));
    EXPECT_EQ(picture.path, u"\\missing.gif");
}

}  // namespace
}  // namespace dorimo
