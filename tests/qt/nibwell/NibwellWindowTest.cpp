// The pen editor's window end to end on the offscreen platform: real mouse events on the view,
// the real Qt file dialogs and message boxes answered as a user would, real files.
#include "qt/nibwell/NibwellWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

#include <cstring>
#include <filesystem>
#include <functional>

#include "nibwell/NibwellArt.h"
#include "peneditor/EditorLayout.h"
#include "pens/PenFile.h"
#include "platform/DevicePaths.h"
#include "platform/Language.h"
#include "platform/Utf8.h"
#include "qt/nibwell/EditorView.h"
#include "qt/nibwell/FileDialogView.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// The widgets in the fixture need an application, so this runs during the initialisation of
// globals, ahead of main.
const auto* const kQtApplication = qttest::AddQtApplication("nibwell_window_tests");

using qttest::ModalScript;

// The scripts below recognise boxes and buttons by these texts, so they must equal the program's
// wording to the character, including the full-width question mark.
const QString kSaved = QString::fromUtf16(u"保存しました");
const QString kDiscard = QString::fromUtf16(u"変更内容を破棄しますか？");
const QString kYes = QString::fromUtf16(u"はい");
const QString kNo = QString::fromUtf16(u"いいえ");

// Runs a real window on a real host, with files in a temporary folder. The tests send events to
// the window or its view and then look at the editor's state, the drawn pixels or the files.
class NibwellWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // With the root at "/" a handheld path and the host path name the same file, so the tests
        // can compare penPath with a converted host path. The setting is global, which is why
        // TearDown clears it.
        devicepaths::SetStorageRoot("/");
        // A host without a view for the file dialog's model answers Cancel, and the open and save
        // commands would then do nothing.
        RegisterFileDialogView();
        window_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window_));
        view_ = window_.findChild<EditorView*>();
        ASSERT_NE(view_, nullptr);
    }
    void TearDown() override { devicepaths::SetStorageRoot({}); }

    QString Folder() const { return QString::fromStdString(places_.top().string()); }
    // This refers to the live state, so a check after an event sees the new values. A test that
    // wants to compare with an earlier moment has to take a copy.
    const EditorState& state() { return window_.editor().State(); }
    void Trigger(const char* action) {
        // Actions are found by object name, which does not change with the language of the menus.
        // A failed assertion leaves this helper, not the test that called it.
        QAction* found = window_.findChild<QAction*>(QString::fromLatin1(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    // Renders the view afresh for each call, so the colour is the current one even if no paint
    // event has been handled.
    QColor Shown(int x, int y) const { return view_->grab().toImage().pixelColor(x, y); }
    void PaintCell(int row, int col) {
        // Cells are 20 pixels apart: cell (0, 0) is hit at (20, 20) and cell (9, 9) at (200, 200).
        QTest::mouseClick(view_, Qt::LeftButton, {}, QPoint(20 + 20 * col, 20 + 20 * row));
    }

    TestPlaces places_;
    QtHost host_;
    // The order of these members matters. The window uses the host, so it is made after it and
    // destroyed before it, and the temporary folder goes last.
    NibwellWindow window_{host_};
    EditorView* view_ = nullptr;
};

TEST_F(NibwellWindowTest, PaintSaveReopenAndCompare) {
    QTest::mousePress(view_, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseMove(view_, QPoint(40, 20));
    // The drag crosses columns 0, 1 and 2. Two pixels down is still row 0, so a small slip of the
    // hand does not paint the row below.
    QTest::mouseMove(view_, QPoint(60, 22));
    QTest::mouseRelease(view_, Qt::LeftButton, {}, QPoint(60, 22));
    // The right button clears cell (9, 9), the one cell that is set in a new pen.
    QTest::mouseClick(view_, Qt::RightButton, {}, QPoint(200, 200));
    // The highest value, 255, is drawn black and 0 white. Probing 5 pixels from the click point
    // stays within the same cell.
    EXPECT_EQ(Shown(25, 25), QColor(Qt::black));
    EXPECT_EQ(Shown(65, 25), QColor(Qt::black));
    EXPECT_EQ(Shown(205, 205), QColor(Qt::white));
    ASSERT_TRUE(state().modified);

    const QString saved = Folder() + QStringLiteral("/painted.pen");
    {
        ModalScript script;
        // The name is given without an extension, so that the dialog's default suffix has to
        // supply it.
        script.ThenFile(Folder() + QStringLiteral("/painted"), [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(dialog.defaultSuffix(), QStringLiteral("pen"));
            EXPECT_TRUE(dialog.selectedFiles().value(0).endsWith(QStringLiteral("/custompen.pen")));
        });
        script.ThenMessage(kSaved, QStringLiteral("OK"));
        Trigger("save");
    }
    ASSERT_TRUE(std::filesystem::exists(saved.toStdString()));  // the default extension added
    EXPECT_EQ(std::filesystem::file_size(saved.toStdString()), kPenFileSize);
    EXPECT_FALSE(state().modified);
    EXPECT_EQ(FromQString(saved), state().penPath);
    // A copy, since the new and open commands below overwrite the state this would otherwise refer
    // to.
    const pattern_set painted = state().set;

    Trigger("new");  // nothing to lose: no question
    // A new pen is empty except for its centre cell, so the two probes swap their colours.
    EXPECT_EQ(Shown(25, 25), QColor(Qt::white));
    EXPECT_EQ(Shown(205, 205), QColor(Qt::black));

    {
        ModalScript script;
        script.ThenFile(saved, [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog.nameFilters(), (QStringList{QStringLiteral("Pen Files (*.pen)"),
                                                         QStringLiteral("All Files (*)")}));
        });
        Trigger("open");
    }
    // The comparison covers the whole set byte by byte, so a change in any tip would be noticed,
    // not just in the one painted.
    EXPECT_EQ(std::memcmp(&state().set, &painted, sizeof painted), 0);
    EXPECT_EQ(state().set.pattern[0].At(0, 0), 255);
    // At takes the row first: (0, 2) is the third cell of the top row, where the drag ended.
    EXPECT_EQ(state().set.pattern[0].At(0, 2), 255);
    EXPECT_EQ(state().set.pattern[0].At(9, 9), 0);
    EXPECT_EQ(Shown(25, 25), QColor(Qt::black));
    EXPECT_EQ(Shown(205, 205), QColor(Qt::white));
}

TEST_F(NibwellWindowTest, TheViewKeepsTheMouseWhileAButtonIsHeld) {
    QWindow* handle = window_.windowHandle();
    ASSERT_NE(handle, nullptr);
    // The events go to the native window and not to the view, so that Qt itself decides who
    // receives them, including the move and release outside. The point is therefore mapped from
    // the view, which sits below the menu bar, to the window.
    const QPoint inGrid = view_->mapTo(&window_, QPoint(20, 20));
    QTest::mousePress(handle, Qt::LeftButton, {}, inGrid);
    ASSERT_EQ(state().dragMode, kDragPaintCells);
    QTest::mouseMove(handle, QPoint(-30, inGrid.y()));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(-30, inGrid.y()));  // outside
    // The release at x = -30 must still reach the view; if it were lost, the editor would go on
    // painting when the mouse came back.
    EXPECT_EQ(state().dragMode, kDragNone);
}

TEST_F(NibwellWindowTest, EscapeAsksBeforeClosingWithChanges) {
    PaintCell(0, 0);
    {
        ModalScript script;
        // No leaves the window open with its changes, so the second key finds the same state and
        // has to ask again.
        script.ThenMessage(kDiscard, kNo);
        QTest::keyClick(&window_, Qt::Key_Escape);
    }
    EXPECT_TRUE(window_.isVisible());
    {
        ModalScript script;
        script.ThenMessage(kDiscard, kYes);
        // Return closes the window by the same way as Escape, question included.
        QTest::keyClick(&window_, Qt::Key_Return);
    }
    EXPECT_FALSE(window_.isVisible());
}

TEST_F(NibwellWindowTest, ExitClosesWithoutAskingTwice) {
    PaintCell(0, 0);
    {
        ModalScript script;
        // The script holds a single answer. The posted close arrives later and must not bring up
        // the question a second time.
        script.ThenMessage(kDiscard, kYes);
        Trigger("exit");
    }
    EXPECT_TRUE(window_.isVisible());  // the close is posted, not done inside the handler
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window_.isVisible(); }, 5000));
}

TEST_F(NibwellWindowTest, ADroppedPenFileIsOpened) {
    pattern_set other = BlankPatternSet();
    other.pattern[0].At(0, 0) = 9;
    const std::filesystem::path file = places_.top() / "dropped.pen";
    const auto bytes = EncodePenFile(other);
    WriteHostFile(file,
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));

    QMimeData data;
    // The first file does not exist and must be passed over for the second, which shows that the
    // drop looks further than the first address.
    data.setUrls({QUrl::fromLocalFile(QStringLiteral("/nowhere/first.pen")),
                  QUrl::fromLocalFile(QString::fromStdString(file.string()))});
    // A drop reaches only the window that accepted the drag entering it.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &drop);
    EXPECT_EQ(state().set.pattern[0].At(0, 0), 9);
    EXPECT_EQ(state().penPath, FromQString(QString::fromStdString(file.string())));
    // The grey drawn is 255 minus the cell's value, so a 9 shows as 246.
    EXPECT_EQ(Shown(25, 25), QColor(255 - 9, 255 - 9, 255 - 9));
}

TEST_F(NibwellWindowTest, AFileNamedAtStartIsOpenedFromTheCurrentFolder) {
    pattern_set other = BlankPatternSet();
    other.pattern[0].At(18, 18) = 33;
    const auto bytes = EncodePenFile(other);
    WriteHostFile(places_.top() / "start.pen",
                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    const QString before = QDir::currentPath();
    // A relative name is resolved against the current folder, which belongs to the whole process.
    // It is put back straight after the call so that later code does not run from the temporary
    // folder.
    QDir::setCurrent(Folder());
    window_.OpenAtStart("start.pen");
    QDir::setCurrent(before);
    EXPECT_EQ(state().set.pattern[0].At(18, 18), 33);
    // The stored path is the full one, so a later save does not depend on the folder the program
    // was started from.
    EXPECT_EQ(state().penPath, FromQString(Folder() + QStringLiteral("/start.pen")));
}

// A pen file whose name is not UTF-8, given at start or dropped, is that file and not its twin
// "p\uFFFD.pen", whose name Qt's decoding would give it; the title shows the byte as "\xFF".
TEST_F(NibwellWindowTest, APenFileNamedInBytesThatAreNotUtf8IsOpenedAsItself) {
    // The two files differ in their first cell, 9 against 5, so the value read tells which of them
    // was opened.
    const auto write = [this](const std::string& name, int value) {
        pattern_set set = BlankPatternSet();
        set.pattern[0].At(0, 0) = value;
        const auto bytes = EncodePenFile(set);
        WriteHostFile(places_.top() / name,
                      std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    };
    write("p\xFF.pen", 9);
    write("p\xEF\xBF\xBD.pen", 5);
    const std::u16string opened = FromHostName((places_.top() / "p\xFF.pen").native());
    const QString before = QDir::currentPath();
    QDir::setCurrent(Folder());
    window_.OpenAtStart("p\xFF.pen");
    QDir::setCurrent(before);
    EXPECT_EQ(state().set.pattern[0].At(0, 0), 9);
    EXPECT_EQ(state().penPath, opened);
    EXPECT_TRUE(window_.windowTitle().startsWith(QStringLiteral("p\\xFF.pen")))
        << window_.windowTitle().toStdString();

    window_.OpenAtStart(places_.top() / "p\xEF\xBF\xBD.pen");  // the twin, then the drop
    // With the twin loaded the cell holds 5, so the 9 expected at the end has to come from the
    // drop and not from the earlier opening.
    EXPECT_EQ(state().set.pattern[0].At(0, 0), 5);
    QMimeData data;
    const QByteArray path = QByteArray::fromStdString((places_.top() / "p\xFF.pen").native());
    // The address is built from raw bytes, so \xFF becomes %FF. fromLocalFile takes a QString, in
    // which that byte could not be kept. The slash is left unescaped so that the path keeps its
    // folders.
    data.setUrls({QUrl::fromEncoded("file://" + path.toPercentEncoding("/"))});
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &enter);
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &drop);
    EXPECT_EQ(state().set.pattern[0].At(0, 0), 9);
    EXPECT_EQ(state().penPath, opened);
}

TEST_F(NibwellWindowTest, TheWheelStepsThePaintValue) {
    // One notch of a common wheel is 120. Negative values turn it towards the user.
    const auto turn = [this](int delta) {
        QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view_, &wheel);
    };
    turn(-120);
    turn(-120);
    // Two turns down take the value from 255 to 235, 10 at a time.
    EXPECT_EQ(state().paintValue, 235);
    turn(240);
    // One event of 240 moves the value by 10, not 20: the direction counts and the size of the
    // turn does not.
    EXPECT_EQ(state().paintValue, 245);
}

TEST_F(NibwellWindowTest, FixedWindowWithTheFileMenu) {
    EXPECT_EQ(view_->size(), QSize(640, 480));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window_.minimumSize(), window_.maximumSize());
    EXPECT_FALSE(window_.windowIcon().isNull());
    const QList<QAction*> menus = window_.menuBar()->actions();
    ASSERT_FALSE(menus.isEmpty());
    EXPECT_EQ(menus[0]->text(), QString::fromUtf16(u"ファイル(&F)"));
    QStringList items;
    for (QAction* item : menus[0]->menu()->actions()) {
        // Separators are written as a dash so that their place among the items is checked as well.
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    }
    EXPECT_EQ(items,
              (QStringList{QString::fromUtf16(u"新規作成(&N)"), QString::fromUtf16(u"開く(&O)..."),
                           QString::fromUtf16(u"保存(&S)"),
                           QString::fromUtf16(u"構造体の書き出し(&T)..."), QStringLiteral("-"),
                           QString::fromUtf16(u"終了(&X)")}));
}

TEST_F(NibwellWindowTest, TheTitleNamesThePenFileAndMarksChanges) {
    EXPECT_EQ(window_.windowTitle(), QString::fromUtf16(u"custompen.pen — Nibwell"));
    PaintCell(0, 0);
    // The star goes between the name and the dash. Saving removes it and puts in the new file's
    // name.
    EXPECT_EQ(window_.windowTitle(), QString::fromUtf16(u"custompen.pen * — Nibwell"));
    {
        ModalScript script;
        script.ThenFile(Folder() + QStringLiteral("/mine.pen"));
        script.ThenMessage(kSaved, QStringLiteral("OK"));
        Trigger("save");
    }
    EXPECT_EQ(window_.windowTitle(), QString::fromUtf16(u"mine.pen — Nibwell"));
}

TEST_F(NibwellWindowTest, DesktopShortcutsRunTheFileCommands) {
    // Shortcuts belong to the active window, which a closed modal window hands back late.
    const auto press = [this](Qt::Key key) {
        window_.activateWindow();
        // A key sent before the window is active again would not trigger the shortcut. A failed
        // assertion here leaves the lambda alone, and the script then finds no box to answer.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window_));
        QTest::keyClick(&window_, key, Qt::ControlModifier);
    };
    // With changes to lose, New and Exit ask first: the question shows the shortcut worked.
    for (const Qt::Key key : {Qt::Key_N, Qt::Key_Q}) {
        PaintCell(0, 0);
        ModalScript script;
        // Answering No keeps both the window and the changes, so the second shortcut starts from
        // the same state as the first.
        script.ThenPress(kNo);
        press(key);
    }
    EXPECT_TRUE(window_.isVisible());
    const QString saved = Folder() + QStringLiteral("/by-key.pen");
    {
        ModalScript script;
        script.ThenFile(saved);
        script.ThenMessage(kSaved, QStringLiteral("OK"));
        press(Qt::Key_S);
    }
    EXPECT_TRUE(std::filesystem::exists(saved.toStdString()));
    {
        // The save just before has cleared the changes, so the file dialog comes up without a
        // question ahead of it.
        ModalScript script;
        script.ThenFile(saved, [](QFileDialog& dialog) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
        });
        press(Qt::Key_O);
    }
}

TEST_F(NibwellWindowTest, FileDialogsOpenInThePenFolder) {
    ModalScript script;
    script.Then<QFileDialog>([](QFileDialog& dialog) {
        // The folder is worked out here under the storage root that SetUp has set, the same one
        // the window sees.
        const auto pens = devicepaths::DataFolder() / "pen";
        EXPECT_EQ(dialog.directory().absolutePath().toStdString(), pens.string());
        dialog.reject();
    });
    Trigger("open");
}

TEST_F(NibwellWindowTest, TheAboutBoxNamesTheProgram) {
    ModalScript script;
    script.Then<QMessageBox>([](QMessageBox& box) {
        // The title is in half-width katakana, which does not compare equal to the full-width form
        // of the same word.
        EXPECT_EQ(box.windowTitle(), QString::fromUtf16(u"ﾊﾞｰｼﾞｮﾝ情報"));
        EXPECT_EQ(box.text(), QString::fromUtf16(u"ペン先エディタ Version 1.0"));
        box.accept();
    });
    Trigger("about");
}

// --- The file dialog view on its own.

TEST(NameFilters, FollowTheFilterTextWithPatternsAllFilesCanMatch) {
    // The text holds pairs of a label and its patterns, divided by bars and ended by two. "*.*"
    // turns into "*", since Qt would take the dot literally and hide names without one.
    EXPECT_EQ(NameFiltersFrom(u"Pen Files (*.pen)|*.pen|All Files (*.*)|*.*||"),
              (QStringList{QStringLiteral("Pen Files (*.pen)"), QStringLiteral("All Files (*)")}));
    // A label without brackets gets its patterns appended in them, with the semicolons turned into
    // the spaces Qt expects.
    EXPECT_EQ(NameFiltersFrom(u"Pictures|*.jpg;*.gif||"),
              (QStringList{QStringLiteral("Pictures (*.jpg *.gif)")}));
    EXPECT_TRUE(NameFiltersFrom(u"").isEmpty());
    // A label with no patterns after it gives no filter at all.
    EXPECT_EQ(NameFiltersFrom(u"Odd|").size(), 0);
}

TEST(FileDialogViewTest, OffersTheNameAndWritesBackTheChoiceOnlyWhenAccepted) {
    TestPlaces places;
    const QString folder = QString::fromStdString(places.top().string());
    FileDialogModel model(FileDialogModel::Mode::Save, u"txt",
                          FromQString(folder + QStringLiteral("/penstructure.txt")),
                          u"Text Files (*.txt)|*.txt|All Files (*.*)|*.*||");
    {
        // The view has its own block so that it is gone before the model is read: whatever is
        // written back on closing or destruction would show in the check.
        FileDialogView view(model, nullptr);
        EXPECT_EQ(view.selectedFiles().value(0), folder + QStringLiteral("/penstructure.txt"));
        EXPECT_FALSE(view.testOption(QFileDialog::DontConfirmOverwrite));
        view.selectFile(folder + QStringLiteral("/other.txt"));
        // The selection was changed before the rejection, so a view that wrote to the model on
        // selecting would fail here.
        view.reject();
    }
    EXPECT_EQ(model.path, FromQString(folder + QStringLiteral("/penstructure.txt")));
    {
        FileDialogView view(model, nullptr);
        view.selectFile(folder + QStringLiteral("/other.txt"));
        // accept is protected in QFileDialog, so it is called by name through the meta-object. The
        // chosen file does not exist, so no question about overwriting comes up.
        QMetaObject::invokeMethod(&view, "accept");
        EXPECT_EQ(view.result(), QDialog::Accepted);
    }
    EXPECT_EQ(model.path, FromQString(folder + QStringLiteral("/other.txt")));
}

// In English the menus and the mode buttons speak English; the pen file and what is drawn are
// the same.
TEST(NibwellLanguage, TheMenusAndTheModeButtonsFollowTheLanguage) {
    TestPlaces places;
    // The language is read from the environment before the window is built, so that its menus and
    // buttons are made in English from the start.
    places.SetEnvironment("LANG", "en_US.UTF-8");
    UseLanguageOfEnvironment();
    devicepaths::SetStorageRoot("/");
    QtHost host;
    NibwellWindow window(host);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions()) menus << menu->text();
    EXPECT_EQ(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Help")}));
    QStringList items;
    for (QAction* item : window.menuBar()->actions()[0]->menu()->actions()) {
        if (!item->isSeparator()) items << item->text();
    }
    EXPECT_EQ(items, (QStringList{QStringLiteral("&New"), QStringLiteral("&Open..."),
                                  QStringLiteral("&Save"), QStringLiteral("Save S&truct..."),
                                  QStringLiteral("E&xit")}));
    // The eraser button, untinted while the pen is chosen, is the English one.
    using namespace editorlayout;
    const QImage shown = window.findChild<EditorView*>()->grab().toImage();
    const nibwellart::Bitmap english = nibwellart::EnglishModeButtons();
    // Rows are padded to a multiple of 4 bytes: 5 pixels would take 15 bytes and a stride of 18 /
    // 4 * 4 = 16.
    const int stride = (english.width * 3 + 3) / 4 * 4;
    int differing = 0;
    for (int y = 0; y < kButtonSize; ++y) {
        // x runs over the second button of the strip. The first belongs to the chosen pen, whose
        // tint would make its pixels differ from the bitmap.
        for (int x = kButtonSize; x < 2 * kButtonSize; ++x) {
            // The bitmap is stored bottom row first, in the order blue, green, red, so the row is
            // turned round here and the channels are swapped for qRgb.
            const std::uint8_t* bgr = &english.bits[(english.height - 1 - y) * stride + 3 * x];
            const QRgb pixel = shown.pixel(kButtonsLeft + x, kButtonsTop + y);
            // The comparison adds 1 for each pixel that differs, so a failure reports how many
            // there are in place of one message for each.
            differing += pixel != qRgb(bgr[2], bgr[1], bgr[0]);
        }
    }
    EXPECT_EQ(differing, 0);
    // Language and storage root are global. They are put back because the other tests in this
    // program expect the Japanese texts.
    UseJapanese();
    devicepaths::SetStorageRoot({});
}

}  // namespace
}  // namespace dorimo
