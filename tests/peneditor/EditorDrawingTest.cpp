/*
 * Checks pixels of the editor's screen as it stands after start-up and after one press or mode
 * choice. The tests either read single pixels or hand FirstWrongPixel a function that gives the
 * expected colour at each point of a rectangle. The last test looks at the rectangle of changes
 * instead, which is emptied by being taken.
 */
#include "EditorTestSupport.h"
#include "peneditor/EditorArt.h"
#include "peneditor/EditorLayout.h"

namespace dorimo::testing {
namespace {

using namespace editorlayout;

TEST_F(EditorTest, GridLinesAndMiddleTicks) {
    for (int line = 10; line <= 390; line += 20) {
        EXPECT_EQ(Pixel(line, 25), kBlack) << line;
        EXPECT_EQ(Pixel(25, line), kBlack) << line;
    }
    // Ticks two pixels wide outside the grid along the middle row and column.
    for (const auto& [x, y] : {std::pair{8, 190},
                               {9, 210},
                               {391, 200},
                               {392, 190},
                               {190, 8},
                               {210, 9},
                               {200, 391},
                               {190, 392}}) {
        EXPECT_EQ(Pixel(x, y), kBlack) << x << ", " << y;
    }
    EXPECT_EQ(Pixel(8, 189), kWhite);
    EXPECT_EQ(Pixel(393, 200), kWhite);
}

TEST_F(EditorTest, SlidersShadeFromBlackToNearWhiteInsideABlackFrame) {
    for (const int x0 : {400, 616}) {
        // The shade k rows below the top is 10k / 16 rounded down: 62 for k = 100 and 254 for k =
        // 407.
        for (const int k : {1, 100, 407}) EXPECT_EQ(Pixel(x0 + 10, 10 + k), Grey(10 * k / 16)) << k;
        EXPECT_EQ(Pixel(x0, 200), kBlack);
        EXPECT_EQ(Pixel(x0 + 20, 200), kBlack);
        EXPECT_EQ(Pixel(x0 + 21, 200), kWhite);
        // Both start at 255: the marker inverts the top line.
        EXPECT_EQ(Pixel(x0 + 10, 10), kWhite);
        EXPECT_EQ(Pixel(x0 + 20, 10), kBlack);
    }
}

TEST_F(EditorTest, ValueTextsAndCaptionAreWritten) {
    const auto hasInk = [&](const Rect& r) {
        return FirstWrongPixel(editor_.Screen(), r, [](int, int) { return kWhite; }).has_value();
    };
    EXPECT_TRUE(hasInk(kPaintValueText));
    EXPECT_TRUE(hasInk(kDensityValueText));
    EXPECT_TRUE(hasInk(kTestCaption));
}

TEST_F(EditorTest, TheChosenModeButtonIsHighlighted) {
    const EditorArt art;
    const auto tinted = [](COLORREF c) {
        return MakeColour(RedOf(c) / 2 + 12, GreenOf(c) / 2 + 23, BlueOf(c) / 2 + 80);
    };
    // eraserMode is captured by value because the returned function outlives this call, while art
    // and tinted live until the test ends.
    const auto buttons = [&](int eraserMode) {
        return [&art, &tinted, eraserMode](int x, int y) {
            const COLORREF c = ReadPixel(art.modeButtons.Surface(), x - 310, y - 400);
            return (x - 310) / 40 == eraserMode ? tinted(c) : c;
        };
    };
    EXPECT_EQ(FirstWrongPixel(editor_.Screen(), {310, 400, 80, 40}, buttons(0)), std::nullopt);
    ChooseMode(1);
    EXPECT_EQ(FirstWrongPixel(editor_.Screen(), {310, 400, 80, 40}, buttons(1)), std::nullopt);
}

TEST_F(EditorTest, TheWindowIsToldWhatChanged) {
    EXPECT_EQ(editor_.TakeScreenUpdate(), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(editor_.TakeScreenUpdate(), Rect{});
    editor_.LeftButtonDown(100, 100);
    const Rect changed = editor_.TakeScreenUpdate();
    // Coordinate 100 falls in the cell whose inside runs from 91 to 109 on both axes. The
    // rectangle may be larger but must cover that inside.
    EXPECT_LE(changed.x, 91);
    EXPECT_LE(changed.y, 91);
    EXPECT_GE(changed.x + changed.w, 110);
    EXPECT_GE(changed.y + changed.h, 110);
}

}  // namespace
}  // namespace dorimo::testing
