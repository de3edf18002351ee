// The canvas window with the real save and key settings dialogs, end to end: what is saved is
// read back by giflib and libjpeg, and a key assigned in the dialog acts on the canvas.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "canvas/CanvasSave.h"
#include "canvas/PictureFiles.h"
#include "platform/DevicePaths.h"
#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/CommentDialogView.h"
#include "qt/dorimo/KeyCaptureDialogView.h"
#include "qt/dorimo/KeySettingsDialogView.h"
#include "qt/dorimo/SaveDialogView.h"
#include "qt/support/ModalScript.h"
#include "qt/support/PeerDecoders.h"
#include "qt/support/QtTestApplication.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using qttest::Compare;
using qttest::Decoded;
using qttest::DecodeWithGiflib;
using qttest::DecodeWithLibjpeg;

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_dialog_windows_tests");

class CanvasDialogsWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterCanvasDialogViews();
        fs::create_directories(places.root() / "pics");
        // The pictures lie in folder 1, not folder 0, so a save dialog that opens on index 1 has
        // found the folder from the picture's path and not just taken the first.
        settings.folders[0].Assign(u"\\Storage Card\\");
        settings.folders[1].Assign(u"\\pics\\");
        settings.folderCount = 2;
    }
    // Writes a 160 × 120 test picture and gives `picture` only its path; the window loads the
    // rest. `palette` chooses between a picture with a palette and one without.
    void OpenWindow(std::u16string_view path, bool palette) {
        ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 160, 120, palette));
        picture.path = path;
        window = std::make_unique<CanvasWindow>(picture, settings);
        window->resize(240, 320);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ASSERT_TRUE(window->dialog().state().editable);
    }
    QWidget* Surface() { return &window->surface(); }
    void Tap(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(x, y)); }
    // A pen stroke across the picture.
    void Draw() {
        const Rect strip = window->dialog().toolbar().Area();
        Tap(strip.x + 20, strip.y + 20);  // view → pen
        const CanvasView& view = window->dialog().view();
        // Half of the 120 rows. The stroke runs from 50 to 150 across the picture, so it covers
        // 100, 60, the pixel that the tests read back from the saved files.
        const int y = view.picY + 60;
        QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 50, y));
        for (int x = 55; x <= 150; x += 5) QTest::mouseMove(Surface(), QPoint(view.picX + x, y));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 150, y));
        ASSERT_TRUE(window->dialog().state().modified);
    }
    // Opens the toolbar's file tab once.
    void ShowFileTab() {
        // The first tap opens the toolbar and so changes its area, which is why Area() is asked
        // again before the tap on the tab.
        const Rect strip = window->dialog().toolbar().Area();
        Tap(strip.x + 20, strip.y + 60);
        const Rect open = window->dialog().toolbar().Area();
        Tap(open.x + 60, open.y + 150);
        ASSERT_EQ(window->dialog().state().tab, kTabFile);
    }
    // The file tab's save button, with the save dialog answered by `fill` and then OK.
    void SaveThroughTheDialog(std::function<void(SaveDialogView&)> fill) {
        // Both answers, to the dialog and to the message that follows it, are queued before the
        // tap, because the tap does not return while either is open.
        qttest::ModalScript script;
        script.Then<SaveDialogView>([fill](SaveDialogView& view) {
            fill(view);
            view.okButton()->click();
        });
        script.ThenMessage(ToQString(CanvasSave::kSaved), QStringLiteral("OK"));
        const CanvasToolbar& toolbar = window->dialog().toolbar();
        // These offsets meet the save button only while the file tab is showing, so ShowFileTab
        // has to come before the first save.
        Tap(toolbar.Left() + 140, toolbar.Top() + 70);
    }
    fs::path HostPath(std::u16string_view path) { return devicepaths::ToHost(path); }
    // Closes the window; true when it went without a question.
    bool ClosesWithoutAQuestion() {
        bool asked = false;
        // A question would hold up trigger() in its own event loop. This timer keeps firing in
        // that loop, finds the box, notes it and rejects it, so the test goes on and returns false
        // instead of hanging. It has to be started before the action.
        QTimer guard;
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                asked = true;
                box->reject();
            }
        });
        guard.start(10);
        window->closeAction()->trigger();
        const bool closed = QTest::qWaitFor([&] { return !window->isVisible(); }, 5000);
        return closed && !asked;
    }

    TestPlaces places;
    // The window works on this record and on the picture below, not on copies: the tests read a
    // new path or quality from them after a save. Both are declared before the window, so they
    // outlive it.
    SettingsRecord settings;
    Picture picture;
    std::unique_ptr<CanvasWindow> window;
};

TEST_F(CanvasDialogsWindowTest, SavesAPalettePictureAsGifThatGiflibReadsBack) {
    OpenWindow(u"\\pics\\pic.gif", true);
    Draw();
    ShowFileTab();
    SaveThroughTheDialog([](SaveDialogView& view) {
        EXPECT_EQ(view.folderList()->currentIndex(), 1);
        EXPECT_EQ(view.nameEdit()->text(), QStringLiteral("pic"));
        EXPECT_EQ(view.formatList()->count(), 3);
        EXPECT_EQ(view.formatList()->currentText(), QStringLiteral("Gif"));
        EXPECT_FALSE(view.qualityList()->isEnabled());
        view.nameEdit()->setText(QStringLiteral("drawn"));
    });
    // The dialog was given only "drawn"; the ending comes from the chosen format. The picture in
    // memory takes over the new path as well.
    EXPECT_EQ(picture.path, u"\\pics\\drawn.gif");
    const Decoded decoded = DecodeWithGiflib(HostPath(u"\\pics\\drawn.gif"));
    ASSERT_EQ(decoded.width, 160);
    ASSERT_EQ(decoded.height, 120);
    EXPECT_EQ(decoded.At(100, 60).red, 0);  // the stroke
    // GIF keeps palette pixels without loss, so not a single pixel may differ, the stroke
    // included.
    EXPECT_EQ(Compare(picture, decoded).largest, 0);
    // Saving has cleared the change that Draw made, so there is nothing left to ask about.
    EXPECT_TRUE(ClosesWithoutAQuestion());
}

TEST_F(CanvasDialogsWindowTest, SavesAsJpegAtTenAndAsBmpThatReadBack) {
    OpenWindow(u"\\pics\\photo.jpg", false);
    Draw();
    ShowFileTab();
    SaveThroughTheDialog([](SaveDialogView& view) {
        // Without a palette the picture is offered two formats, Jpeg at index 0 and Bmp at index
        // 1, where the palette picture had three.
        EXPECT_EQ(view.formatList()->count(), 2);
        EXPECT_TRUE(view.qualityList()->isEnabled());
        EXPECT_EQ(view.qualityList()->currentText(), QStringLiteral("8"));
        view.formatList()->setCurrentIndex(1);  // Bmp: no quality
        EXPECT_FALSE(view.qualityList()->isEnabled());
        view.formatList()->setCurrentIndex(0);
        EXPECT_TRUE(view.qualityList()->isEnabled());
        // Entry 5 is the one that reads 10, as the stored setting and the second dialog show.
        view.qualityList()->setCurrentIndex(5);
        view.nameEdit()->setText(QStringLiteral("photo10"));
    });
    EXPECT_EQ(settings.jpegQuality, 10);
    const Decoded jpeg = DecodeWithLibjpeg(HostPath(u"\\pics\\photo10.jpg"));
    ASSERT_EQ(jpeg.width, 160);
    ASSERT_EQ(jpeg.height, 120);
    // With every quantiser at 1 the coefficients are only rounded and never made coarser, the
    // finest that a baseline JPEG can store.
    EXPECT_EQ(jpeg.largestQuantizer, 1);
    // The palette picture's stroke had red at exactly 0; here the limit of 40 leaves room for
    // JPEG's loss beside the light background.
    EXPECT_LT(jpeg.At(100, 60).red, 40);  // the stroke
    // Quality 100 is close everywhere; only the stroke's edges lose a little colour.
    EXPECT_LT(Compare(picture, jpeg).mean, 1.5);

    // The file tab is still showing after the first save, so the button can be tapped again at
    // once. The dialog now offers the name and quality saved last.
    SaveThroughTheDialog([](SaveDialogView& view) {
        EXPECT_EQ(view.nameEdit()->text(), QStringLiteral("photo10"));
        EXPECT_EQ(view.qualityList()->currentText(), QStringLiteral("10"));
        view.formatList()->setCurrentIndex(1);
    });
    EXPECT_EQ(picture.path, u"\\pics\\photo10.bmp");
    const std::string bmp = ReadHostFile(HostPath(u"\\pics\\photo10.bmp"));
    // A BMP starts with a 14-byte file header and a 40-byte information header, 54 in all. The
    // pixels follow exactly as the picture holds them in memory, so they can be compared byte for
    // byte.
    ASSERT_EQ(bmp.size(), 54u + static_cast<std::size_t>(picture.imageSize()));
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    EXPECT_EQ(bmp.compare(54, std::string::npos, reinterpret_cast<const char*>(picture.bits()),
                          static_cast<std::size_t>(picture.imageSize())),
              0);
    EXPECT_TRUE(ClosesWithoutAQuestion());
}

TEST_F(CanvasDialogsWindowTest, AKeyAssignedInTheDialogActsOnTheCanvas) {
    OpenWindow(u"\\pics\\photo.jpg", false);
    {
        qttest::ModalScript script;
        script.Then<KeySettingsDialogView>([](KeySettingsDialogView& view) {
            // Uses the action's number as its row, so the list has to keep the order of the
            // KeyAction values.
            view.actionList()->setCurrentIndex(static_cast<int>(KeyAction::ZoomIn));
            // "Key" opens the capture dialog modally over this one; press K in it.
            QTimer capture;
            // The click on "Key" returns only when the capture dialog has closed, so this timer
            // presses the keys from inside that dialog's event loop. Until the dialog is the
            // active one the cast gives null and the tick does nothing. Shift goes first to show
            // that a modifier alone is not taken.
            QObject::connect(&capture, &QTimer::timeout, [] {
                if (auto* c =
                        qobject_cast<KeyCaptureDialogView*>(QApplication::activeModalWidget())) {
                    QTest::keyClick(c, Qt::Key_Shift);
                    QTest::keyClick(c, Qt::Key_K);
                }
            });
            capture.start(10);
            view.keyButton()->click();
            capture.stop();
            // 75 is the code of K, 0x4B, the value that the settings file must hold further down.
            EXPECT_EQ(view.keyCodeEdit()->text(), QStringLiteral("75"));
            view.addButton()->click();
            ASSERT_EQ(view.list()->count(), 1);
            EXPECT_EQ(view.list()->item(0)->text(), QString::fromUtf16(u"075 : 拡大"));
            view.okButton()->click();
        });
        window->keysAction()->trigger();
    }
    EXPECT_EQ(settings.keyTable.keyCount, 1);
    // Loads the settings into a fresh record, which proves that the key reached the file and not
    // only the record in memory.
    SettingsRecord stored;
    ASSERT_TRUE(LoadSettings(stored).opened);
    EXPECT_EQ(stored.keyTable.keyCount, 1);
    EXPECT_EQ(stored.keyTable.entries[0].keyCode, 0x4B);

    QTest::keyClick(Surface(), Qt::Key_K);
    EXPECT_EQ(window->dialog().state().zoom, 2);
    window->close();
}

TEST(DialogViewsTest, ARefusedNameKeepsTheSaveDialogOpen) {
    // Collects messages for the test to read, so a refused name needs no message box to be
    // answered.
    ScriptedHost host;
    SettingsRecord settings;
    settings.folders[0].Assign(u"\\pics\\");
    settings.folderCount = 1;
    SaveDialog model(host, settings, 0, u"\\pics\\a.jpg");
    SaveDialogView view(model, nullptr);
    view.show();
    view.nameEdit()->setText(QStringLiteral("../a"));
    view.okButton()->click();
    EXPECT_TRUE(view.isVisible());
    // A dialog's result is Rejected from the start, so this shows only that the click did not
    // accept it; the visibility check shows that it stayed open.
    EXPECT_EQ(view.result(), QDialog::Rejected);
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, SaveDialog::kBadName);
    view.nameEdit()->setText(QStringLiteral("b"));
    view.okButton()->click();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(model.name, u"b");
}

TEST(DialogViewsTest, EnterInTheCommentDialogMakesANewLine) {
    ScriptedHost host;
    CommentDialog model(host, u"first\r\nsecond");
    CommentDialogView view(model, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QPlainTextEdit* edit = view.commentEdit();
    // The model keeps \r\n between lines and the editor \n, so the view converts on the way in and
    // again when it is accepted.
    EXPECT_EQ(edit->toPlainText(), QStringLiteral("first\nsecond"));
    edit->setFocus();
    // Puts the new line after "second", wherever the cursor stood when the dialog opened.
    edit->moveCursor(QTextCursor::End);
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClicks(edit, QStringLiteral("third"));
    EXPECT_TRUE(view.isVisible());
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_EQ(model.comment, u"first\r\nsecond\r\nthird");
}

TEST(DialogViewsTest, ALongCommentKeepsTheCommentDialogOpen) {
    ScriptedHost host;
    CommentDialog model(host, u"");
    CommentDialogView view(model, nullptr);
    view.show();
    // One character over the limit: 111 is refused with a message, and 110 below is accepted.
    view.commentEdit()->setPlainText(QString(111, u'x'));
    view.accept();
    EXPECT_TRUE(view.isVisible());
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, CommentDialog::kTooLong);
    view.commentEdit()->setPlainText(QString(110, u'x'));
    view.accept();
    EXPECT_EQ(view.result(), QDialog::Accepted);
}

TEST(DialogViewsTest, TheCaptureDialogWaitsForAFreshKeyThatIsNotAModifier) {
    KeyCaptureDialog model;
    KeyCaptureDialogView view(model, nullptr);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // The Enter that pressed "Key", still held and then let go.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, {}, true);
    QApplication::sendEvent(&view, &repeat);
    QTest::keyRelease(&view, Qt::Key_Return);
    QTest::keyPress(&view, Qt::Key_Shift);
    QTest::keyPress(&view, Qt::Key_Control);
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(model.captured);
    // Escape would normally reject a QDialog. Here it must be taken as a key like the others, so
    // the result is Accepted and the code 0x1B; the Shift held with it is not part of the code.
    QTest::keyPress(&view, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_EQ(view.result(), QDialog::Accepted);
    EXPECT_FALSE(view.isVisible());
    ASSERT_TRUE(model.captured);
    EXPECT_EQ(*model.captured, 0x1B);
}

}  // namespace
}  // namespace dorimo
