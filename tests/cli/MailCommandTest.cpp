#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackPeers.h"
#include "RunCli.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using testing::RunCli;

class MailCommand : public ::testing::Test {
  protected:
    TestPlaces places;
    fs::path picture = places.top() / "photo.gif";
    fs::path maildir = places.top() / "Maildir";
    SettingsRecord record;

    void SetUp() override {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(picture, std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13));
        ResetToDefaults(record);
        record.mailFrom.Assign(u"me@example.jp");
        record.mailTo.Assign(u"stored@example.jp");
        record.mailSubject.Assign(u"%_y 写真");
        record.mailBody.Assign(u"一行目\r\n.二行目");
    }
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        EXPECT_FALSE(SaveSettings(record));
        return RunCli(arguments, places.top());
    }
};

TEST_F(MailCommand, SendsThePictureWithTheStoredSettingsAndPrintsEachStatus) {
    std::uint16_t port = 0;
    std::string why;
    const auto peer = testing::StartSmtpPeer(maildir, {}, places.top() / "smtp.out", port, why);
    if (!peer) GTEST_SKIP() << why;
    record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(port)));
    const auto run = Run({"mail", picture.string(), "--to", "other@example.jp"});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("メール作成中\nSMTP接続中\nSMTP応答\nSMTP送信中　　　\n"));
    EXPECT_THAT(run.out, EndsWith("SMTP切断中\n完了\n送信完了\n"));
    EXPECT_EQ(testing::StoredMailDifferences(
                  maildir, {"%y 写真", "一行目\n.二行目", picture, "image/gif"}, places.top()),
              "");
    const fs::path runtime = places.runtime() / "dorimo";
    EXPECT_TRUE(fs::is_empty(runtime)) << "the message file was left";
}

// The stored message without what differs from one send to the next: the time it was composed
// and the port the peer saw it from.
std::string StoredMessageApartFromItsTime(const fs::path& maildir) {
    std::string kept;
    for (const auto& entry : fs::directory_iterator(maildir / "new")) {
        std::istringstream lines(ReadHostFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            if (!line.starts_with("Date: ") && !line.starts_with("X-Peer: ")) kept += line + "\n";
        }
    }
    return kept;
}

TEST_F(MailCommand, TheStatusesFollowTheLanguageAndTheMessageDoesNot) {
    struct Case {
        const char* lang;
        const char* composing;
        const char* delivered;
    };
    const Case cases[] = {
        {"en_US.UTF-8", "Composing the mail\nSMTP connecting\n", "Done\nSent\n"},
        {"ja_JP.UTF-8", "メール作成中\nSMTP接続中\n", "完了\n送信完了\n"},
    };
    std::vector<std::string> messages;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const fs::path box = places.top() / c.lang;
        std::uint16_t port = 0;
        std::string why;
        const auto peer = testing::StartSmtpPeer(box, {}, places.top() / "smtp.out", port, why);
        if (!peer) GTEST_SKIP() << why;
        record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(port)));
        places.SetEnvironment("LANG", c.lang);
        const auto run = Run({"mail", picture.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_THAT(run.out, ::testing::StartsWith(c.composing));
        EXPECT_THAT(run.out, EndsWith(c.delivered));
        messages.push_back(StoredMessageApartFromItsTime(box));
    }
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_THAT(messages[0], HasSubstr("Subject: "));
    EXPECT_EQ(messages[0], messages[1]);
}

TEST_F(MailCommand, FailuresExitWithTheirStatus) {
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
        void (*change)(SettingsRecord&);
        int exitStatus;
        std::string said;  // on standard error, or the last line of standard output
    };
    const Case cases[] = {
        {"no file", {"mail"}, [](SettingsRecord&) {}, 2, "name the picture to send"},
        {"bad limit",
         {"mail", "x.jpg", "--time-limit", "0"},
         [](SettingsRecord&) {},
         2,
         "--time-limit takes a number of seconds"},
        {"no server",
         {"mail", "PICTURE"},
         [](SettingsRecord&) {},
         1,
         "mail: SMTPサーバーを設定して下さい"},
        {"no To",
         {"mail", "PICTURE", "--to", ""},
         [](SettingsRecord& r) { r.smtpServer.Assign(u"127.0.0.1:9"); },
         1,
         "mail: 宛先を入れてください"},
        {"no picture",
         {"mail", "missing.jpg"},
         [](SettingsRecord& r) { r.smtpServer.Assign(u"127.0.0.1:9"); },
         1,
         "missing.jpg': No such file or directory"},
        {"plain refused",
         {"mail", "PICTURE", "--require-tls", "--time-limit", "1"},
         [](SettingsRecord& r) { r.smtpServer.Assign(u"127.0.0.1:9"); },
         1,
         "SMTP Logon Err\n"},
        {"refused connect ends on the time limit",
         {"mail", "PICTURE", "--time-limit", "1"},
         [](SettingsRecord& r) { r.smtpServer.Assign(u"127.0.0.1:9"); },
         1,
         "SMTP Logon Err\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetToDefaults(record);
        record.mailFrom.Assign(u"me@example.jp");
        record.mailTo.Assign(u"you@example.jp");
        c.change(record);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            if (argument == "PICTURE") argument = picture.string();
            if (argument == "missing.jpg") argument = (places.top() / "missing.jpg").string();
        }
        const auto run = Run(arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_THAT(run.err + run.out, HasSubstr(c.said));
        const fs::path runtime = places.runtime() / "dorimo";
        EXPECT_TRUE(!fs::exists(runtime) || fs::is_empty(runtime)) << "a message file was left";
    }
}

}  // namespace
}  // namespace dorimo
