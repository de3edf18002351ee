/*
 * Checks how a Picture owns its pixel buffer, its undo surface and the state that goes with them:
 * palette, transparency, kind, frame count and loaded flag. The tests start with geometry (padded
 * strides, rows stored bottom-up, refused sizes) and go on to the rules for loading and editing,
 * then to buffer reuse. The later ones follow pixels and colours as they pass between the picture,
 * its undo surface and a StoredSurface. The order of calls matters throughout: a surface must
 * exist before the picture counts as loaded, and the picture must be loaded before an undo surface
 * can be made. Many tests first fill a buffer with a marker or set stale fields, so that a missing
 * clear or reset shows up.
 */
#include "picture/Picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "picture/Raster.h"

namespace dorimo {
namespace {

// A row takes three bytes a pixel, rounded up to a multiple of four: width 47 needs 141 bytes and
// gets 144, while width 4 needs exactly 12 and gets no padding.
TEST(StrideFor, IsTheSmallestMultipleOfFourHoldingTheRow) {
    const std::pair<int, int> cases[] = {{1, 4}, {2, 8}, {3, 12}, {4, 12}, {47, 144}, {240, 720}};
    for (auto [width, stride] : cases) EXPECT_EQ(StrideFor(width), stride) << width;
}

TEST(Picture, StartsEmpty) {
    const Picture picture;
    EXPECT_FALSE(picture.HasSurface());
    EXPECT_EQ(picture.kind, PictureKind::None);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_FALSE(picture.HasUndoSurface());
    EXPECT_TRUE(picture.path.empty());
    // Surface() may be called on an empty picture; it gives a view with null bits.
    EXPECT_EQ(picture.Surface().bits, nullptr);
}

TEST(Picture, CreateSurfaceSetsGeometryAndHeader) {
    Picture picture;
    // Stale palette and transparency values are set first, since the defaults would hide a
    // CreateSurface that forgets to reset them.
    picture.paletteCount = 12;
    picture.hasTransparency = true;
    ASSERT_TRUE(picture.CreateSurface(47, 33));
    EXPECT_EQ(picture.width(), 47);
    EXPECT_EQ(picture.height(), 33);
    EXPECT_EQ(picture.stride(), 144);
    EXPECT_EQ(picture.imageSize(), 144 * 33);
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_FALSE(picture.hasTransparency);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.Header().size, 40u);
    EXPECT_EQ(picture.Header().width, 47);
    EXPECT_EQ(picture.Header().height, 33);
    EXPECT_EQ(picture.Header().planes, 1);
    EXPECT_EQ(picture.Header().bitCount, 24);
    EXPECT_EQ(picture.Header().sizeImage, 144u * 33);
    // The check runs over imageSize, 4752 bytes here, so the three padding bytes of each row must
    // be zero as well as the pixels.
    const std::uint8_t* bits = picture.bits();
    EXPECT_TRUE(
        std::all_of(bits, bits + picture.imageSize(), [](std::uint8_t b) { return b == 0; }));
}

TEST(Picture, AddressesRowsBottomUp) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(5, 4));  // stride 16
    // With four rows, y = 0 lies in stored row 3 and y = 3 in stored row 0. Bytes run blue, green,
    // red, whereas MakeColour takes red first, so blue 3 comes at offset 0 and red 1 at offset 2.
    picture.WritePixel(0, 0, MakeColour(1, 2, 3));
    EXPECT_EQ(picture.bits()[3 * 16 + 0], 3);  // blue first, in the last stored row
    EXPECT_EQ(picture.bits()[3 * 16 + 2], 1);
    picture.WritePixel(0, 3, MakeColour(9, 8, 7));
    EXPECT_EQ(picture.bits()[0], 7);
    picture.bits()[16 * 2 + 3 * 4 + 0] = 0x10;  // pixel (4, 1)
    picture.bits()[16 * 2 + 3 * 4 + 1] = 0x20;
    picture.bits()[16 * 2 + 3 * 4 + 2] = 0x30;
    // A COLORREF holds red in its low byte, so blue 0x10, green 0x20 and red 0x30 read back as
    // 0x102030.
    EXPECT_EQ(picture.ReadPixel(4, 1), 0x102030u);
}

struct BadSize {
    int width;
    int height;
};

class PictureBadSize : public ::testing::TestWithParam<BadSize> {};

TEST_P(PictureBadSize, FailsCleanly) {
    Picture picture;
    // A valid surface comes first, to show that a refused size also drops the surface held before;
    // a caller can't go on using the old pixels after a failure.
    ASSERT_TRUE(picture.CreateSurface(3, 3));
    EXPECT_FALSE(picture.CreateSurface(GetParam().width, GetParam().height));
    EXPECT_FALSE(picture.HasSurface());
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.imageSize(), 0);
    EXPECT_EQ(picture.Surface().bits, nullptr);
    EXPECT_FALSE(picture.CreateUndoSurface());
}

// These sizes are zero, negative or too large for a 32-bit byte count. 60000 × 60000 needs 180000
// × 60000 = 10.8 billion bytes. Width 715827882 needs 2147483646 bytes a row, which still fits,
// but rounding up to a multiple of four gives 2147483648, one past INT32_MAX.
INSTANTIATE_TEST_SUITE_P(Sizes, PictureBadSize,
                         ::testing::Values(BadSize{60000, 60000}, BadSize{0, 10}, BadSize{10, 0},
                                           BadSize{-5, 5}, BadSize{715827882, 1},
                                           BadSize{INT32_MAX, INT32_MAX}));

// Whatever a caller says, a picture without a surface is never loaded, and a load begun and
// never finished (a reader that failed half way) leaves it unloaded.
TEST(Picture, IsLoadedOnlyWithASurface) {
    Picture picture;
    picture.SetLoaded(true);
    EXPECT_FALSE(picture.IsLoaded());
    picture.FinishLoad(PictureKind::Jpeg, false);
    EXPECT_FALSE(picture.IsLoaded());
    ASSERT_TRUE(picture.CreateSurface(3, 2));
    // The kind and decrypted flag given here are stored even though the surface was made by hand,
    // and the frame count becomes 1.
    picture.FinishLoad(PictureKind::Bmp, true);
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_TRUE(picture.decrypted);
    picture.BeginLoad(u"\\next.gif");
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.frameCount, 0);
    EXPECT_EQ(picture.path, u"\\next.gif");
    // The flag is set again after the release, because a surface that has gone must block loading
    // just as one that never existed does.
    picture.ReleaseSurface();
    picture.SetLoaded(true);
    EXPECT_FALSE(picture.IsLoaded());
}

TEST(Picture, EditableRule) {
    struct Case {
        bool loaded;
        int frameCount;
        PictureKind kind;
        bool decrypted;
        bool editable;
    };
    using enum PictureKind;
    // A picture is editable when it is loaded, has exactly one frame, is a GIF, JPEG or BMP, and
    // was not decrypted. Every refused row breaks just one of these conditions, so a failure
    // points at the rule that changed.
    const Case cases[] = {{true, 1, Gif, false, true},   {true, 1, Jpeg, false, true},
                          {true, 1, Bmp, false, true},   {true, 1, Gif, true, false},
                          {true, 1, Jpeg, true, false},  {true, 1, Bmp, true, false},
                          {true, 1, None, false, false}, {true, 2, Gif, false, false},
                          {false, 1, Jpeg, false, false}};
    for (const Case& c : cases) {
        Picture picture;
        ASSERT_TRUE(picture.CreateSurface(2, 2));
        picture.SetLoaded(c.loaded);
        picture.frameCount = c.frameCount;
        picture.kind = c.kind;
        picture.decrypted = c.decrypted;
        EXPECT_EQ(picture.IsEditable(), c.editable)
            << c.loaded << c.frameCount << int(c.kind) << c.decrypted;
    }
}

TEST(Picture, UndoNeedsALoadedPicture) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(4, 4));
    // Having a surface is not enough; the undo surface is refused until the picture is marked
    // loaded.
    EXPECT_FALSE(picture.CreateUndoSurface());
    EXPECT_FALSE(picture.HasUndoSurface());
    picture.SetLoaded(true);
    ASSERT_TRUE(picture.CreateUndoSurface());
    EXPECT_TRUE(picture.HasUndoSurface());
    EXPECT_EQ(picture.UndoSurface().byteSize, picture.imageSize());
    picture.ReleaseUndoSurface();
    EXPECT_FALSE(picture.HasUndoSurface());
    EXPECT_EQ(picture.undoBits(), nullptr);
}

TEST(Picture, ANewSurfaceDropsTheUndoSurface) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(4, 4));
    picture.SetLoaded(true);
    ASSERT_TRUE(picture.CreateUndoSurface());
    // The old undo surface holds 12 × 4 = 48 bytes and the new picture 24 × 8 = 192, so keeping it
    // would leave the two out of step.
    ASSERT_TRUE(picture.CreateSurface(8, 8));
    EXPECT_FALSE(picture.HasUndoSurface());
}

struct SizeCase {
    int width;
    int height;
};

// Small surfaces come from the heap, those of a megabyte and more are pages of their own.
class PictureSameSize : public testing::TestWithParam<SizeCase> {};

TEST_P(PictureSameSize, CreateSurfaceKeepsTheBufferAndClearsIt) {
    const auto [width, height] = GetParam();
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(width, height));
    // The marker 0x5A makes the later zero check meaningful, since the buffer itself is expected
    // to stay the same.
    std::memset(picture.bits(), 0x5A, std::size_t(picture.imageSize()));
    picture.SetLoaded(true);
    picture.paletteCount = 4;
    ASSERT_TRUE(picture.CreateUndoSurface());
    std::uint8_t* const before = picture.bits();
    ASSERT_TRUE(picture.CreateSurface(width, height));
    EXPECT_EQ(picture.bits(), before);
    EXPECT_FALSE(picture.IsLoaded());
    EXPECT_EQ(picture.paletteCount, 0);
    // The undo surface goes even though the size is unchanged, so callers must create it again
    // after CreateSurface.
    EXPECT_FALSE(picture.HasUndoSurface());
    const std::uint8_t* bits = picture.bits();
    EXPECT_TRUE(std::all_of(bits, bits + picture.imageSize(), [](auto b) { return b == 0; }));
}

TEST_P(PictureSameSize, CreateSurfaceToOverwriteKeepsThePixelsAndZeroPadding) {
    const auto [width, height] = GetParam();
    Picture picture;
    ASSERT_TRUE(picture.CreateSurfaceToOverwrite(width, height));
    const std::uint8_t* bits = picture.bits();
    EXPECT_TRUE(std::all_of(bits, bits + picture.imageSize(), [](auto b) { return b == 0; }));
    // This fills the padding too, so the second call has to keep the pixel bytes while zeroing the
    // padding behind them.
    std::memset(picture.bits(), 0x5A, std::size_t(picture.imageSize()));
    std::uint8_t* const before = picture.bits();
    ASSERT_TRUE(picture.CreateSurfaceToOverwrite(width, height));
    EXPECT_EQ(picture.bits(), before);
    const std::size_t used = std::size_t(width) * 3;
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* at = picture.bits() + std::size_t(row) * std::size_t(picture.stride());
        ASSERT_TRUE(std::all_of(at, at + used, [](auto b) { return b == 0x5A; })) << row;
        ASSERT_TRUE(std::all_of(at + used, at + picture.stride(), [](auto b) { return b == 0; }))
            << row;
    }
}

TEST_P(PictureSameSize, AnotherSizeGetsAZeroedSurfaceOfThatSize) {
    const auto [width, height] = GetParam();
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(width, height));
    std::memset(picture.bits(), 0x5A, std::size_t(picture.imageSize()));
    // One more column changes the stride for every size in the list, for example from 16 to 20
    // bytes when width 5 becomes 6, so the old buffer cannot simply be kept.
    ASSERT_TRUE(picture.CreateSurface(width + 1, height));
    EXPECT_EQ(picture.width(), width + 1);
    EXPECT_EQ(picture.imageSize(), StrideFor(width + 1) * height);
    const std::uint8_t* bits = picture.bits();
    EXPECT_TRUE(std::all_of(bits, bits + picture.imageSize(), [](auto b) { return b == 0; }));
}

// The pages of a surface given back are taken again by the next surface that is overwritten
// whole, bytes and all but the padding, and never by one that must start black.
TEST_P(PictureSameSize, OnlyASurfaceToOverwriteTakesThePagesOfOneGivenBack) {
    const auto [width, height] = GetParam();
    const auto allAre = [](const Picture& p, std::uint8_t value) {
        return std::all_of(p.bits(), p.bits() + p.imageSize(), [&](auto b) { return b == value; });
    };
    // Only the address is kept for comparison; the buffer it points to belongs to a picture that
    // is gone by then, so it must not be read through this pointer.
    std::uint8_t* given = nullptr;
    for (bool overwrite : {false, true}) {
        {
            // The inner scope destroys this picture, and so gives its surface back, before the
            // next one asks for memory.
            Picture old;
            ASSERT_TRUE(old.CreateSurface(width, height));
            std::memset(old.bits(), 0x5A, std::size_t(old.imageSize()));
            given = old.bits();
        }
        Picture next;
        if (!overwrite) {
            ASSERT_TRUE(next.CreateSurface(width, height));
            EXPECT_TRUE(allAre(next, 0)) << "a new black surface";
            continue;
        }
        ASSERT_TRUE(next.CreateSurfaceToOverwrite(width, height));
        const std::size_t used = std::size_t(width) * 3;
        for (int row = 0; row < height; ++row) {
            const std::uint8_t* at = next.bits() + std::size_t(row) * std::size_t(next.stride());
            ASSERT_TRUE(std::all_of(at + used, at + next.stride(), [](auto b) { return b == 0; }))
                << row;
        }
        // Reuse is expected only from 1 MiB up: 640 × 480 takes 921600 bytes and is passed over,
        // 1001 × 999 takes 3000996 and is checked. The first byte belongs to a pixel, so finding
        // 0x5A there shows the old contents were not cleared.
        if (next.imageSize() >= (1 << 20)) {
            EXPECT_EQ(next.bits(), given);
            EXPECT_EQ(next.bits()[0], 0x5A);
        }
    }
}

// Two sizes lie below a mebibyte and two above. In each pair one has padded rows (widths 5 and
// 1001, one byte each) and one has none (640 and 2000).
INSTANTIATE_TEST_SUITE_P(Sizes, PictureSameSize,
                         testing::Values(SizeCase{5, 3}, SizeCase{640, 480}, SizeCase{1001, 999},
                                         SizeCase{2000, 2000}));

TEST(Picture, LargeSurfacesStartOnAHugePageBoundary) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(2000, 2000));
    // The boundary is 2 MiB, the usual huge page size on x86-64.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(picture.bits()) % (std::uintptr_t{2} << 20), 0u);
}

// A loaded 47 × 33 picture (rows padded: 144 bytes for 141) of bytes that tell every place
// apart, with an undo surface that copies it.
void MakeNumberedPicture(Picture& picture, int width = 47, int height = 33, int seed = 13) {
    ASSERT_TRUE(picture.CreateSurface(width, height));
    picture.SetLoaded(true);
    for (int i = 0; i < picture.imageSize(); ++i) {
        // The values wrap at 256, so byte 20 becomes 261 - 256 = 5. Padding gets numbers too,
        // which lets whole-buffer comparisons notice padding that was lost.
        picture.bits()[i] = static_cast<std::uint8_t>(i * seed + 1);
    }
    // This must follow SetLoaded, or it is refused. A failed ASSERT only returns from this helper,
    // not from the calling test.
    ASSERT_TRUE(picture.CreateUndoSurface());
    picture.SnapshotForUndo();
}

TEST(Picture, ASnapshotOfAnAreaCopiesItsPixelsAndTheColoursOnly) {
    Picture picture;
    MakeNumberedPicture(picture);
    const auto size = static_cast<std::size_t>(picture.imageSize());
    ASSERT_EQ(std::memcmp(picture.bits(), picture.undoBits(), size), 0);
    for (int y = 0; y < picture.height(); ++y) {
        // No numbered pixel can already be this pure red: its blue and green bytes differ by 13,
        // so they can't both be 0.
        for (int x = 0; x < picture.width(); ++x) picture.WritePixel(x, y, 0x0000FF);
    }
    picture.paletteCount = 3;
    picture.hasTransparency = true;
    // Clipped to 47 × 33, the area leaves columns 40 to 46 and rows 30 to 32, so 21 pixels are
    // copied.
    picture.SnapshotForUndo({40, 30, 20, 20});  // reaches past the picture's corner
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool inArea = x >= 40 && y >= 30;
            ASSERT_EQ(ReadPixel(picture.UndoSurface(), x, y) == 0x0000FF, inArea) << x << ", " << y;
        }
    }
    // The colours are copied whole, however small the area is.
    EXPECT_EQ(picture.UndoColours(), picture.Colours());
}

TEST(Picture, TakingTheUndoSurfaceLeavesACopyOfThePictureInItsPlace) {
    Picture picture;
    MakeNumberedPicture(picture);
    const std::vector<std::uint8_t> before(picture.bits(), picture.bits() + picture.imageSize());
    const PictureColours coloursBefore = picture.Colours();
    // Flipping every bit changes every byte, so the old and new contents can't be mistaken for
    // each other anywhere.
    for (int i = 0; i < picture.imageSize(); ++i) picture.bits()[i] ^= 0xFF;
    picture.paletteCount = 7;

    StoredSurface taken;
    // The caller receives the state from before the edit, with its colours, and the undo surface
    // is refilled from the picture as it is now, ready for the next edit.
    ASSERT_TRUE(picture.TakeUndoSurface(taken));
    EXPECT_EQ(taken.width(), 47);
    EXPECT_EQ(taken.height(), 33);
    EXPECT_EQ(taken.Bytes(), before.size());
    EXPECT_EQ(std::memcmp(taken.View().bits, before.data(), before.size()), 0);
    EXPECT_EQ(taken.colours, coloursBefore);
    ASSERT_TRUE(picture.HasUndoSurface());
    EXPECT_EQ(std::memcmp(picture.undoBits(), picture.bits(), before.size()), 0);
    EXPECT_EQ(picture.UndoColours(), picture.Colours());
}

// A surface of another size takes the picture's place with its colours, the undo surface
// follows it, and exchanging again brings back every byte.
TEST(Picture, ExchangingTheSurfaceTakesItsSizeAndColoursAndGoesBackWhole) {
    Picture picture;
    MakeNumberedPicture(picture);
    const std::vector<std::uint8_t> before(picture.bits(), picture.bits() + picture.imageSize());
    picture.paletteCount = 2;
    picture.palette[1] = {1, 2, 3};
    const PictureColours coloursBefore = picture.Colours();

    // At 16 × 90 = 1440 bytes against 4752, this surface differs in width, height, stride and
    // total size.
    StoredSurface other(5, 90);
    ASSERT_FALSE(other.Empty());
    FillColour(other.View(), 0, 0, 5, 90, 10, 20, 30);
    other.colours.hasTransparency = true;
    ASSERT_TRUE(picture.ExchangeSurface(other));
    EXPECT_EQ(picture.width(), 5);
    EXPECT_EQ(picture.height(), 90);
    EXPECT_EQ(picture.stride(), 16);
    EXPECT_EQ(picture.imageSize(), 16 * 90);
    EXPECT_EQ(picture.ReadPixel(4, 89), MakeColour(10, 20, 30));
    EXPECT_TRUE(picture.hasTransparency);
    // The palette count falls from 2 to 0 because colours travel with the surface instead of
    // staying with the picture.
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_EQ(picture.UndoSurface().byteSize, picture.imageSize());
    EXPECT_EQ(std::memcmp(picture.undoBits(), picture.bits(), 16 * 90), 0);
    EXPECT_EQ(other.width(), 47);
    EXPECT_EQ(other.colours, coloursBefore);

    ASSERT_TRUE(picture.ExchangeSurface(other));
    EXPECT_EQ(picture.width(), 47);
    EXPECT_EQ(picture.imageSize(), static_cast<std::int32_t>(before.size()));
    // The comparison covers the numbered padding as well, so both exchanges have to carry the
    // buffer over unaltered.
    EXPECT_EQ(std::memcmp(picture.bits(), before.data(), before.size()), 0);
    EXPECT_EQ(std::memcmp(picture.undoBits(), before.data(), before.size()), 0);
    EXPECT_EQ(picture.Colours(), coloursBefore);
    EXPECT_EQ(other.width(), 5);
}

TEST(Picture, NothingToExchangeOrNoUndoSurfaceChangesNothing) {
    Picture picture;
    MakeNumberedPicture(picture);
    StoredSurface empty;
    // An empty surface is refused, so a failed allocation or a bad size can't wipe the picture.
    EXPECT_FALSE(picture.ExchangeSurface(empty));
    EXPECT_EQ(picture.width(), 47);
    EXPECT_TRUE(StoredSurface(0, 5).Empty());
    EXPECT_TRUE(StoredSurface(5, -1).Empty());

    picture.ReleaseUndoSurface();
    StoredSurface taken;
    EXPECT_FALSE(picture.TakeUndoSurface(taken));
    EXPECT_TRUE(taken.Empty());
    picture.bits()[0] = 42;
    // Without an undo surface both forms of SnapshotForUndo do nothing; they don't create one.
    picture.SnapshotForUndo();
    picture.SnapshotForUndo({0, 0, 5, 5});
    EXPECT_EQ(picture.bits()[0], 42);
    EXPECT_FALSE(picture.HasUndoSurface());
}

TEST(Picture, ReleaseSurfaceClearsKindAndLoaded) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(3, 3));
    picture.kind = PictureKind::Jpeg;
    picture.SetLoaded(true);
    picture.ReleaseSurface();
    EXPECT_FALSE(picture.HasSurface());
    EXPECT_EQ(picture.kind, PictureKind::None);
    EXPECT_FALSE(picture.IsLoaded());
}

TEST(Picture, PaletteColourIsRedLow) {
    Picture picture;
    // Entry 3 is readable although paletteCount is still 0, so the lookup does not check the index
    // against that count. Indexes outside the table give 0.
    picture.palette[3] = {0x11, 0x22, 0x33};
    EXPECT_EQ(picture.PaletteColour(3), 0x332211u);
    EXPECT_EQ(picture.PaletteColour(-1), 0u);
    EXPECT_EQ(picture.PaletteColour(256), 0u);
}

TEST(MessagePicture, IsWhiteWithGreyTextCentred) {
    Picture picture;
    // Leftover animation state must be reset, or the one-frame message would claim to be at frame
    // 4 of 9.
    picture.currentFrame = 4;
    picture.frameCount = 9;
    ASSERT_TRUE(picture.CreateMessagePicture(u"File load error"));
    EXPECT_TRUE(picture.IsLoaded());
    EXPECT_EQ(picture.frameCount, 1);
    EXPECT_EQ(picture.currentFrame, 0);
    // The picture counts as loaded but has no kind, which by the editable rule keeps it from being
    // edited.
    EXPECT_EQ(picture.kind, PictureKind::None);
    ASSERT_EQ(picture.width(), 200);
    ASSERT_EQ(picture.height(), 30);

    // The bounds start inverted, so the first inked pixel sets all four.
    int left = 200, right = -1, top = 30, bottom = -1, inked = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 200; ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            if (c == 0xFFFFFF) continue;
            // Grey: the text colour 0x333333 blended into white, never tinted.
            ASSERT_EQ(RedOf(c), GreenOf(c)) << x << "," << y;
            ASSERT_EQ(GreenOf(c), BlueOf(c)) << x << "," << y;
            // Blending into white can only lighten the text colour, so nothing is darker than
            // 0x33.
            ASSERT_GE(RedOf(c), 0x33);
            ++inked;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // Without enough ink the bounds below would say nothing about the text.
    ASSERT_GT(inked, 20);
    // Columns run from 0 to 199, so centred ink has left + right = 199; a difference of 4 means a
    // shift of two pixels. The vertical check works the same way around 29 and allows three.
    EXPECT_LE(std::abs((left + right) - 199), 4) << left << " " << right;
    EXPECT_LE(std::abs((top + bottom) - 29), 6) << top << " " << bottom;
    EXPECT_LE(bottom - top, 14);
}

}  // namespace
}  // namespace dorimo
