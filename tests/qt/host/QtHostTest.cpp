/*
 * Checks that the host interface behaves under a real Qt event loop: timers, posted closes and
 * tasks, message boxes, modal dialogs and the conversion of pixel buffers and file names. Calls
 * that block, ShowMessage and RunModal, are answered from inside their own event loop, so the
 * answer, a ModalScript or a zero timer, is set up before the call. Posted work runs when the test
 * pumps messages or waits, which is why several tests check that nothing has happened just before
 * doing so. Dialog factories are registered by model type and stay registered, so the order of
 * steps in the dialog test matters.
 */
#include "qt/host/QtHost.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/Utf8.h"
#include "qt/host/HostNames.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("qthost_tests");

class QtHostTest : public ::testing::Test {
  protected:
    // A message box without a caption of its own is expected to show this name. It is set once for
    // the suite, when the application already exists.
    static void SetUpTestSuite() { QApplication::setApplicationDisplayName("dorimo"); }
};

// The id is recorded before onTimer runs, so a handler that looks at fired already counts the tick
// it is in.
struct Client : TimerClient, CloseClient {
    std::vector<int> fired;
    std::function<void(int)> onTimer;
    int closes = 0;
    void OnTimer(int timerId) override {
        fired.push_back(timerId);
        if (onTimer) onTimer(timerId);
    }
    void OnCloseRequest() override { ++closes; }
};

TEST_F(QtHostTest, TimersFireRepeatedlyUntilKilled) {
    QtHost host;
    Client client;
    client.onTimer = [&](int) {
        if (client.fired.size() == 3) host.KillTimer(client, 7);  // from inside its own tick
    };
    host.SetTimer(client, 7, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return client.fired.size() >= 3; }, 5000));
    // At an interval of 1 ms a timer that survived the kill would tick again within this wait, and
    // the list would hold more than three entries.
    QTest::qWait(50);
    EXPECT_EQ(client.fired, std::vector<int>(3, 7));
}

TEST_F(QtHostTest, PostedCloseArrivesAfterTheHandlerReturns) {
    QtHost host;
    Client client;
    host.PostClose(client);
    EXPECT_EQ(client.closes, 0);
    host.PumpMessages();
    EXPECT_EQ(client.closes, 1);
    // A second pump shows that the posted close was used up by the first.
    host.PumpMessages();
    EXPECT_EQ(client.closes, 1);
}

TEST_F(QtHostTest, TasksPostedFromAnotherThreadRunOnTheWindowsThread) {
    QtHost host;
    std::vector<std::thread::id> ranOn;
    std::thread poster([&] {
        for (int i = 0; i < 3; ++i) {
            host.PostFromAnyThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        }
    });
    // After the join all three tasks are posted and the poster is gone. The tasks themselves touch
    // ranOn on this thread alone, so the vector needs no lock.
    poster.join();
    EXPECT_TRUE(ranOn.empty());  // not before the window's thread handles its messages
    ASSERT_TRUE(QTest::qWaitFor([&] { return ranOn.size() == 3; }, 5000));
    EXPECT_EQ(ranOn, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

TEST_F(QtHostTest, MessageBoxUsesTheSystemsButtonsAndCaption) {
    QtHost host;
    QString caption;
    QStringList buttons;
    {
        qttest::ModalScript script;
        script.Then<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            for (QAbstractButton* button : box.buttons()) buttons << button->text();
            qttest::PressButton(box, QString::fromUtf16(u"いいえ"));
        });
        EXPECT_EQ(host.ShowMessage(u"削除しますか?", MessageButtons::YesNo, MessageIcon::Question),
                  MessageAnswer::No);
    }
    EXPECT_EQ(caption, "dorimo");
    // The order of the buttons depends on the platform's style, so both lists are sorted before
    // they are compared.
    buttons.sort();
    QStringList expected{QString::fromUtf16(u"いいえ"), QString::fromUtf16(u"はい")};
    expected.sort();
    EXPECT_EQ(buttons, expected);

    {
        qttest::ModalScript script;
        script.Then<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            // Escape stands for the box's cancelling answer, Cancel here. This call also passes a
            // caption, which takes the place of the application's name.
            QTest::keyClick(&box, Qt::Key_Escape);
        });
        EXPECT_EQ(host.ShowMessage(u"x", MessageButtons::OkCancel, MessageIcon::None, u"題"),
                  MessageAnswer::Cancel);
    }
    EXPECT_EQ(caption, QString::fromUtf16(u"題"));
}

// The zero timer fires inside the box's event loop and deletes the parent, which takes the box
// with it while ShowMessage is still running. The call must return all the same, and for Yes and
// No the answer is No.
TEST_F(QtHostTest, ABoxWhoseWindowGoesAwayAnswersLikeEscape) {
    auto* window = new QWidget;
    QtHost host(window);
    QTimer::singleShot(0, [window] { delete window; });
    EXPECT_EQ(host.ShowMessage(u"q", MessageButtons::YesNo), MessageAnswer::No);
}

struct NameModel : DialogModel {
    std::u16string name;
};
struct OtherModel : DialogModel {};

TEST_F(QtHostTest, RunsTheViewRegisteredForTheModelType) {
    // The factory builds a view for the model and hands over its ownership. The accepted handler
    // writes the text back into the model, so a rejected dialog would leave the name alone. It
    // holds a reference, so the model has to outlive the view.
    RegisterDialog<NameModel>([](NameModel& model, QWidget* parent) {
        auto view = std::make_unique<QDialog>(parent);
        auto* edit = new QLineEdit(ToQString(model.name), view.get());
        QObject::connect(view.get(), &QDialog::accepted,
                         [edit, &model] { model.name = FromQString(edit->text()); });
        // Naming the view as the timer's context drops the call if the dialog is destroyed first.
        // The raw pointer stays good after the return, because moving the unique_ptr does not move
        // the dialog.
        QTimer::singleShot(0, view.get(), [edit, dialog = view.get()] {
            edit->setText(QString::fromUtf16(u"新しい名前.jpg"));
            dialog->accept();
        });
        return view;
    });
    QtHost host;
    NameModel model;
    model.name = u"old.jpg";
    EXPECT_EQ(host.RunModal(model), DialogResult::Ok);
    EXPECT_EQ(model.name, u"新しい名前.jpg");
    OtherModel other;
    // Without a factory RunModal answers Cancel at once. This has to be checked before the
    // registration below, which would make the same call wait for a dialog.
    EXPECT_FALSE(HasDialogFactory(typeid(OtherModel)));
    EXPECT_EQ(host.RunModal(other), DialogResult::Cancel);

    // A dialog taken down with its window ends as cancelled.
    RegisterDialog<OtherModel>(
        [](OtherModel&, QWidget* parent) { return std::make_unique<QDialog>(parent); });
    auto* window = new QWidget;
    host.SetWindow(window);
    // The host parents the view to this window, so deleting it destroys the dialog in the middle
    // of its own event loop.
    QTimer::singleShot(0, [window] { delete window; });
    EXPECT_EQ(host.RunModal(other), DialogResult::Cancel);
}

TEST_F(QtHostTest, ToQImageFlipsRowsAndKeepsColours) {
    // 5 × 3 pixels laid out by hand, not through the buffer's own arithmetic: bottom-up (memory
    // row 0 is the picture's bottom row), blue, green, red, each row padded from 15 to 16 bytes.
    constexpr std::int32_t kWidth = 5, kHeight = 3, kStride = 16;
    std::vector<std::uint8_t> bits(kStride * kHeight, 0);
    const PixelBuffer buffer{bits.data(), kWidth, kHeight, static_cast<std::int32_t>(bits.size())};
    // All values stay within a byte: x up to 4 and y up to 2 give at most 200, and blue falls from
    // 200 to 40. Red and blue vary with x and green with y, so swapped channels, rows or columns
    // show up.
    const auto colourAt = [](int x, int y) { return MakeColour(x * 50, y * 100, 200 - x * 40); };
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            // Pixel (0, 0) lands at byte (3 - 1 - 0) * 16 = 32, the start of the last memory row.
            // Pixel (4, 2) lands at bytes 12 to 14, which leaves byte 15 as padding.
            std::uint8_t* p = bits.data() + (kHeight - 1 - y) * kStride + x * 3;
            const COLORREF c = colourAt(x, y);
            p[0] = BlueOf(c), p[1] = GreenOf(c), p[2] = RedOf(c);
        }
    }
    const QImage image = ToQImage(buffer);
    ASSERT_EQ(image.size(), QSize(kWidth, kHeight));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const COLORREF c = colourAt(x, y);
            EXPECT_EQ(image.pixel(x, y), qRgb(RedOf(c), GreenOf(c), BlueOf(c))) << x << "," << y;
        }
    }
    EXPECT_EQ(image.pixel(0, 0), qRgb(0, 0, 200));  // top-left: the last row in memory

    QImage partial(kWidth, kHeight, QImage::Format_BGR888);
    partial.fill(Qt::white);
    // The area starts at (1, 1) and reaches below the image, whose last row is 2, so the copy has
    // to be cut to the rows there are. The pixels to its left and right must stay white.
    CopyToQImage(buffer, {1, 1, 2, 5}, partial);
    EXPECT_EQ(partial.pixel(0, 1), qRgb(255, 255, 255));
    EXPECT_EQ(partial.pixel(1, 2), image.pixel(1, 2));
    EXPECT_EQ(partial.pixel(3, 2), qRgb(255, 255, 255));
    // 8 bytes cannot hold the 48 this size needs, so the result is a null image and the bits are
    // not read past their stated length.
    EXPECT_TRUE(ToQImage(PixelBuffer{bits.data(), kWidth, kHeight, 8}).isNull());
}

// A path as Qt's file dialog gives it, with U+FFFD for each byte that is not UTF-8, back to the
// bytes of the one file it can stand for.
TEST(HostPathQtChoseTest, TakesTheOneFileAPathStandsForAndRefusesOneOfSeveral) {
    TestPlaces places;
    // The folder's own name is not UTF-8 either, so the whole path has to be matched back to bytes
    // and not just its last part.
    const std::filesystem::path folder = places.top() / "f\xFE";
    std::filesystem::create_directory(folder);
    for (const char* name : {"a\xFF.pen", "b\xFF.pen", "b\xEF\xBF\xBD.pen", "plain.pen"}) {
        WriteHostFile(folder / name, "pen");
    }
    const auto chose = [&](const char* name) {
        // decodeName does what the dialog does to a name: the byte \xFF becomes U+FFFD, and which
        // byte it was is lost.
        return HostPathQtChose(QFile::decodeName((folder / name).c_str()));
    };
    EXPECT_EQ(chose("a\xFF.pen"), FromHostName((folder / "a\xFF.pen").native()));
    EXPECT_EQ(chose("plain.pen"), FromHostName((folder / "plain.pen").native()));
    // "b\xFF.pen" and "b\uFFFD.pen" both read "b\uFFFD.pen": neither is picked for the other.
    EXPECT_EQ(chose("b\xFF.pen"), std::nullopt);
    // No file here matches, so the name is kept with its real U+FFFD, while the folder before it
    // is still turned back into its own bytes.
    EXPECT_EQ(chose("new\xEF\xBF\xBD.pen"),  // a new name, as typed
              FromHostName((folder / "new\xEF\xBF\xBD.pen").native()));
}

}  // namespace
}  // namespace dorimo
