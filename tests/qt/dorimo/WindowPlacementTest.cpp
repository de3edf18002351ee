// The windows' size on the desktop: the handheld's layouts at a whole scale, the place each
// window was left in, and F11.

#include "qt/dorimo/WindowPlacement.h"

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <filesystem>

#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/support/QtTestApplication.h"
#include "settings/DesktopChoices.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Initialising this global makes the call before main starts, and so before any test creates a
// widget.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_window_placement_tests");

// The expected scale is half the screen height divided by the layout height, rounded, and at least
// 1. So 1440 / 2 / 320 = 2.25 gives 2, 1600 / 2 / 320 = 2.5 gives 3, 1000 / 2 / 640 = 0.78 gives
// 1, and a screen height of 0 still gives 1.
TEST(LayoutScale, MakesTheWindowAboutHalfAsHighAsTheScreen) {
    const struct {
        int screenHeight, layoutHeight, scale;
    } cases[] = {{600, 320, 1},  {800, 320, 1},  {1000, 320, 2}, {1080, 320, 2}, {1440, 320, 2},
                 {1600, 320, 3}, {2160, 320, 3}, {1000, 640, 1}, {2160, 640, 2}, {0, 320, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutScaleFor(c.screenHeight, c.layoutHeight), c.scale)
            << c.screenHeight << " for " << c.layoutHeight;
    }
}

// Each test gets its own TestPlaces, so a place remembered by one is not found by the next.
class WindowPlacementTest : public ::testing::Test {
  protected:
    TestPlaces places;
};

TEST_F(WindowPlacementTest, AWindowOpensWhereAndAsLargeAsItWasLeft) {
    QWidget first;
    PlaceWindow(first, "test-window", {240, 320});
    EXPECT_EQ(first.size(), QSize(240, 320));  // nothing remembered yet: the layout's size
    first.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&first));
    // Size and position both differ from what PlaceWindow gave, so the second window can only
    // match by reading the remembered place.
    first.setGeometry(70, 80, 500, 400);
    RememberPlace(first, "test-window");

    QWidget second;
    PlaceWindow(second, "test-window", {240, 320});
    EXPECT_EQ(second.size(), QSize(500, 400));
    // geometry() leaves out the window frame, the same measure setGeometry used above.
    EXPECT_EQ(second.geometry().topLeft(), QPoint(70, 80));
    // Kept beside the settings record, never in it.
    EXPECT_TRUE(std::filesystem::exists(places.config() / "dorimo" / "desktop.conf"));
    EXPECT_FALSE(std::filesystem::exists(places.config() / "dorimo" / "qkdori.cfg"));
}

TEST_F(WindowPlacementTest, APlaceLeftAtAnotherScaleIsNotPutBack) {
    QWidget window;
    window.resize(500, 400);
    RememberPlace(window, "test-window");
    const std::string remembered = *DesktopChoices::Load().Get("test-window");
    // The remembered text starts with the scale, up to the first space. Only that field is
    // replaced, so size and position stay valid and the scale alone must cause the refusal. The
    // test relies on the running screen not giving a scale of 3 itself.
    RememberDesktopChoice("test-window", "3" + remembered.substr(remembered.find(' ')));
    QWidget other;
    PlaceWindow(other, "test-window", {240, 320});
    EXPECT_EQ(other.size(), QSize(240, 320));
    // Text that cannot be read as a place falls back to the layout's size, just as a missing one
    // does.
    RememberDesktopChoice("test-window", "damaged");
    PlaceWindow(other, "test-window", {240, 320});
    EXPECT_EQ(other.size(), QSize(240, 320));
}

TEST_F(WindowPlacementTest, F11FillsTheScreenWithTheBrowserOrTheCanvasAndComesBack) {
    RegisterBrowserDialogs();
    BrowserMainWindow browser;
    browser.resize(240, 320);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    // The key goes to the child that would have the focus, so this also checks that F11 gets from
    // the file list to its window.
    QTest::keyClick(&browser.fileView(), Qt::Key_F11);
    EXPECT_TRUE(browser.isFullScreen());
    QTest::keyClick(&browser.fileView(), Qt::Key_F11);
    EXPECT_FALSE(browser.isFullScreen());

    SettingsRecord settings;
    Picture picture;
    // The file does not exist: full screen has to work in a canvas that could not load its
    // picture.
    picture.path = u"\\missing.jpg";
    CanvasWindow canvas(picture, settings);
    canvas.resize(240, 320);
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QTest::keyClick(&canvas.surface(), Qt::Key_F11);
    EXPECT_TRUE(canvas.isFullScreen());
    QTest::keyClick(&canvas.surface(), Qt::Key_F11);
    EXPECT_FALSE(canvas.isFullScreen());
}

}  // namespace
}  // namespace dorimo
