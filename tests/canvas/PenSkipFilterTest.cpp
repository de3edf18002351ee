/*
 * Feeds stylus samples to the filter and compares the events it lets through with the expected
 * stroke. One call may return no event and a later one several, because a sample can be held back
 * until its successors show whether it belongs. Take therefore gathers the outputs in call order,
 * and the strokes are compared after Up.
 */
#include "canvas/PenSkipFilter.h"

#include <gtest/gtest.h>

#include <vector>

namespace dorimo {
namespace {

using K = StylusKind;

class PenSkipFilterTest : public ::testing::Test {
  protected:
    void Take(const PenSkipFilter::Output& out) {
        for (int i = 0; i < out.count; ++i) delivered.push_back(out.events[i]);
    }
    PenSkipFilter filter;
    std::vector<StylusEvent> delivered;
};

TEST_F(PenSkipFilterTest, ATapDeliversOneDownAndOneUp) {
    Take(filter.Down(10, 10));
    EXPECT_TRUE(delivered.empty());
    Take(filter.Up(12, 11));
    EXPECT_EQ(delivered, (std::vector<StylusEvent>{{K::Down, 10, 10}, {K::Up, 12, 11}}));
}

TEST_F(PenSkipFilterTest, ASmoothStrokeArrivesWholeAndInOrder) {
    Take(filter.Down(0, 0));
    for (int i = 1; i <= 4; ++i) Take(filter.Move(5 * i, 0));
    Take(filter.Up(25, 0));
    EXPECT_EQ(delivered, (std::vector<StylusEvent>{{K::Down, 0, 0},
                                                   {K::Move, 5, 0},
                                                   {K::Move, 10, 0},
                                                   {K::Move, 15, 0},
                                                   {K::Move, 20, 0},
                                                   {K::Up, 25, 0}}));
}

TEST_F(PenSkipFilterTest, ASampleThatJumpsAwayFromBothNeighboursIsDropped) {
    Take(filter.Down(0, 0));
    Take(filter.Move(25, 0));  // more than 20 pixels from both neighbours
    // 3 pixels from the first sample but 22 from the second, so the second is the stray one.
    Take(filter.Move(3, 0));
    Take(filter.Up(8, 0));
    EXPECT_EQ(delivered,
              (std::vector<StylusEvent>{{K::Down, 0, 0}, {K::Move, 3, 0}, {K::Up, 8, 0}}));
}

TEST_F(PenSkipFilterTest, AJumpFollowedByNearSamplesStartsANewRun) {
    Take(filter.Down(0, 0));
    Take(filter.Move(0, 25));  // far from the first, near the next: the first is dropped
    // Here the third sample is 5 pixels from the second and 30 from the first, so the run starts
    // at (0, 25) and that Move is delivered as the Down.
    Take(filter.Move(0, 30));
    Take(filter.Up(0, 35));
    EXPECT_EQ(delivered,
              (std::vector<StylusEvent>{{K::Down, 0, 25}, {K::Move, 0, 30}, {K::Up, 0, 35}}));
}

TEST_F(PenSkipFilterTest, ALastSampleFarFromTheRunIsDropped) {
    Take(filter.Down(0, 0));
    Take(filter.Move(10, 0));
    // 50 pixels past the last near sample, yet the stroke must still end: the Move at (10, 0) is
    // delivered as the Up.
    Take(filter.Up(60, 0));
    EXPECT_EQ(delivered, (std::vector<StylusEvent>{{K::Down, 0, 0}, {K::Up, 10, 0}}));
}

TEST_F(PenSkipFilterTest, NearMeansWithinTwentyPixelsOnBothAxes) {
    Take(filter.Down(0, 0));
    // Exactly 20 still counts as near, and each axis is judged by itself: the straight distance
    // here is about 28.
    Take(filter.Move(20, 20));
    Take(filter.Move(40, 40));
    Take(filter.Up(60, 60));
    EXPECT_EQ(delivered.size(), 4u);
}

}  // namespace
}  // namespace dorimo
