#include "picture/UndoHistory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/PictureFixtures.h"
#include "picture/Raster.h"

namespace dorimo {
namespace {

// A 61 × 40 white picture (rows padded) with its history; each change paints one column of
// rows 0 to 9 red, and the picture is read back as which of the first columns are red.
class UndoHistoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::MakePicture(picture, 61, 40);
        ASSERT_TRUE(history.Start());
    }
    void PaintColumn(int x) {
        history.Begin();
        FillColour(picture.Surface(), x, 0, 1, 10, 255, 0, 0);
        history.Touch({x, 0, 1, 10});
        history.Commit();
    }
    std::string Columns(int count = 6) const {
        std::string s;
        for (int x = 0; x < count; ++x) s += picture.ReadPixel(x, 5) == 0x0000FF ? '#' : '.';
        return s;
    }
    std::vector<std::uint8_t> Bytes() const {
        return {picture.bits(), picture.bits() + picture.imageSize()};
    }

    Picture picture;
    UndoHistory history{picture};
};

TEST_F(UndoHistoryTest, GoesBackAndForwardThroughItsSteps) {
    for (int x = 0; x < 4; ++x) PaintColumn(x);
    EXPECT_EQ(Columns(), "####..");
    EXPECT_EQ(history.StepCount(), 4u);
    EXPECT_TRUE(history.Undo());
    EXPECT_TRUE(history.Undo());
    EXPECT_EQ(Columns(), "##....");
    EXPECT_TRUE(history.Redo());
    EXPECT_EQ(Columns(), "###...");
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(history.Undo());
    EXPECT_EQ(Columns(), "......");
    EXPECT_FALSE(history.Undo());
    EXPECT_FALSE(history.CanUndo());
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(history.Redo());
    EXPECT_FALSE(history.Redo());
    EXPECT_EQ(Columns(), "####..");
    // The undo surface follows the picture wherever it goes.
    EXPECT_EQ(std::memcmp(picture.undoBits(), picture.bits(), picture.imageSize()), 0);
}

TEST_F(UndoHistoryTest, AChangeAfterGoingBackDropsTheStepsAhead) {
    for (int x = 0; x < 4; ++x) PaintColumn(x);
    history.Undo();
    history.Undo();
    PaintColumn(5);
    EXPECT_EQ(Columns(), "##...#");
    EXPECT_EQ(history.StepCount(), 3u);
    EXPECT_FALSE(history.Redo());
    history.Undo();
    history.Undo();
    EXPECT_EQ(Columns(), "#.....");
}

// Steps of some seventy bytes under a budget of a thousand, which holds about a dozen: the oldest
// go first, and a step larger than the whole budget is still kept, alone.
TEST_F(UndoHistoryTest, TheMemoryBoundDropsTheOldestStepsNeverTheNewest) {
    UndoHistory small(picture, 1000);
    ASSERT_TRUE(small.Start());
    for (int x = 0; x < 30; ++x) {
        small.Begin();
        FillColour(picture.Surface(), x, 0, 1, 10, 255, 0, 0);
        small.Touch({x, 0, 1, 10});
        small.Commit();
        EXPECT_LE(small.Bytes(), 1000u);
    }
    const std::size_t kept = small.StepCount();
    EXPECT_GT(kept, 5u);
    EXPECT_LT(kept, 30u);
    while (small.Undo()) {
    }
    // The newest steps came back off; the oldest stay painted.
    for (int x = 0; x < 30; ++x) {
        EXPECT_EQ(picture.ReadPixel(x, 5) == 0x0000FF, x < 30 - int(kept)) << x;
    }
    while (small.Redo()) {
    }
    small.Begin();
    FillColour(picture.Surface(), 0, 0, 61, 40, 0, 0, 0);
    small.Touch({0, 0, 61, 40});
    small.Commit();
    EXPECT_EQ(small.StepCount(), 1u);
    EXPECT_GT(small.Bytes(), 1000u);
    ASSERT_TRUE(small.Undo());
    EXPECT_EQ(picture.ReadPixel(0, 5), 0x0000FFu);
    EXPECT_EQ(picture.ReadPixel(40, 20), 0xFFFFFFu);
}

TEST_F(UndoHistoryTest, AStepKeepsOnlyTheAreaItTouched) {
    PaintColumn(3);
    // Ten pixels of three bytes, and the record itself.
    EXPECT_LT(history.Bytes(), 30u + 100u);
    const std::size_t before = history.Bytes();
    for (int i = 0; i < 150; ++i) PaintColumn(i % 61);
    EXPECT_EQ(history.StepCount(), 151u);
    EXPECT_LT(history.Bytes(), 151 * (before + 10));
}

// The picture counts as unchanged exactly at the step that was saved; a change made after going
// back past it loses it for good, and so does ForgetSaved.
TEST_F(UndoHistoryTest, TheSavedMarkFollowsThePosition) {
    EXPECT_TRUE(history.AtSaved());  // as opened
    PaintColumn(0);
    EXPECT_FALSE(history.AtSaved());
    history.Undo();
    EXPECT_TRUE(history.AtSaved());
    history.Redo();
    PaintColumn(1);
    history.MarkSaved();
    EXPECT_TRUE(history.AtSaved());
    PaintColumn(2);
    EXPECT_FALSE(history.AtSaved());
    history.Undo();
    EXPECT_TRUE(history.AtSaved());
    history.Undo();
    EXPECT_FALSE(history.AtSaved());
    PaintColumn(4);  // the saved step was ahead: dropped
    history.Undo();
    EXPECT_FALSE(history.AtSaved());
    history.Redo();
    history.MarkSaved();
    history.ForgetSaved();
    EXPECT_FALSE(history.AtSaved());
}

TEST_F(UndoHistoryTest, TheSavedMarkSurvivesTheOldestStepsBeingDropped) {
    UndoHistory small(picture, 2000);
    ASSERT_TRUE(small.Start());
    const auto paint = [&](int x) {
        small.Begin();
        FillColour(picture.Surface(), x, 0, 1, 10, 255, 0, 0);
        small.Touch({x, 0, 1, 10});
        small.Commit();
    };
    paint(0);
    small.MarkSaved();
    for (int x = 1; x < 40; ++x) paint(x);
    EXPECT_FALSE(small.AtSaved());
    while (small.Undo()) EXPECT_FALSE(small.AtSaved());
    for (int x = 40; x < 45; ++x) paint(x);
    small.MarkSaved();
    paint(45);
    small.Undo();
    EXPECT_TRUE(small.AtSaved());
}

TEST_F(UndoHistoryTest, ColoursComeBackWithThePixelsAndAloneWhenOnlyTheyChanged) {
    history.Begin();
    picture.paletteCount = 2;
    picture.palette[1] = {9, 8, 7};
    history.Commit();  // the colours alone
    history.Begin();
    picture.hasTransparency = true;
    picture.transparentIndex = 1;
    picture.WritePixel(4, 4, 0x070809);
    history.Touch({4, 4, 1, 1});
    history.Commit();
    EXPECT_EQ(history.StepCount(), 2u);
    history.Undo();
    EXPECT_FALSE(picture.hasTransparency);
    EXPECT_EQ(picture.paletteCount, 2);
    EXPECT_EQ(picture.ReadPixel(4, 4), 0xFFFFFFu);
    history.Undo();
    EXPECT_EQ(picture.paletteCount, 0);
    EXPECT_EQ(picture.palette[1], PaletteEntry{});
    history.Redo();
    history.Redo();
    EXPECT_TRUE(picture.hasTransparency);
    EXPECT_EQ(picture.transparentIndex, 1);
    EXPECT_EQ(picture.palette[1], (PaletteEntry{9, 8, 7}));
    EXPECT_EQ(picture.ReadPixel(4, 4), 0x070809u);
}

TEST_F(UndoHistoryTest, AChangeThatChangedNothingIsNoStep) {
    history.Begin();
    history.Commit();
    history.Begin();
    history.Touch({100, 100, 5, 5});  // outside the picture
    history.Commit();
    EXPECT_EQ(history.StepCount(), 0u);
    EXPECT_FALSE(history.CanUndo());
}

TEST_F(UndoHistoryTest, UndoingRecordsAChangeLeftOpenFirst) {
    history.Begin();
    FillColour(picture.Surface(), 2, 0, 1, 10, 255, 0, 0);
    history.Touch({2, 0, 1, 10});
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Columns(), "......");
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Columns(), "..#...");
}

TEST_F(UndoHistoryTest, AWholePictureStepTakesBackPixelsAndColours) {
    PaintColumn(0);
    const std::vector<std::uint8_t> before = Bytes();
    history.Begin();
    for (int i = 0; i < picture.imageSize(); ++i) picture.bits()[i] ^= 0x5A;
    picture.paletteCount = 5;
    history.CommitWhole();
    const std::vector<std::uint8_t> after = Bytes();
    EXPECT_GE(history.Bytes(), std::size_t(picture.imageSize()));
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(picture.paletteCount, 0);
    ASSERT_TRUE(history.Undo());
    EXPECT_EQ(Columns(), "......");
    ASSERT_TRUE(history.Redo());
    ASSERT_TRUE(history.Redo());
    EXPECT_EQ(Bytes(), after);
    EXPECT_EQ(picture.paletteCount, 5);
}

// A step that gave the picture a surface of another size, then strokes on it: going back
// through all of them returns the first size and every byte.
TEST_F(UndoHistoryTest, AStepOfAnotherSizeAndTheStepsAfterItGoBackInOrder) {
    PaintColumn(1);
    const std::vector<std::uint8_t> before = Bytes();
    history.Begin();
    StoredSurface turned(40, 61);
    FillColour(turned.View(), 0, 0, 40, 61, 0, 255, 0);
    turned.colours = picture.Colours();
    ASSERT_TRUE(picture.ExchangeSurface(turned));
    history.CommitReplaced(std::move(turned));
    PaintColumn(0);
    EXPECT_EQ(picture.width(), 40);
    EXPECT_EQ(picture.ReadPixel(0, 5), 0x0000FFu);
    history.Undo();
    EXPECT_EQ(picture.ReadPixel(0, 5), 0x00FF00u);
    history.Undo();
    EXPECT_EQ(picture.width(), 61);
    EXPECT_EQ(picture.height(), 40);
    EXPECT_EQ(Bytes(), before);
    history.Redo();
    history.Redo();
    EXPECT_EQ(picture.width(), 40);
    EXPECT_EQ(picture.ReadPixel(0, 5), 0x0000FFu);
    EXPECT_EQ(picture.ReadPixel(1, 5), 0x00FF00u);
}

TEST_F(UndoHistoryTest, MovesCountEveryStepTakenAndNothingElse) {
    const std::uint64_t start = history.Moves();
    PaintColumn(0);
    EXPECT_EQ(history.Moves(), start + 1);
    history.Undo();
    history.Redo();
    EXPECT_EQ(history.Moves(), start + 3);
    history.Redo();  // nothing ahead
    history.Begin();
    history.Commit();  // nothing changed
    EXPECT_EQ(history.Moves(), start + 3);
}

TEST_F(UndoHistoryTest, TheUndoSurfaceGoesWithTheHistory) {
    {
        UndoHistory other(picture);
        ASSERT_TRUE(other.Start());
        EXPECT_TRUE(picture.HasUndoSurface());
    }
    EXPECT_FALSE(picture.HasUndoSurface());
}

}  // namespace
}  // namespace dorimo
