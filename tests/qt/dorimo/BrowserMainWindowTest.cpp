/*
 * Drives a real browser window with key, mouse and touch events over two picture files, and checks
 * the list, the preview's pixels, the browser's state and the dialogs it opens. The fixture writes
 * the files, but each test calls OpenWindow itself, so that it can first add files, settings or an
 * icon for the browser to find. A canvas or a dialog holds up the event that opens it. Tests
 * therefore set their answers beforehand, in a ModalScript or through SetCanvasShown, and check
 * the results once the event has returned.
 */
#include "qt/dorimo/BrowserMainWindow.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <cstdlib>

#include "browser/BrowserMenu.h"
#include "browser/IconBar.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// The call matters here, not the pointer: as a namespace-scope initialiser it runs during static
// initialisation, ahead of the tests.
const auto* const kQtApplication = qttest::AddQtApplication("dorimo_browser_window_tests");

// Gives every pixel the same colour, so a test knows what to expect wherever the picture lands in
// the preview. The palette is left alone: callers that write a GIF fill in paletteCount and
// palette[0] afterwards.
void PaintUniform(Picture& picture, int w, int h, COLORREF colour) {
    picture.CreateSurface(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) picture.WritePixel(x, y, colour);
    }
}

class BrowserMainWindowTest : public ::testing::Test {
  protected:
    // "\My Documents\" with a red 60 × 40 GIF and a light 200 × 150 JPEG, in a 240 × 320 browser.
    void SetUp() override {
        RegisterBrowserDialogs();
        std::filesystem::create_directories(Folder());
        Picture red;
        PaintUniform(red, 60, 40, MakeColour(220, 20, 20));
        // One palette entry equal to the painted colour gives each pixel of the GIF an exact
        // match.
        red.paletteCount = 1;
        red.palette[0] = {220, 20, 20};
        ASSERT_TRUE(WriteGifFile(red, u"\\My Documents\\a.gif"));
        Picture light;
        // The three channels are equal, so their order in a COLORREF does not matter. Green is 224
        // here and 20 in the GIF, which is how the tests tell the two previews apart.
        PaintUniform(light, 200, 150, 0xE0E0E0);
        ASSERT_TRUE(WriteJpegFile(light, u"\\My Documents\\b.jpg", 10));
    }
    std::filesystem::path Folder() const { return places.root() / "My Documents"; }
    // Sets the size before showing, so the browser's first layout is made for it. Whatever the
    // browser should find at its start has to be on disk before this call.
    void OpenWindow(QSize size = {240, 320}) {
        window = std::make_unique<BrowserMainWindow>();
        window->resize(size);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->browser().initialised());
    }
    int Rows() { return window->fileView().model()->rowCount(); }
    // Reads the preview widget's own image, so x and y count from the preview's corner, not the
    // window's.
    QRgb PreviewPixel(int x, int y) { return window->preview().image().pixel(x, y); }
    void KeyInList(Qt::Key key) { QTest::keyClick(&window->fileView(), key); }

    // Declared before the window and so destroyed after it: the browser is gone before its folders
    // are.
    TestPlaces places;
    std::unique_ptr<BrowserMainWindow> window;
};

TEST_F(BrowserMainWindowTest, BrowsesWithTheKeysDrawsOnTheCanvasAndSeesAnotherProcesssFile) {
    OpenWindow();
    ASSERT_EQ(Rows(), 2);
    EXPECT_EQ(window->fileView().model()->index(0, 0).data().toString(), QString("a.gif"));
    EXPECT_EQ(window->folderBox().currentText(), QString::fromUtf16(u"\\My Documents\\"));
    EXPECT_EQ(window->fileView().font().pixelSize(), 12);

    // The first Down lands on row 0, not row 1, so opening the window alone does not use up the
    // first row.
    KeyInList(Qt::Key_Down);
    EXPECT_EQ(window->browser().selectedName(), u"a.gif");
    EXPECT_EQ(window->fileView().selectionModel()->selectedRows().size(), 1);
    // The same point is read for both files. Red above 180 and green below 80 fit the GIF's 220,
    // 20, 20; green above 180 after the second Down shows that the JPEG has replaced it.
    EXPECT_GT(qRed(PreviewPixel(5, 35)), 180);
    EXPECT_LT(qGreen(PreviewPixel(5, 35)), 80);
    KeyInList(Qt::Key_Down);
    EXPECT_EQ(window->browser().selectedName(), u"b.jpg");
    EXPECT_GT(qGreen(PreviewPixel(5, 35)), 180);

    // Enter opens the canvas on the shown picture; a stroke, then closing answers 保存しない.
    int canvases = 0;
    // Has to exist before the Return key below, because that call comes back only after the canvas
    // has closed and its question has been answered.
    qttest::ModalScript script;
    script.ThenPress(QString::fromUtf16(u"保存しない"));
    window->SetCanvasShown([&](QMainWindow& shown) {
        ++canvases;
        auto& canvas = static_cast<CanvasWindow&>(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        QWidget* surface = &canvas.surface();
        const Rect strip = canvas.dialog().toolbar().Area();
        // This tap comes before the drag because it switches the canvas from viewing to the pen.
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(strip.x + 20, strip.y + 20));
        const CanvasView& view = canvas.dialog().view();
        // Half of the picture's 150 rows. The points are taken from picX and picY because the
        // canvas decides where the picture lies.
        const int y = view.picY + 75;
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(view.picX + 60, y));
        // Twenty moves of 5 pixels, from 65 to 160, make this a drag rather than one jump.
        for (int x = view.picX + 65; x <= view.picX + 160; x += 5) {
            QTest::mouseMove(surface, QPoint(x, y));
        }
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(view.picX + 160, y));
        // The change is what makes closing ask its question, and so gives the script a button to
        // press.
        EXPECT_EQ(canvas.dialog().state().modified, 1);
        canvas.closeAction()->trigger();
    });
    KeyInList(Qt::Key_Return);
    EXPECT_EQ(canvases, 1);
    // Back in the browser: the picture was read again, without the unsaved stroke.
    EXPECT_TRUE(window->browser().previewPicture().IsLoaded());
    // The file's own width: 200 pixels fit a 240-pixel window without being reduced.
    EXPECT_EQ(window->browser().previewPicture().width(), 200);
    EXPECT_GT(qGreen(PreviewPixel(110, 75)), 180);

    // Another process makes a file in the folder.
    const std::string command = "echo x > '" + (Folder() / "c.bmp").string() + "'";
    // The shell does the writing, so the change comes from outside this process. The single quotes
    // keep the space in "My Documents" from splitting the path.
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The new row arrives through the event loop, hence the wait. The file holds only a line of
    // text, so it is listed for its name, not its contents.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == 3; }, 10000));
    EXPECT_EQ(window->browser().selectedName(), u"b.jpg");  // the shown file stays

    window->close();
    EXPECT_FALSE(window->browser().watcher().running());
}

TEST_F(BrowserMainWindowTest, ATapOnThePreviewOpensTheCanvasAndTheHelpIconShowsTheHelp) {
    OpenWindow();
    // visualRect answers in viewport coordinates, so the click goes to the viewport and not to the
    // table around it.
    const QRect row = window->fileView().visualRect(window->fileView().model()->index(1, 0));
    QTest::mouseClick(window->fileView().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(window->browser().selectedName(), u"b.jpg");

    int canvases = 0;
    // Return is the only input this canvas gets, so it must close the canvas for the click below
    // to come back. Nothing was drawn, so no script is needed for a question.
    window->SetCanvasShown([&](QMainWindow& shown) {
        ++canvases;
        QTest::keyClick(&static_cast<CanvasWindow&>(shown).surface(), Qt::Key_Return);
    });
    QTest::mouseClick(&window->preview(), Qt::LeftButton, {}, QPoint(100, 20));
    EXPECT_EQ(canvases, 1);

    // Starts as the invalid size -1 × -1 and stays so if the dialog has no label named "help",
    // which makes the last check fail.
    QSize helpSize;
    {
        qttest::ModalScript script;
        script.Then<QDialog>([&](QDialog& dialog) {
            if (auto* label = dialog.findChild<QLabel*>("help")) {
                helpSize = label->pixmap().size();
            }
            dialog.reject();
        });
        const Rect cell = window->browser().pane().bar().CellOf(kIconInfo);
        QTest::mouseClick(&window->preview(), Qt::LeftButton, {}, QPoint(cell.x + 20, cell.y + 20));
    }
    EXPECT_EQ(helpSize, QSize(180, 120));
}

TEST_F(BrowserMainWindowTest, ResizingToAWideScreenMakesTheSurfaceAgainWithOneRowOfIcons) {
    OpenWindow();
    // Checked first, so that wide() turning true later is known to come from the resize.
    EXPECT_FALSE(window->browser().wide());
    window->resize(480, 640);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->browser().wide(); }, 5000));
    EXPECT_TRUE(window->browser().pane().bar().oneRow());
    EXPECT_EQ(window->browser().pane().surface().width, window->preview().width());
    EXPECT_EQ(window->fileView().font().pixelSize(), 14);
    // The columns fill the list's new width again.
    const QTableView& list = window->fileView();
    EXPECT_EQ(list.columnWidth(0) + list.columnWidth(1) + list.columnWidth(2),
              list.viewport()->width());
}

TEST_F(BrowserMainWindowTest, ChoosingAFolderInTheBoxShowsItAndLeftGoesBack) {
    SettingsRecord record;
    ResetToDefaults(record);
    record.folderCount = 2;
    record.folders[1].Assign(u"\\other\\");
    // A true result from SaveSettings means failure. The record is saved before the window opens,
    // so that the browser starts with both folders.
    ASSERT_FALSE(SaveSettings(record));
    std::filesystem::create_directories(places.root() / "other");
    OpenWindow();
    ASSERT_EQ(window->folderBox().count(), 2);
    // QComboBox sends this signal for a user's choice, not for setCurrentIndex, so the test sends
    // it itself. Sending it does not move the box, so the currentIndex check proves that the
    // window did.
    emit window->folderBox().activated(1);
    EXPECT_EQ(window->browser().folderIndex(), 1);
    EXPECT_EQ(window->folderBox().currentIndex(), 1);
    EXPECT_EQ(Rows(), 0);
    KeyInList(Qt::Key_Left);
    EXPECT_EQ(window->folderBox().currentIndex(), 0);
    EXPECT_EQ(Rows(), 2);
}

TEST_F(BrowserMainWindowTest, TheAboutBoxShowsTheProgramsIconTitleAndVersion) {
    QApplication::setWindowIcon(ProgramIcon());
    OpenWindow();
    QString text;
    QSize icon;
    {
        qttest::ModalScript script;
        script.Then<QMessageBox>([&](QMessageBox& box) {
            text = box.text();
            icon = box.iconPixmap().size();
            box.accept();
        });
        window->commandAction(kCommandAbout)->trigger();
    }
    EXPECT_TRUE(text.contains("Dorimo") && text.contains("1.00")) << text.toStdString();
    EXPECT_EQ(icon, QSize(48, 48));
}

// The handheld's screen holds the box: its text wraps rather than running past the window.
TEST_F(BrowserMainWindowTest, TheMessageOfAPictureTooLargeToOpenFitsTheWindow) {
    std::string jpeg = ReadHostFile(Folder() / "b.jpg");
    const std::size_t frame = jpeg.find("\xFF\xC0");
    ASSERT_NE(frame, std::string::npos);
    // In a JPEG frame header the marker, length and precision take 5 bytes, and height and width
    // follow with 2 bytes each. 65500 is 0xFFDC, which has no zero byte to cut the literal short.
    jpeg.replace(frame + 5, 4, "\xFF\xDC\xFF\xDC");  // 65500 × 65500
    WriteHostFile(Folder() / "b.jpg", jpeg);
    OpenWindow();
    QString text;
    QRect box;
    {
        qttest::ModalScript script;
        script.Then<QMessageBox>([&](QMessageBox& shown) {
            text = shown.text();
            box = shown.frameGeometry();
            shown.accept();
        });
        KeyInList(Qt::Key_Down);
        KeyInList(Qt::Key_Down);
    }
    EXPECT_TRUE(text.contains(u'\n')) << text.toStdString();
    // remove() changes the text in place, so the newline check comes first. The result still has
    // its single spaces, so wrapping adds newlines without taking spaces away.
    EXPECT_EQ(text.remove(u'\n'), QString("Picture too large to open: 65500 x 65500 pixels"));
    EXPECT_TRUE(window->frameGeometry().contains(box))
        << box.x() << "," << box.y() << " " << box.width() << " x " << box.height();
}

TEST_F(BrowserMainWindowTest, ThePasswordCommandKeepsWhatWasTyped) {
    OpenWindow();
    {
        qttest::ModalScript script;
        script.Then<QDialog>([](QDialog& dialog) {
            auto* edit = dialog.findChild<QLineEdit*>("password");
            ASSERT_NE(edit, nullptr);
            // Of the sixteen letters typed the field takes a to m, which is the value
            // activePassword must return.
            QTest::keyClicks(edit, "abcdefghijklmnop");  // stops at 13
            dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        window->commandAction(kCommandPassword)->trigger();
    }
    EXPECT_EQ(window->browser().activePassword(), u"abcdefghijklm");
    window->commandAction(kCommandClearPassword)->trigger();
    EXPECT_EQ(window->browser().activePassword(), u"");
}

// A finger dragged up over a long list scrolls it.
TEST_F(BrowserMainWindowTest, AFingerDraggedOverTheListScrollsIt) {
    Picture dot;
    PaintUniform(dot, 2, 2, 0x808080);
    dot.paletteCount = 1;
    dot.palette[0] = {128, 128, 128};
    for (int i = 0; i < 40; ++i) {
        // The first letter runs through the alphabet and the second moves on after 26: i = 0 gives
        // "dotaa", 26 gives "dotab" and 39 gives "dotnb". All 40 names differ, which with the
        // fixture's two files makes 42 rows.
        const std::u16string name = u"\\My Documents\\dot" + std::u16string(1, u'a' + i % 26) +
                                    std::u16string(1, u'a' + i / 26) + u".gif";
        ASSERT_TRUE(WriteGifFile(dot, name));
    }
    OpenWindow();
    ASSERT_EQ(Rows(), 42);
    QScrollBar* bar = window->fileView().verticalScrollBar();
    // Without a range to scroll and a start at 0, the last check would prove nothing.
    ASSERT_GT(bar->maximum(), 0);
    ASSERT_EQ(bar->value(), 0);
    QWidget* list = window->fileView().viewport();
    QPointingDevice* screen = QTest::createTouchDevice();
    const int x = list->width() / 2;
    int y = list->height() - 5;
    QTest::touchEvent(list, screen).press(0, {x, y});
    for (; y > 5; y -= 6) {
        // Spreads the moves over time, as a finger does. The loop ends with y between 0 and 5, so
        // the release is still inside the list.
        QTest::qWait(8);
        QTest::touchEvent(list, screen).move(0, {x, y});
    }
    QTest::touchEvent(list, screen).release(0, {x, y});
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar->value() > 0; }, 2000));
}

}  // namespace
}  // namespace dorimo
