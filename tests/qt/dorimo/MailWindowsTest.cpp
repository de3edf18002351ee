// The send-mail windows end to end on the offscreen platform: a real delivery to aiosmtpd on
// loopback through the Qt host's sockets, and the dial-up list from a stand-in nmcli.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include "LoopbackPeers.h"
#include "mail/NetworkManagerDialup.h"
#include "platform/Utf8.h"
#include "qt/dorimo/DialupSettingsWindow.h"
#include "qt/dorimo/MailSettingsWindow.h"
#include "qt/dorimo/SendMailWindow.h"
#include "qt/host/QtHost.h"
#include "qt/support/ModalScript.h"
#include "qt/support/QtTestApplication.h"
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
    const auto peer = testing::StartSmtpPeer(maildir, {}, places.top() / "smtp.out", port, why);
    if (!peer) GTEST_SKIP() << why;
    const fs::path picture = places.top() / "photo.jpg";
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

    qttest::ModalScript script;
    script.ThenMessage(QString::fromUtf16(u"メール送信を実行しますか？"), QStringLiteral("OK"));
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("send")), Qt::LeftButton);
    EXPECT_EQ(status->text(), QString::fromUtf16(u"送信完了"));
    EXPECT_EQ(testing::StoredMailDifferences(maildir, {"写真", "本文", picture, "image/jpeg"},
                                             places.top()),
              "");
}

TEST(DialupSettingsWindow, ListsTheConnectionsOfNmcli) {
    TestPlaces places;
    const fs::path bin = places.top() / "bin";
    fs::create_directories(bin);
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
    EXPECT_FALSE(requireTls->isChecked());
    requireTls->setChecked(true);
    window.accept();
    EXPECT_TRUE(model.requireTls);
}

}  // namespace
}  // namespace dorimo
