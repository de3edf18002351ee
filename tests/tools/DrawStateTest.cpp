/*
 * Checks the starting values of the drawing state, the colour chosen for each tool and the fixed
 * capacity of the redraw list.
 */
#include "tools/DrawState.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

TEST(DrawState, StartsAllZero) {
    const DrawState state;
    EXPECT_EQ(state.zoom, 0);
    EXPECT_EQ(state.tool, kToolView);
    EXPECT_EQ(state.palette, nullptr);
    EXPECT_EQ(state.pen.colour, 0u);
    EXPECT_FALSE(state.IsPalettePicture());
}

TEST(DrawState, TheEraserHasItsOwnColour) {
    DrawState state;
    state.pen.colour = 0x123456;
    state.eraser.colour = 0xFFFFFF;
    // The eraser is the one exception; the view and fill tools take the pen's colour too.
    const std::pair<int, COLORREF> cases[] = {{kToolView, 0x123456},
                                              {kToolPen, 0x123456},
                                              {kToolEraser, 0xFFFFFF},
                                              {kToolFill, 0x123456}};
    for (auto [tool, colour] : cases) {
        state.tool = tool;
        EXPECT_EQ(state.CurrentColour(), colour) << tool;
    }
}

TEST(RedrawRequest, KeepsAtMostFiveRectangles) {
    RedrawRequest request;
    // Rectangles 0 to 4 are kept and the last two are dropped, so a full list neither overwrites
    // earlier entries nor grows.
    for (int i = 0; i < 7; ++i) request.Add(Rect{i, i, 1, 1});
    ASSERT_EQ(request.count, 5);
    EXPECT_EQ(request.rects[4], (Rect{4, 4, 1, 1}));
    request.Clear();
    EXPECT_EQ(request.count, 0);
}

}  // namespace
}  // namespace dorimo
