/*
 * Runs a mail status dialog against a scripted SMTP server, with a scripted host underneath both.
 * The fixture writes the message file first, then hooks the dialog's callbacks and opens it, after
 * which server.Run carries the session forward. One test follows a session through to delivery;
 * the other stops at a refused connect and closes the dialog by hand.
 */
#include "mail/MailStatusDialog.h"

#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "platform/DevicePaths.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::ScriptedServer;
using testing::ServerScript;

MailJob Job() {
    return {.smtpServer = u"smtp.example.jp",
            .mailFromLine = "MAIL FROM:<me@example.jp>\r\n",
            .rcptToLine = "RCPT TO:<you@example.jp>\r\n",
            .messageFile = u"\\windows\\message.dat"};
}

// The 220 greeting comes first because an SMTP server speaks before its client does. 354 invites
// the message text, and the reply under "." answers the lone dot that ends it.
ServerScript Smtp() {
    ServerScript script;
    script.replies = {{"", {"220 ready\r\n"}},  {"EHLO", {"250 hi\r\n"}}, {"MAIL", {"250 ok\r\n"}},
                      {"RCPT", {"250 ok\r\n"}}, {"DATA", {"354 go\r\n"}}, {".", {"250 queued\r\n"}},
                      {"QUIT", {"221 bye\r\n"}}};
    return script;
}

class MailStatusWindowModel : public ::testing::Test {
  protected:
    TestPlaces places;
    ScriptedHost host;
    int windowCloses = 0;
    std::vector<std::u16string> shown;

    void SetUp() override {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(devicepaths::ToHost(u"\\windows\\message.dat"), "Hello\r\n");
    }
    // Both callbacks go in before Open, so a status change during Open is recorded too. The second
    // one keeps a reference to the dialog, which therefore has to stay at the same address.
    void Prepare(MailStatusDialog& dialog) {
        dialog.SetCloseWindow([this] { ++windowCloses; });
        dialog.SetStatusChanged([this, &dialog] { shown.push_back(dialog.status()); });
        dialog.Open();
    }
};

// The session ends itself; the window closes through a posted close, as WM_CLOSE would.
TEST_F(MailStatusWindowModel, ClosesWhenTheSessionEnds) {
    MailStatusDialog dialog(host, Job());
    ScriptedServer server(host, {Smtp()});
    Prepare(dialog);
    EXPECT_EQ(dialog.status(), u"SMTP接続中");
    server.Run(300);
    EXPECT_TRUE(dialog.closed());
    EXPECT_EQ(windowCloses, 1);
    EXPECT_EQ(dialog.session().stage(), MailStage::Delivered);
    EXPECT_EQ(shown.back(), u"完了");
}

// "閉じる" ends the session where it stands, here waiting after a refused connect.
TEST_F(MailStatusWindowModel, TheCloseButtonEndsTheSessionWhereItStands) {
    MailStatusDialog dialog(host, Job());
    ServerScript refusing = Smtp();
    refusing.refuse = true;
    ScriptedServer server(host, {refusing});
    Prepare(dialog);
    // Running 100 past the reply timeout shows that the timeout doesn't close the dialog either.
    server.Run(MailSession::kReplyTimeoutMs + 100);
    EXPECT_FALSE(dialog.closed()) << "a failed connect waits for the user";
    EXPECT_EQ(dialog.status(), u"SMTP接続中");
    dialog.Close();
    EXPECT_EQ(windowCloses, 1);
    // A close request after Close must not run the callback a second time, so the count stays at
    // 1.
    dialog.OnCloseRequest();
    EXPECT_EQ(windowCloses, 1);
    // Closing keeps the stage the session had reached, while stop() still gives the failed connect
    // as the reason.
    EXPECT_EQ(dialog.session().stage(), MailStage::SmtpConnecting);
    EXPECT_EQ(dialog.session().stop(), SessionStop::ConnectFailed);
    EXPECT_EQ(dialog.session().log().back(), u"接続終了\r\n");
}

}  // namespace
}  // namespace dorimo
