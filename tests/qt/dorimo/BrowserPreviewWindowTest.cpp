// The browser window with large photos and lists: the preview fits photos whole, the list's
// columns show their texts whole where the window allows and sort by a tap on their headers, a
// file another program writes is listed with its final size, and Home and End reach the ends.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QTableView>
#include <QTest>
#include <chrono>
#include <filesystem>
#include <fstream>

#include "browser/BrowserMenu.h"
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

// Fitted to a width of 240, a scale of 0.06, an 800-pixel square still covers 48 pixels, so a
// sample two pixels in from a corner stays well within its colour.
constexpr int kWidth = 4000, kHeight = 3000, kSquare = 800;

// Two halvings of a channel, rounded down: 255 becomes 63. NearColour takes up small differences
// in rounding.
COLORREF Quarter(COLORREF c) {
    return MakeColour(RedOf(c) / 4, GreenOf(c) / 4, BlueOf(c) / 4);
}

// Works on a single photo of 12 million pixels, painted and encoded again for each test, so a
// further test here costs noticeable time.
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
        // The new window is built before the assignment deletes the old one, so a test that calls
        // this again has two windows for a moment.
        window = std::make_unique<BrowserMainWindow>();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->browser().initialised());
        // Selects the folder's only file, so the photo is already in the preview when a test goes
        // on.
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
        // PlaceOf is given the photo's full size, although the decoded picture is smaller, and
        // answers with the rectangle the photo covers in the pane. The samples below are taken
        // relative to it, so they hold at each window size.
        const Rect place = pane.Fit().PlaceOf({kWidth, kHeight});
        // Decoded at a fraction of its size, shown whole above the icon bar and centred.
        const Picture& shown = window->browser().previewPicture();
        EXPECT_LT(shown.width(), kWidth / 2);
        EXPECT_LE(place.y + place.h, pane.bar().top());
        // Equal margins make twice x plus the width equal to the pane's width. The 1 allows for an
        // odd spare pixel: in a pane of 240 a width of 235 leaves 5, so x is 2 and the sum 239.
        EXPECT_NEAR(place.x * 2 + place.w, pane.area().w, 1);
        // Inside each corner; the top ones lie under the information line's strip, which halves
        // them twice (its first row is above the text).
        const int left = place.x + 2, right = place.x + place.w - 3;
        // Only one row down at the top, to stay clear of the information line's letters. The last
        // row is y + h - 1, so the bottom sample lies two rows inside it.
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
    // Kept as a number, because reading the photo again changes the picture that previewPicture()
    // returns.
    const int narrow = window->browser().previewPicture().width();
    window->resize(1000, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->browser().pane().area().w == 1000; }));
    // A larger decoded width shows that the file was read again in finer detail, not that the
    // narrow picture was stretched.
    EXPECT_GT(window->browser().previewPicture().width(), narrow);
    const Rect place = window->browser().pane().Fit().PlaceOf({kWidth, kHeight});
    EXPECT_TRUE(
        NearColour(PreviewPixel(place.x + place.w - 3, place.y + place.h - 3), kCornerYellow));
}

// The files hold nothing but the letter x, which is enough here: these tests look at names, sizes,
// times and the selection, not at a decoded picture.
class BrowserListWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterBrowserDialogs();
        std::filesystem::create_directories(Folder());
        // A long name, a big file and a small one, written in this order.
        WriteFile("a-rather-long-name-for-a-picture-of-the-summer.gif", 12);
        // By size the files run 12, 500 and 3,456,789 bytes, which is not their order by name, so
        // the two sorts can be told apart.
        WriteFile("big.jpg", 3'456'789);
        WriteFile("c.bmp", 500);
    }
    std::filesystem::path Folder() const { return places.root() / "My Documents"; }
    void WriteFile(const std::string& name, std::size_t bytes) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the next step.
        std::ofstream(Folder() / name, std::ios::binary) << std::string(bytes, 'x');
    }
    // Unlike the preview fixture's helper it presses no key, so a test starts without having
    // chosen a file.
    void OpenWindow(QSize size) {
        window = std::make_unique<BrowserMainWindow>();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QTableView& List() { return window->fileView(); }
    QString Cell(int row, int column) {
        return List().model()->index(row, column).data().toString();
    }
    // Reads the rows from top to bottom as the model gives them, so comparing the result with a
    // list checks the sort order.
    QStringList Column(int column) {
        QStringList texts;
        for (int row = 0; row < List().model()->rowCount(); ++row) texts << Cell(row, column);
        return texts;
    }
    // Whether the column shows every one of its texts whole.
    bool ShowsWhole(int column) {
        // Compares the bare width of each text in the list's font with the column. Cell margins
        // and the header's own text are not counted, and an empty list gives true.
        const QFontMetrics metrics(List().font());
        for (const QString& text : Column(column)) {
            if (metrics.horizontalAdvance(text) > List().columnWidth(column)) return false;
        }
        return true;
    }
    // Aims at the middle of the section, away from its edges, where a press would take hold of the
    // column's border to resize it. The section's position is relative to the header's viewport,
    // so the click goes there.
    void TapHeader(int column) {
        QHeaderView& header = *List().horizontalHeader();
        QTest::mouseClick(
            header.viewport(), Qt::LeftButton, {},
            QPoint(header.sectionViewportPosition(column) + header.sectionSize(column) / 2,
                   header.height() / 2));
    }

    TestPlaces places;
    std::unique_ptr<BrowserMainWindow> window;
};

TEST_F(BrowserListWindowTest, SizesAndTimesShowWholeAtEveryWidthTheWindowAllows) {
    for (const QSize size : {QSize(240, 320), QSize(480, 640), QSize(1200, 800)}) {
        OpenWindow(size);
        EXPECT_TRUE(ShowsWhole(1)) << size.width();
        EXPECT_TRUE(ShowsWhole(2)) << size.width();
        EXPECT_EQ(ShowsWhole(0), size.width() >= 1200) << size.width();  // the long name
        const int used = List().columnWidth(0) + List().columnWidth(1) + List().columnWidth(2);
        EXPECT_LE(used, List().viewport()->width()) << size.width();
        // The columns must also fill the list, with at most 2 pixels to spare; the check before it
        // only keeps them from running over.
        EXPECT_GE(used, List().viewport()->width() - 2) << size.width();
        // The role holds vertical alignment bits as well, and the mask leaves only the horizontal
        // part to compare.
        EXPECT_EQ(List().model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                      Qt::AlignHorizontal_Mask,
                  Qt::AlignRight);
    }
    OpenWindow({140, 320});  // narrower than the texts: every column gives way
    EXPECT_FALSE(ShowsWhole(2));
}

TEST_F(BrowserListWindowTest, AHeaderTapSortsByItsColumnAndASecondTurnsItRound) {
    OpenWindow({480, 640});
    const QStringList handheld = Column(0);  // groups: GIF, JPEG, BMP
    EXPECT_EQ(handheld.front(), QString("a-rather-long-name-for-a-picture-of-the-summer.gif"));
    EXPECT_FALSE(List().horizontalHeader()->isSortIndicatorShown());
    // The first tap sorts from the smallest, 12, 500 and then 3,456,789 bytes, and the same tap
    // again reverses that.
    TapHeader(1);
    EXPECT_EQ(Column(0), (QStringList{"a-rather-long-name-for-a-picture-of-the-summer.gif", "c.bmp",
                                      "big.jpg"}));
    TapHeader(1);
    EXPECT_EQ(Column(0), (QStringList{"big.jpg", "c.bmp",
                                      "a-rather-long-name-for-a-picture-of-the-summer.gif"}));
    EXPECT_TRUE(List().horizontalHeader()->isSortIndicatorShown());
    EXPECT_EQ(List().horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(List().horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    // Another column starts in ascending order, although the size column was last left descending.
    TapHeader(0);
    EXPECT_EQ(Column(0), (QStringList{"a-rather-long-name-for-a-picture-of-the-summer.gif",
                                      "big.jpg", "c.bmp"}));
    // The date: the files' times set apart, the oldest first.
    const auto now = std::filesystem::file_time_type::clock::now();
    std::filesystem::last_write_time(Folder() / "c.bmp", now - std::chrono::hours(48));
    std::filesystem::last_write_time(Folder() / "big.jpg", now - std::chrono::hours(24));
    // Makes the browser read the changed times before the tap sorts by them. The long-named file
    // keeps the time of its writing, so it is the newest.
    window->browser().RunCommand(kCommandRefresh);
    TapHeader(2);
    EXPECT_EQ(Column(0), (QStringList{"c.bmp", "big.jpg",
                                      "a-rather-long-name-for-a-picture-of-the-summer.gif"}));
    // The next browser lists in the same order and shows it on the header.
    OpenWindow({480, 640});
    EXPECT_EQ(Column(0).front(), QString("c.bmp"));
    EXPECT_EQ(List().horizontalHeader()->sortIndicatorSection(), 2);
    EXPECT_EQ(List().horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
}

TEST_F(BrowserListWindowTest, AFileAnotherProgramWritesShowsItsFinalSize) {
    OpenWindow({480, 640});
    // Another program copies a picture in: the file appears empty, fills, and is closed.
    std::ofstream copy(Folder() / "copy.jpg", std::ios::binary);
    // Nothing has been written yet, so the file is there with 0 bytes and its row must say so.
    copy.flush();
    ASSERT_TRUE(QTest::qWaitFor([&] { return Column(0).contains("copy.jpg"); }, 10000));
    // The row is looked up by name, because its position depends on the sort order and may change.
    EXPECT_EQ(Cell(static_cast<int>(Column(0).indexOf("copy.jpg")), 1), QString("0"));
    copy << std::string(200'000, 'x');
    // Writes out what the stream still holds, so the full size is certain to be on disk only from
    // here. 200,000 / 1024 is 195.3, shown as 195kb.
    copy.close();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return Cell(static_cast<int>(Column(0).indexOf("copy.jpg")), 1) == "195kb"; },
        10000));
}

TEST_F(BrowserListWindowTest, HomeAndEndGoToTheFirstAndTheLastPicture) {
    OpenWindow({480, 640});
    QTest::keyClick(&List(), Qt::Key_End);
    EXPECT_EQ(window->browser().selectedName(), u"c.bmp");
    // value(0) gives an invalid index, whose row is -1, when nothing is selected, so the check
    // then fails instead of reading past an empty list.
    EXPECT_EQ(List().selectionModel()->selectedRows().value(0).row(), 2);
    QTest::keyClick(&List(), Qt::Key_Home);
    EXPECT_EQ(window->browser().selectedName(),
              u"a-rather-long-name-for-a-picture-of-the-summer.gif");
    EXPECT_EQ(List().selectionModel()->selectedRows().value(0).row(), 0);
}

}  // namespace
}  // namespace dorimo
