// The desktop's ways with picture files, end to end in the real windows: Ctrl+S back into the
// picture's own file and Ctrl+Shift+S into another (read back by giflib, libjpeg and libpng),
// the three answers before unsaved changes go, the clipboard, dropped files, and the pictures
// folder of a fresh home.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDropEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <regex>

#include "canvas/CanvasFile.h"
#include "canvas/CanvasSave.h"
#include "canvas/PictureFiles.h"
#include "imagefiles/OpenPicture.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "qt/dorimo/BrowserDialogs.h"
#include "qt/dorimo/BrowserMainWindow.h"
#include "qt/dorimo/CanvasDialogViews.h"
#include "qt/dorimo/CanvasWindow.h"
#include "qt/dorimo/SaveAsDialogViews.h"
#include "qt/dorimo/SaveDialogView.h"
#include "qt/support/ModalScript.h"
#include "qt/support/PeerDecoders.h"
#include "qt/support/QtTestApplication.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using qttest::Compare;
using qttest::Decoded;

const auto* const kQtApplication = qttest::AddQtApplication("dorimo_desktop_files_tests");

QString Text(std::u16string_view text) {
    return ToQString(text);
}

// A palette GIF with a transparent colour and a comment of its own, as another program may have
// written it.
void WriteGifWithCommentAndTransparency(std::u16string_view path) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 160, 120, true));
    Picture picture;
    ASSERT_TRUE(OpenPictureFile(picture, path, false, false));
    picture.hasTransparency = true;
    picture.transparentIndex = 2;
    ASSERT_TRUE(WriteGifFile(picture, path, u"keep me"));
}

// Drops a file on a window as the desktop's file manager does: the drag enters, then drops.
void Drop(QWidget& window, const fs::path& file) {
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(file.native()))});
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
}

class DesktopFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterCanvasDialogViews();
        fs::create_directories(places.root() / "pics");
        settings.folders[0].Assign(u"\\pics\\");
        settings.folderCount = 1;
    }
    void TearDown() override { QGuiApplication::clipboard()->clear(); }
    void OpenCanvas(std::u16string_view path) {
        picture.path = path;
        window = std::make_unique<CanvasWindow>(picture, settings);
        window->resize(240, 320);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    QWidget* Surface() { return &window->surface(); }
    void Tap(int x, int y) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(x, y)); }
    // A pen stroke across the picture, with black, along picture row `row`.
    void Draw(int row = 60) {
        const Rect strip = window->dialog().toolbar().Area();
        if (window->dialog().state().tool != kToolPen) Tap(strip.x + 20, strip.y + 20);
        const CanvasView& view = window->dialog().view();
        const int y = view.picY + row;
        QTest::mousePress(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 50, y));
        for (int x = 55; x <= 150; x += 5) QTest::mouseMove(Surface(), QPoint(view.picX + x, y));
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, QPoint(view.picX + 150, y));
        ASSERT_TRUE(window->dialog().state().modified);
    }
    void Keys(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(Surface(), key, modifiers);
    }
    fs::path HostPath(std::u16string_view path) { return devicepaths::ToHost(path); }
    bool TitleMarked() { return window->windowTitle().contains(u'*'); }

    TestPlaces places;
    SettingsRecord settings;
    Picture picture;
    std::unique_ptr<CanvasWindow> window;
};

// Ctrl+S writes the picture back to its own file in its own format, each read back by the
// format's own library: what was drawn is in it, and the undo history is still there.
struct InPlaceCase {
    const char* name;
    std::u16string_view path;
    bool palette;
    void (*check)(const fs::path& file, const Picture& picture);
};

class SaveInPlaceTest : public DesktopFilesTest,
                        public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(SaveInPlaceTest, CtrlSWritesTheOwnFileInItsOwnFormat) {
    const InPlaceCase& c = GetParam();
    settings.jpegQuality = 10;
    if (std::u16string_view(c.path).ends_with(u".gif")) {
        WriteGifWithCommentAndTransparency(c.path);
    } else {
        ASSERT_TRUE(testing::WriteSquaresPictureFile(c.path, 160, 120, c.palette));
    }
    const std::string before = ReadHostFile(HostPath(c.path));
    OpenCanvas(c.path);
    Draw();
    EXPECT_TRUE(TitleMarked());
    Keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window->dialog().state().modified);
    EXPECT_FALSE(TitleMarked());
    EXPECT_EQ(picture.path, c.path);
    EXPECT_TRUE(window->dialog().history().CanUndo());
    const fs::path file = HostPath(c.path);
    ASSERT_TRUE(ReadHostFile(file) != before);
    c.check(file, picture);
    // Only the picture's own file was written.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, SaveInPlaceTest,
    ::testing::Values(InPlaceCase{"jpg", u"\\pics\\a.jpg", false,
                                  [](const fs::path& file, const Picture& picture) {
                                      const Decoded jpeg = qttest::DecodeWithLibjpeg(file);
                                      ASSERT_EQ(jpeg.width, 160);
                                      EXPECT_EQ(jpeg.largestQuantizer,
                                                1);  // the remembered quality, 10
                                      EXPECT_LT(jpeg.At(100, 60).red, 40);  // the stroke
                                      EXPECT_LT(Compare(picture, jpeg).mean, 1.5);
                                  }},
                      InPlaceCase{"bmp", u"\\pics\\a.bmp", false,
                                  [](const fs::path& file, const Picture& picture) {
                                      const std::string bmp = ReadHostFile(file);
                                      ASSERT_EQ(bmp.size(), 54u + std::size_t(picture.imageSize()));
                                      EXPECT_EQ(
                                          bmp.compare(54, std::string::npos,
                                                      reinterpret_cast<const char*>(picture.bits()),
                                                      std::size_t(picture.imageSize())),
                                          0);
                                  }},
                      InPlaceCase{"png", u"\\pics\\a.png", false,
                                  [](const fs::path& file, const Picture& picture) {
                                      const Decoded png = qttest::DecodeWithLibpng(file);
                                      ASSERT_EQ(png.width, 160);
                                      EXPECT_FALSE(png.palette);
                                      EXPECT_EQ(png.At(100, 60).red, 0);
                                      EXPECT_EQ(Compare(picture, png).largest, 0);
                                  }},
                      InPlaceCase{"gif", u"\\pics\\a.gif", true,
                                  [](const fs::path& file, const Picture& picture) {
                                      const Decoded gif = qttest::DecodeWithGiflib(file);
                                      ASSERT_EQ(gif.width, 160);
                                      EXPECT_EQ(gif.At(100, 60).red, 0);
                                      EXPECT_EQ(Compare(picture, gif).largest, 0);
                                      EXPECT_EQ(gif.comments, std::vector<std::string>{"keep me"});
                                      EXPECT_EQ(gif.transparentIndex, 2);
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// Save As: any folder, even outside every place of the handheld's, the format by the extension;
// the picture then is the new file's, so that Ctrl+S writes that one in its format.
TEST_F(DesktopFilesTest, SaveAsWritesAnotherFolderAndThePictureFollowsTheNewFile) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\a.jpg", 160, 120, false));
    const std::string jpeg = ReadHostFile(HostPath(u"\\pics\\a.jpg"));
    OpenCanvas(u"\\pics\\a.jpg");
    Draw();
    const fs::path elsewhere = places.top() / "elsewhere";
    fs::create_directories(elsewhere);
    {
        qttest::ModalScript script;
        script.ThenFile(QString::fromStdString((elsewhere / "new.png").native()),
                        [](QFileDialog& dialog) {
                            EXPECT_EQ(dialog.windowTitle(), Text(SaveAsDialog::kTitle));
                            EXPECT_EQ(dialog.nameFilters().size(), 3);  // no GIF: full colour
                        });
        Keys(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    const fs::path png = elsewhere / "new.png";
    const Decoded decoded = qttest::DecodeWithLibpng(png);
    ASSERT_EQ(decoded.width, 160);
    EXPECT_EQ(Compare(picture, decoded).largest, 0);
    EXPECT_EQ(devicepaths::ToHost(picture.path), png);
    EXPECT_EQ(picture.kind, PictureKind::Png);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"new.png — Dorimo"));
    EXPECT_EQ(ReadHostFile(HostPath(u"\\pics\\a.jpg")), jpeg);

    Draw(90);
    const std::string saved = ReadHostFile(png);
    Keys(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(ReadHostFile(png) != saved);
    EXPECT_EQ(Compare(picture, qttest::DecodeWithLibpng(png)).largest, 0);

    // As JPEG the quality is asked, and remembered; a name without an extension of ours gets
    // the filter's.
    {
        qttest::ModalScript script;
        script.ThenFile(QString::fromStdString((elsewhere / "low").native()),
                        [](QFileDialog& dialog) {
                            dialog.selectNameFilter(QStringLiteral("JPEG (*.jpg *.jpeg *.jpe)"));
                        });
        script.Then<JpegQualityDialogView>([](JpegQualityDialogView& view) {
            EXPECT_EQ(view.qualityList()->currentText(), QStringLiteral("8"));
            view.qualityList()->setCurrentIndex(0);
            view.accept();
        });
        window->saveAsAction()->trigger();
    }
    EXPECT_EQ(settings.jpegQuality, 5);
    EXPECT_EQ(qttest::DecodeWithLibjpeg(elsewhere / "low.jpg").width, 160);

    // Another file of the name is replaced only after asking.
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\b.png", 20, 20, false));
    const std::string other = ReadHostFile(HostPath(u"\\pics\\b.png"));
    {
        qttest::ModalScript script;
        script.ThenFile(QString::fromStdString(HostPath(u"\\pics\\b.png").native()));
        script.ThenMessage(Text(CanvasSave::kOverwrite), QString::fromUtf16(u"いいえ"));
        window->saveAsAction()->trigger();
    }
    EXPECT_EQ(ReadHostFile(HostPath(u"\\pics\\b.png")), other);
    EXPECT_EQ(devicepaths::ToHost(picture.path), elsewhere / "low.jpg");
}

// The close question's three answers; a save that fails keeps the window open and says why.
TEST_F(DesktopFilesTest, ClosingWithChangesSavesDiscardsOrStays) {
    const struct {
        const char16_t* button;
        bool closes;
        bool saved;
    } cases[] = {
        {u"保存", true, true}, {u"保存しない", true, false}, {u"キャンセル", false, false}};
    for (const auto& c : cases) {
        const std::u16string path = u"\\pics\\close.png";
        ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 160, 120, false));
        const std::string before = ReadHostFile(HostPath(path));
        OpenCanvas(path);
        Draw();
        {
            qttest::ModalScript script;
            script.ThenMessage(Text(CanvasFile::kCloseQuestion), QString::fromUtf16(c.button));
            window->closeAction()->trigger();
            QTest::qWait(50);
        }
        const std::string label = ToUtf8(c.button);
        EXPECT_EQ(QTest::qWaitFor([&] { return !window->isVisible(); }, c.closes ? 5000 : 300),
                  c.closes)
            << label;
        EXPECT_EQ(ReadHostFile(HostPath(path)) != before, c.saved) << label;
        window.reset();
    }

    const std::u16string path = u"\\pics\\readonly.png";
    ASSERT_TRUE(testing::WriteSquaresPictureFile(path, 160, 120, false));
    fs::permissions(HostPath(path), fs::perms(0444));
    OpenCanvas(path);
    Draw();
    {
        qttest::ModalScript script;
        script.ThenMessage(Text(CanvasFile::kCloseQuestion), QString::fromUtf16(u"保存"));
        script.ThenMessage(
            QString::fromUtf16(u"保存に失敗しましたこのファイルかフォルダには書き込めません"),
            QStringLiteral("OK"));
        window->closeAction()->trigger();
        QTest::qWait(50);
    }
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->dialog().state().modified);
}

TEST_F(DesktopFilesTest, CtrlCPutsThePictureOnTheClipboard) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\a.png", 70, 50, false));
    OpenCanvas(u"\\pics\\a.png");
    Keys(Qt::Key_C, Qt::ControlModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    ASSERT_EQ(copied.size(), QSize(70, 50));
    for (int y = 0; y < 50; ++y) {
        for (int x = 0; x < 70; ++x) {
            const COLORREF c = picture.ReadPixel(x, y);
            ASSERT_EQ(copied.pixel(x, y), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
        }
    }
}

// Ctrl+V on the canvas: the clipboard's picture in a canvas of its own, unsaved, which Ctrl+S
// saves as a new file.
TEST_F(DesktopFilesTest, CtrlVOnTheCanvasOpensTheClipboardsPictureAsANewOne) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\a.png", 70, 50, false));
    OpenCanvas(u"\\pics\\a.png");
    QImage image(33, 21, QImage::Format_ARGB32);
    image.fill(QColor(200, 40, 40, 255));
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));  // transparent: white on the page
    QGuiApplication::clipboard()->setImage(image);
    Keys(Qt::Key_V, Qt::ControlModifier);
    CanvasWindow* pasted = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* canvas = qobject_cast<CanvasWindow*>(top); canvas && canvas != window.get()) {
                pasted = canvas;
            }
        }
        return pasted != nullptr && pasted->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pasted));
    EXPECT_EQ(pasted->picture().width(), 33);
    EXPECT_EQ(pasted->picture().ReadPixel(5, 5), MakeColour(200, 40, 40));
    EXPECT_EQ(pasted->picture().ReadPixel(0, 0), 0xFFFFFFu);
    EXPECT_TRUE(pasted->dialog().state().modified);
    EXPECT_TRUE(pasted->windowTitle().contains(u'*'));
    const fs::path saved = places.root() / "pics" / "pasted.png";
    {
        qttest::ModalScript script;
        script.ThenFile(QString::fromStdString(saved.native()), [](QFileDialog& dialog) {
            const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            EXPECT_TRUE(
                std::regex_match(name->text().toStdString(), std::regex(R"(\d{8}_\d{6}\.png)")))
                << name->text().toStdString();
        });
        QTest::keyClick(&pasted->surface(), Qt::Key_S, Qt::ControlModifier);
    }
    EXPECT_EQ(qttest::DecodeWithLibpng(saved).width, 33);
    EXPECT_FALSE(pasted->dialog().state().modified);
    EXPECT_EQ(pasted->windowTitle(), QString::fromUtf16(u"pasted.png — Dorimo"));
    pasted->close();

    QGuiApplication::clipboard()->clear();
    {
        qttest::ModalScript script;
        script.ThenMessage(QString::fromUtf16(u"クリップボードに画像がありません"),
                           QStringLiteral("OK"));
        Keys(Qt::Key_V, Qt::ControlModifier);
    }
}

// A picture dropped on the canvas opens there after the question; what is no picture is said.
TEST_F(DesktopFilesTest, APictureDroppedOnTheCanvasOpensThere) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\a.png", 160, 120, false));
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\b.bmp", 170, 130, false));
    WriteHostFile(places.root() / "pics" / "notes.gif", "plain text");
    OpenCanvas(u"\\pics\\a.png");
    {
        qttest::ModalScript script;
        script.ThenMessage(
            QString::fromUtf16(u"notes.gifは画像として開けません画像ファイルではありません"),
            QStringLiteral("OK"));
        Drop(*window, places.root() / "pics" / "notes.gif");
    }
    EXPECT_EQ(picture.path, u"\\pics\\a.png");
    Draw();
    {
        qttest::ModalScript script;
        script.ThenMessage(Text(CanvasFile::kCloseQuestion), QString::fromUtf16(u"保存しない"));
        Drop(*window, places.root() / "pics" / "b.bmp");
    }
    EXPECT_EQ(picture.path, u"\\pics\\b.bmp");
    EXPECT_EQ(picture.width(), 170);
    EXPECT_TRUE(window->dialog().initialised());
    EXPECT_FALSE(window->dialog().state().modified);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf16(u"b.bmp — Dorimo"));
    Draw();  // the new picture is drawn on
}

class DesktopBrowserTest : public DesktopFilesTest {
  protected:
    // The browser with the fixture's settings, "\pics\" registered, or with those of a home
    // that has none yet.
    void OpenBrowser(bool withSettings = true) {
        if (withSettings) {
            ASSERT_FALSE(SaveSettings(settings));
        }
        RegisterBrowserDialogs();
        browser = std::make_unique<BrowserMainWindow>();
        browser->resize(240, 320);
        browser->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(browser.get()));
    }
    void TearDown() override {
        DesktopFilesTest::TearDown();
        browser.reset();
    }
    std::vector<std::string> Listed() {
        std::vector<std::string> names;
        for (const auto& item : browser->browser().fileList().items()) {
            names.push_back(ToUtf8(item.name));
        }
        return names;
    }

    std::unique_ptr<BrowserMainWindow> browser;
};

// Ctrl+V in the browser makes the clipboard's picture a new PNG in the folder shown, named like
// NEW's pictures and never over another file, and shows it; with no image nothing is written.
TEST_F(DesktopBrowserTest, CtrlVMakesANewPngInTheFolderShown) {
    OpenBrowser();
    QImage image(41, 17, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 240));
    QGuiApplication::clipboard()->setImage(image);
    for (int paste = 0; paste < 2; ++paste) {
        QTest::keyClick(&browser->fileView(), Qt::Key_V, Qt::ControlModifier);
    }
    const std::vector<std::string> names = Listed();
    ASSERT_EQ(names.size(), 2u);
    EXPECT_TRUE(std::regex_match(names[0], std::regex(R"(\d{8}_\d{6}(_2)?\.png)"))) << names[0];
    EXPECT_NE(names[0], names[1]);
    const std::string selected = ToUtf8(browser->browser().selectedName());
    EXPECT_TRUE(selected == names[0] || selected == names[1]);
    const Decoded written = qttest::DecodeWithLibpng(places.root() / "pics" / selected);
    ASSERT_EQ(written.width, 41);
    EXPECT_EQ(written.At(3, 3).blue, 240);
    EXPECT_EQ(browser->browser().previewPicture().width(), 41);

    QGuiApplication::clipboard()->setText(QStringLiteral("no picture"));
    {
        qttest::ModalScript script;
        script.ThenMessage(QString::fromUtf16(u"クリップボードに画像がありません"),
                           QStringLiteral("OK"));
        QTest::keyClick(&browser->fileView(), Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(Listed().size(), 2u);
}

// Dropped on the browser: a picture of a folder in the folder box is selected there; one from
// elsewhere opens on the canvas.
TEST_F(DesktopBrowserTest, ADroppedPictureIsSelectedOrOpensOnTheCanvas) {
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\a.png", 60, 40, false));
    ASSERT_TRUE(testing::WriteSquaresPictureFile(u"\\pics\\b.png", 50, 30, false));
    fs::create_directories(places.top() / "elsewhere");
    const fs::path outside = places.top() / "elsewhere" / "c.png";
    ASSERT_TRUE(
        testing::WriteSquaresPictureFile(devicepaths::ToDeviceAnywhere(outside), 80, 70, false));
    OpenBrowser();
    Drop(*browser, places.root() / "pics" / "b.png");
    EXPECT_EQ(browser->browser().selectedName(), u"b.png");
    EXPECT_EQ(browser->browser().previewPicture().width(), 50);

    int canvases = 0;
    browser->SetCanvasShown([&](QMainWindow& shown) {
        auto& canvas = static_cast<CanvasWindow&>(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        EXPECT_EQ(canvas.picture().width(), 80);
        EXPECT_EQ(canvas.windowTitle(), QString::fromUtf16(u"c.png — Dorimo"));
        ++canvases;
        canvas.closeAction()->trigger();  // posted, as the canvas closes itself
    });
    Drop(*browser, outside);
    EXPECT_EQ(canvases, 1);
}

// A fresh home whose user-dirs.dirs names its pictures folder: the browser, started without a
// root of its own, shows the pictures there as "\My Documents\", and saving there makes the
// folder when it is missing.
TEST_F(DesktopBrowserTest, AFreshHomeShowsThePicturesFolderOfUserDirs) {
    places.SetEnvironment("DORIMO_ROOT", std::nullopt);
    const fs::path home = places.root();
    fs::create_directories(places.config());
    fs::create_directories(home / "Bilder");
    WriteHostFile(places.config() / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    ASSERT_TRUE(testing::WriteSquaresPictureFile(
        devicepaths::ToDeviceAnywhere(home / "Bilder" / "urlaub.jpg"), 60, 40, false));
    OpenBrowser(false);
    EXPECT_EQ(browser->folderBox().currentText(), QString::fromUtf16(u"\\My Documents\\"));
    EXPECT_EQ(Listed(), std::vector<std::string>{"urlaub.jpg"});

    // The canvas's save dialog opens on that folder; saved into it, a folder that is not there
    // (the user named another meanwhile) is made.
    browser->SetCanvasShown([&](QMainWindow& shown) {
        auto& canvas = static_cast<CanvasWindow&>(shown);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
        ASSERT_TRUE(canvas.dialog().state().editable);
        WriteHostFile(places.config() / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Neu\"\n");
        qttest::ModalScript script;
        script.Then<SaveDialogView>([](SaveDialogView& view) {
            EXPECT_EQ(view.folderList()->currentText(), QString::fromUtf16(u"\\My Documents\\"));
            view.nameEdit()->setText(QStringLiteral("copy"));
            view.okButton()->click();
        });
        script.ThenMessage(Text(CanvasSave::kSaved), QStringLiteral("OK"));
        canvas.dialog().RunAction(KeyAction::Save);
        canvas.closeAction()->trigger();
    });
    QTest::keyClick(&browser->fileView(), Qt::Key_Down);
    QTest::keyClick(&browser->fileView(), Qt::Key_Return);
    EXPECT_EQ(qttest::DecodeWithLibjpeg(home / "Neu" / "copy.jpg").width, 60);
}

}  // namespace
}  // namespace dorimo
