/*
 * Follows the arithmetic that links width, height, unit and aspect in the resize dialog. The
 * values shown may be pixels or percent, while NewWidth() and NewHeight() give pixels in both
 * cases. While the aspect is kept, setting one side recalculates the other from the picture's own
 * proportions. Ok() then checks the pixel size against the limits for a new picture.
 */
#include "dialogs/ResizeDialog.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

using Unit = ResizeDialog::Unit;

// A step on the dialog of a 400 × 300 picture, and what it shows and gives after it.
struct Step {
    const char* what;
    std::function<void(ResizeDialog&)> act;
    int widthValue, heightValue;
    int newWidth, newHeight;
};

TEST(ResizeDialogTest, TheOtherSideFollowsWhileTheAspectIsKeptInPixelsAndPercent) {
    // One dialog goes through all the steps, so each starts from what the step before left, and
    // their order matters. Height 101 gives 101 × 400 / 300 = 134.7, so 135. In percent both sides
    // round to 34, and 34 % of 400 × 300 is 136 × 102, so changing the unit can change the result.
    // Turning the aspect back on keeps width 40 and brings the height from 600 to 30.
    const Step steps[] = {
        {"opened", [](ResizeDialog&) {}, 400, 300, 400, 300},
        {"width 200", [](ResizeDialog& d) { d.SetWidthValue(200); }, 200, 150, 200, 150},
        {"height 101", [](ResizeDialog& d) { d.SetHeightValue(101); }, 135, 101, 135, 101},
        {"percent", [](ResizeDialog& d) { d.SetUnit(Unit::Percent); }, 34, 34, 136, 102},
        {"width 25 %", [](ResizeDialog& d) { d.SetWidthValue(25); }, 25, 25, 100, 75},
        {"aspect off", [](ResizeDialog& d) { d.SetKeepAspect(false); }, 25, 25, 100, 75},
        {"height 200 %", [](ResizeDialog& d) { d.SetHeightValue(200); }, 25, 200, 100, 600},
        {"pixels", [](ResizeDialog& d) { d.SetUnit(Unit::Pixels); }, 100, 600, 100, 600},
        {"width 40", [](ResizeDialog& d) { d.SetWidthValue(40); }, 40, 600, 40, 600},
        {"aspect on", [](ResizeDialog& d) { d.SetKeepAspect(true); }, 40, 30, 40, 30},
        {"width 1", [](ResizeDialog& d) { d.SetWidthValue(1); }, 1, 1, 1, 1},
    };
    ScriptedHost host;
    ResizeDialog dialog(host, 400, 300);
    EXPECT_EQ(dialog.unit(), Unit::Pixels);
    EXPECT_TRUE(dialog.keepAspect());
    for (const Step& s : steps) {
        s.act(dialog);
        EXPECT_EQ(dialog.widthValue(), s.widthValue) << s.what;
        EXPECT_EQ(dialog.heightValue(), s.heightValue) << s.what;
        EXPECT_EQ(dialog.NewWidth(), s.newWidth) << s.what;
        EXPECT_EQ(dialog.NewHeight(), s.newHeight) << s.what;
    }
}

struct SizeCase {
    int pictureWidth, pictureHeight, width, height;
    bool accepted;
};

TEST(ResizeDialogTest, OkTakesSidesFrom1To2000AsANewPictureDoes) {
    // The limits count even when nothing is resized: a 4000 × 3000 picture at its own size is
    // refused.
    const SizeCase cases[] = {{400, 300, 2000, 2000, true}, {400, 300, 1, 1, true},
                              {400, 300, 2001, 10, false},  {400, 300, 10, 2001, false},
                              {400, 300, 0, 10, false},     {4000, 3000, 4000, 3000, false},
                              {3, 1000, 1, 333, true}};
    for (const SizeCase& c : cases) {
        ScriptedHost host;
        ResizeDialog dialog(host, c.pictureWidth, c.pictureHeight);
        // With the aspect kept, setting the height would overwrite the width just entered: 2001 ×
        // 10 would become 13 × 10 and pass.
        dialog.SetKeepAspect(false);
        dialog.SetWidthValue(c.width);
        dialog.SetHeightValue(c.height);
        EXPECT_EQ(dialog.Ok(), c.accepted) << c.width << " × " << c.height;
        ASSERT_EQ(host.messages().size(), c.accepted ? 0u : 1u);
        if (!c.accepted) {
            EXPECT_EQ(host.messages()[0].text, NewPictureDialog::kBadSize);
        }
    }
}

TEST(ResizeDialogTest, ThinPicturesKeepOnePixelAtLeastAndRoundToTheNearest) {
    ScriptedHost host;
    ResizeDialog dialog(host, 3, 1000);
    // 1 × 1000 / 3 is 333.3, which rounds down to 333.
    dialog.SetWidthValue(1);
    EXPECT_EQ(dialog.heightValue(), 333);
    dialog.SetHeightValue(100);
    EXPECT_EQ(dialog.widthValue(), 1);  // 0.3 pixels is still one
    // The ratio comes from the picture, 3 to 1000, and not from the values shown: 1 × 100 on
    // screen would have led to a width of 5.
    dialog.SetHeightValue(500);
    EXPECT_EQ(dialog.widthValue(), 2);  // 1.5 rounds up
}

}  // namespace
}  // namespace dorimo
