#include "tools/PenPressure.h"

#include <gtest/gtest.h>

namespace dorimo {
namespace {

// In the built-in set tips 0 to 10 grow from 1 to 9 pixels; tips 11 to 15 grow again from 2 to
// 6; tip 16 (3 pixels) follows a wider one; tip 17 is as wide as tip 16.
TEST(PenPressure, StepsThroughAGrowingRunOfTipsElseScalesTheDensity) {
    struct Case {
        int tip;
        float pressure;
        PressedTip expected;
    };
    const Case cases[] = {
        {10, 1.0f, {10, 200}},  {10, 0.0f, {0, 200}},  {10, 0.1f, {1, 200}},  {10, 0.5f, {5, 200}},
        {10, 0.99f, {10, 200}}, {15, 0.0f, {11, 200}}, {15, 0.5f, {13, 200}}, {15, 1.0f, {15, 200}},
        {0, 0.5f, {0, 100}},    {16, 0.1f, {16, 20}},  {17, 1.0f, {17, 200}}, {17, 0.25f, {17, 50}},
        {10, 7.0f, {10, 200}},  {0, -1.0f, {0, 0}},
    };
    const pattern_set tips = BuiltInPatternSet();
    for (const Case& c : cases) {
        EXPECT_EQ(PressTip(tips, c.tip, 200, c.pressure), c.expected)
            << "tip " << c.tip << " at " << c.pressure;
    }
}

}  // namespace
}  // namespace dorimo
