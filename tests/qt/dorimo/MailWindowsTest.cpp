// The send-mail windows end to end on the offscreen platform: a real delivery to aiosmtpd on
// loopback through the Qt host's sockets, and the dial-up list from a stand-in nmcli.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QEvent>
#include <QTimer>

#include <atomic>
#include <thread>

#include "LoopbackPeers.h"
#include "mail/NetworkManagerDialup.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "qt/dorimo/DialupSettingsWindow.h"
#include "qt/dorimo/MailSettingsWindow.h"
#include "qt/dorimo/MailStatusWindow.h"
#include "qt/dorimo/SendMailWindow.h"
#include "qt/host/QtHost.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
#include "support/LoopbackListener.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

const auto* const kQtApplication = qttest::AddQtApplication("mail_windows_tests");

namespace fs = std::filesystem;

TEST(SendMailWindow, ARealDeliveryEndsWithDelivered) {
    TestPlaces places;
    places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
    const fs::path maildir = places.top() / "Maildir";
    std::uint16_t port = 0;
    std::string why;
    // Fills in the port on success and the reason on failure. Without a peer the test is skipped
    // with that reason and does not fail.
    const auto peer = testing::StartSmtpPeer(maildir, {}, places.top() / "smtp.out", port, why);
    if (!peer) GTEST_SKIP() << why;
    const fs::path picture = places.top() / "photo.jpg";
    // A thousand equal bytes, not a real JPEG, so the image/jpeg expected below cannot come from
    // the content.
    WriteHostFile(picture, std::string(1000, '\x5a'));

    SettingsRecord record;
    ResetToDefaults(record);
    MailSettings mail;
    mail.smtpServer = u"127.0.0.1:" + FromUtf8(std::to_string(port));
    mail.mailFrom = u"me@example.jp";
    mail.mailTo = u"you@example.jp";
    mail.mailSubject = u"写真";
    mail.mailBody = u"本文";
    QtHost host;
    // Makes the mail views known to the host, which needs them when a model is run as a dialog.
    RegisterMailWindows(host);
    NetworkManagerDialup dialup({}, places.top() / "no-nmcli");
    SendMailDialog model(host, record, mail, picture, u"\\photo.jpg", dialup);
    SendMailWindow window(model, nullptr);
    host.SetWindow(&window);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->text(), QString::fromUtf16(u"待機中"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("recipient"))->text(),
              QString::fromUtf16(u"宛先：you@example.jp"));

    // The answer is queued before the click, because mouseClick does not return until the question
    // and the sending it starts are over. The status can therefore be checked straight afterwards.
    qttest::ModalScript script;
    script.ThenMessage(QString::fromUtf16(u"メール送信を実行しますか？"), QStringLiteral("OK"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("send")), Qt::LeftButton);
    EXPECT_EQ(status->text(), QString::fromUtf16(u"送信完了"));
    // An empty string means that subject, body, attachment and content type were all stored as
    // sent.
    EXPECT_EQ(testing::StoredMailDifferences(maildir, {"写真", "本文", picture, "image/jpeg"},
                                             places.top()),
              "");
}

// An SMTP server on loopback that takes the message slowly, through a small window.
class SlowServer {
  public:
    SlowServer() : thread_([this] { Serve(); }) {}
    ~SlowServer() {
        // Stop comes before join, because the thread may still be waiting in Accept and join would
        // then wait with it.
        listener_.Stop();
        thread_.join();
    }
    std::uint16_t port() const { return listener_.port(); }
    std::size_t messageBytes() const { return messageBytes_; }

  private:
    void Serve() {
        // Serves a single connection and then ends; a negative descriptor means there is none to
        // serve.
        const int fd = listener_.Accept();
        if (fd < 0) return;
        const auto say = [fd](std::string_view reply) {
            [[maybe_unused]] const auto sent = write(fd, reply.data(), reply.size());
        };
        say("220 slow ESMTP\r\n");
        std::string in;
        char buffer[16384];
        bool data = false;
        // Ends when the client closes the connection (0) or on an error (below 0). A read may stop
        // anywhere within a line, so the bytes are gathered in `in` and split there.
        for (ssize_t n; (n = read(fd, buffer, sizeof buffer)) > 0;) {
            in.append(buffer, n);
            if (data) {
                // A message of 2 MiB takes at least 128 reads of 16 KiB, so these pauses alone
                // stretch it to a quarter of a second or more.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));  // a slow reader
                // Searches all the text gathered so far, so an end mark split over two reads is
                // still found. Its position is also the length of the message before it.
                const std::size_t end = in.find("\r\n.\r\n");
                if (end == std::string::npos) continue;
                messageBytes_ = end;
                // Drops the message with its five-byte end mark; what follows is read as commands
                // again.
                in.erase(0, end + 5);
                data = false;
                say("250 queued\r\n");
            }
            // Answers each complete line and leaves a partial one for the next read. The test of
            // `data` stops the loop after DATA, so that message lines are not taken for commands.
            for (std::size_t line; !data && (line = in.find("\r\n")) != std::string::npos;) {
                const std::string command = in.substr(0, line);
                in.erase(0, line + 2);
                if (command.starts_with("DATA")) {
                    data = true;
                    say("354 go ahead\r\n");
                } else if (command.starts_with("quit")) {
                    say("221 bye\r\n");
                } else {
                    say("250 ok\r\n");
                }
            }
        }
        close(fd);
    }

    testing::LoopbackListener listener_{16384};
    // Atomic because the server's thread writes it while the test's thread reads it.
    std::atomic<std::size_t> messageBytes_ = 0;
    // Declared last, since the thread starts running Serve during construction and uses the
    // members above, which must exist by then.
    std::thread thread_;
};

// The window's thread never waits on the network: while a big message goes out the status label
// repaints with the growing count, and the window's other timers keep running.
TEST(MailStatusWindow, RepaintsAndAnswersWhileABigMessageGoesOut) {
    TestPlaces places;
    places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
    constexpr std::size_t kMessage = 2 * 1024 * 1024;
    // Written through the host path that belongs to the device path; the job below names the same
    // file by its device path.
    WriteHostFile(devicepaths::ToHost(u"\\windows\\big.dat"), std::string(kMessage, 'm'));
    SlowServer server;
    QtHost host;
    MailStatusDialog model(host,
                           {.smtpServer = u"127.0.0.1:" + FromUtf8(std::to_string(server.port())),
                            .mailFromLine = "MAIL FROM:<me@example.jp>\r\n",
                            .rcptToLine = "RCPT TO:<you@example.jp>\r\n",
                            .messageFile = u"\\windows\\big.dat"});
    MailStatusWindow window(model, nullptr);
    auto* status = window.findChild<QLabel*>(QStringLiteral("status"));
    ASSERT_NE(status, nullptr);
    std::vector<QString> painted;
    struct PaintWatch : QObject {
        // Set from outside, because a local struct cannot use the variables of the function around
        // it.
        std::function<void()> painted;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) painted();
            // False passes the event on, so the label still paints itself. The filter runs first
            // and records the text about to be painted.
            return false;
        }
    } watch;
    watch.painted = [&] { painted.push_back(status->text()); };
    status->installEventFilter(&watch);
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(10);

    window.show();
    // Waits up to 30 seconds with the event loop running, so paints and timer ticks can take place
    // during the delivery.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.closed(); }, 30000));
    EXPECT_EQ(model.session().stage(), MailStage::Delivered);
    EXPECT_EQ(server.messageBytes(), kMessage);
    std::vector<long> counts;
    for (const QString& text : painted) {
        if (text.startsWith(QString::fromUtf16(u"SMTP送信中 ")))
            counts.push_back(text.mid(8).toLong());
    }
    // Also guards front() below, which needs at least one entry.
    ASSERT_GE(counts.size(), 3u) << "the count is painted while the message goes out";
    EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
    // A first count below the full size shows that progress was painted and not just the final
    // total.
    EXPECT_LT(counts.front(), static_cast<long>(kMessage));
    EXPECT_GT(ticks, 10) << "the window's timers ran meanwhile";
}

TEST(DialupSettingsWindow, ListsTheConnectionsOfNmcli) {
    TestPlaces places;
    const fs::path bin = places.top() / "bin";
    fs::create_directories(bin);
    // Prints four connections as name:type lines. Three rows are expected, with the first and the
    // last connection at the ends, so one of the middle two is left out. The single quotes keep
    // the shell from running the backticks.
    WriteHostFile(bin / "nmcli",
                  "#!/bin/sh\nprintf 'Office:gsm\\nHome:wifi\\n`sys`:vpn\\nHome 2:gsm\\n'\n");
    chmod((bin / "nmcli").c_str(), 0755);
    places.SetEnvironment("PATH", bin.string() + ":/usr/bin:/bin");
    NetworkManagerDialup dialup;
    DialupSettingsDialog model(dialup, u"home", false);
    DialupSettingsWindow window(model, nullptr);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* list = window.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Office"));
    EXPECT_EQ(list->item(2)->text(), QStringLiteral("Home 2"));
    // No row has been chosen here yet, so this one comes from the "home" given to the model. None
    // of the printed names is spelled that way in lower case.
    EXPECT_EQ(list->currentRow(), 1);
    list->setCurrentRow(2);
    window.accept();
    EXPECT_EQ(model.SelectedEntry(), u"Home 2");
}

TEST(MailSettingsWindow, TheTlsCheckBoxWritesTheSettingBack) {
    SettingsRecord record;
    MailSettings mail;
    MailSettingsDialog model(record, mail);
    MailSettingsWindow window(model, nullptr);
    auto* requireTls = window.findChild<QCheckBox*>(QStringLiteral("requireTls"));
    ASSERT_NE(requireTls, nullptr);
    EXPECT_EQ(requireTls->text(), QString::fromUtf16(u"暗号化されない接続では送信しない"));
    // A default MailSettings has the option off, so the true value at the end can only come from
    // the tick below.
    EXPECT_FALSE(requireTls->isChecked());
    requireTls->setChecked(true);
    // The model is read after accept(), when the window's choices have been handed over.
    window.accept();
    EXPECT_TRUE(model.requireTls);
}

}  // namespace
}  // namespace dorimo
