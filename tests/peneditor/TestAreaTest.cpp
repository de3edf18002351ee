/*
 * Checks the strokes tried out in the test area beside the grid. A press there only starts a
 * stroke; moves stamp the current tip along the line from the last point, and a release without a
 * move stamps once. The expected greys are 255 less the weight of black laid on white. Strokes
 * change the screen and not the pen set, so modified stays false.
 */
#include "EditorTestSupport.h"

namespace dorimo::testing {
namespace {

// Tip 0 of the built-in set is one full cell, so a stamp marks exactly the pointer's pixel.
class TestStrokes : public EditorTest {
  protected:
    // A release is enough because the palette chooses on release. Tip 15 is column 7 of row 1,
    // which gives the point (595, 43).
    void ChooseTip(int tip) {
        editor_.LeftButtonUp(431 + 22 * (tip % 8) + 10, 11 + 22 * (tip / 8) + 10);
    }
};

TEST_F(TestStrokes, ATapStampsOnceAtFullWeight) {
    editor_.LeftButtonDown(500, 200);
    EXPECT_EQ(state().dragMode, kDragTestStroke);
    EXPECT_EQ(Pixel(500, 200), kWhite);  // nothing yet
    editor_.LeftButtonUp(500, 200);
    EXPECT_EQ(Pixel(500, 200), kBlack);
    EXPECT_EQ(Pixel(501, 200), kWhite);
    EXPECT_EQ(Pixel(500, 201), kWhite);
    EXPECT_FALSE(state().modified);
}

TEST_F(TestStrokes, AStepOfOneLeftAndOneDownIsDrawnLikeAnyOther) {
    editor_.LeftButtonDown(500, 200);
    editor_.MouseMove(499, 201);
    EXPECT_EQ(Pixel(499, 201), kBlack);
    EXPECT_EQ(Pixel(500, 200), kWhite);  // the press point itself is not stamped
    EXPECT_EQ(state().lastTestPoint, (EditorPoint{499, 201}));
}

TEST_F(TestStrokes, EveryPixelStepIsStampedWithItsFraction) {
    editor_.LeftButtonDown(450, 200);
    editor_.MouseMove(453, 201);  // x-major: y steps by a third
    // At x 451, y is 200.333: 83 of the weight spills one pixel down.
    EXPECT_EQ(Pixel(451, 200), Grey(83));
    // The weight kept on row 200 is 255 - 83 = 172. Black on white then leaves 255 - 172 = 83
    // above and 255 - 83 = 172 here.
    EXPECT_EQ(Pixel(451, 201), Grey(172));
    EXPECT_EQ(Pixel(453, 201), kBlack);
    EXPECT_EQ(Pixel(450, 200), kWhite);
}

TEST_F(TestStrokes, DensityWeakensTheStroke) {
    editor_.LeftButtonDown(626, 210);  // density 255 + (10 · -200) / 16 = 130
    editor_.LeftButtonUp(626, 210);
    ASSERT_EQ(state().previewDensity, 130);
    editor_.LeftButtonDown(500, 300);
    editor_.LeftButtonUp(500, 300);
    EXPECT_EQ(Pixel(500, 300), Grey(125));
}

TEST_F(TestStrokes, StrokesStayInsideTheFrame) {
    ChooseTip(15);  // a solid 11 × 11 square
    // The tip reaches 5 pixels either way, so a stamp at (432, 92) would cover 427 to 437 across
    // and 87 to 97 down, beyond the frame on both sides.
    editor_.LeftButtonDown(432, 92);
    editor_.MouseMove(604, 92);
    editor_.MouseMove(604, 388);
    editor_.LeftButtonUp(604, 388);
    EXPECT_EQ(Pixel(500, 89), kWhite);
    EXPECT_EQ(Pixel(500, 90), kBlack);
    EXPECT_EQ(Pixel(606, 300), kWhite);
    EXPECT_EQ(Pixel(605, 300), kBlack);
    EXPECT_EQ(Pixel(500, 390), kWhite);
    // The row just inside the frame is marked, so the stroke is cut at the frame and not kept away
    // from it.
    EXPECT_NE(Pixel(500, 91), kWhite);
}

TEST_F(TestStrokes, RightClickInTheAreaAndFullRedrawsClearIt) {
    editor_.LeftButtonDown(500, 200);
    editor_.LeftButtonUp(500, 200);
    editor_.RightButtonDown(520, 300);
    editor_.RightButtonUp(520, 300);
    EXPECT_EQ(Pixel(500, 200), kWhite);
    EXPECT_FALSE(state().modified);

    editor_.LeftButtonDown(500, 200);
    editor_.LeftButtonUp(500, 200);
    editor_.New();
    EXPECT_EQ(Pixel(500, 200), kWhite);
}

TEST_F(TestStrokes, MovesOutsideTheAreaDrawNothing) {
    editor_.LeftButtonDown(500, 200);
    editor_.MouseMove(620, 200);
    // The last point stays where it was, so the next move inside draws on from (500, 200).
    EXPECT_EQ(state().lastTestPoint, (EditorPoint{500, 200}));
    editor_.MouseMove(510, 200);
    EXPECT_EQ(Pixel(510, 200), kBlack);
}

}  // namespace
}  // namespace dorimo::testing
