// The browser window showing large photos: the preview fits them whole.

#include <gtest/gtest.h>

#include <QTableView>
#include <QTest>
#include <filesystem>

#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/support/CornerPhoto.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_browser_preview_tests");

using namespace qttest;

constexpr int kWidth = 4000, kHeight = 3000, kSquare = 800;

COLORREF Quarter(COLORREF c) {
    return MakeColour(RedOf(c) / 4, GreenOf(c) / 4, BlueOf(c) / 4);
}

class BrowserPreviewWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterBrowserDialogs();
        std::filesystem::create_directories(places.root() / "My Documents");
        Picture photo;
        ASSERT_TRUE(PaintCornerPhoto(photo, kWidth, kHeight, kSquare));
        ASSERT_TRUE(WriteJpegFile(photo, u"\\My Documents\\corners.jpg", 9));
    }
    void OpenWindow(QSize size) {
        window = std::make_unique<BrowserMainWindow>();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->browser().initialised());
        QTest::keyClick(&window->fileView(), Qt::Key_Down);
        ASSERT_EQ(window->browser().selectedName(), u"corners.jpg");
    }
    QRgb PreviewPixel(int x, int y) { return window->preview().image().pixel(x, y); }

    TestPlaces places;
    std::unique_ptr<BrowserMainWindow> window;
};

TEST_F(BrowserPreviewWindowTest, APhotoLargerThanThePaneShowsAllFourCorners) {
    for (const QSize size : {QSize(240, 320), QSize(480, 640), QSize(1000, 700)}) {
        OpenWindow(size);
        const PreviewPane& pane = window->browser().pane();
        const Rect place = pane.Fit().PlaceOf({kWidth, kHeight});
        // Decoded at a fraction of its size, shown whole above the icon bar and centred.
        const Picture& shown = window->browser().previewPicture();
        EXPECT_LT(shown.width(), kWidth / 2);
        EXPECT_LE(place.y + place.h, pane.bar().top());
        EXPECT_NEAR(place.x * 2 + place.w, pane.area().w, 1);
        // Inside each corner; the top ones lie under the information line's strip, which halves
        // them twice (its first row is above the text).
        const int left = place.x + 2, right = place.x + place.w - 3;
        const int top = place.y + 1, bottom = place.y + place.h - 3;
        EXPECT_TRUE(NearColour(PreviewPixel(left, top), Quarter(kCornerRed))) << size.width();
        EXPECT_TRUE(NearColour(PreviewPixel(right, top), Quarter(kCornerGreen))) << size.width();
        EXPECT_TRUE(NearColour(PreviewPixel(left, bottom), kCornerBlue)) << size.width();
        EXPECT_TRUE(NearColour(PreviewPixel(right, bottom), kCornerYellow)) << size.width();
        EXPECT_TRUE(
            NearColour(PreviewPixel(place.x + place.w / 2, place.y + place.h / 2), kCornerGrey));
        // The information line names the photo's own size.
        EXPECT_TRUE(shown.info.text.starts_with(u" 4000 x 3000 "));
    }
}

TEST_F(BrowserPreviewWindowTest, AWiderWindowReadsThePhotoAgainForItsPane) {
    OpenWindow({240, 320});
    const int narrow = window->browser().previewPicture().width();
    window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->browser().pane().area().w == 1000; }));
    EXPECT_GT(window->browser().previewPicture().width(), narrow);
    const Rect place = window->browser().pane().Fit().PlaceOf({kWidth, kHeight});
    EXPECT_TRUE(
        NearColour(PreviewPixel(place.x + place.w - 3, place.y + place.h - 3), kCornerYellow));
}

}  // namespace
}  // namespace dorimo
