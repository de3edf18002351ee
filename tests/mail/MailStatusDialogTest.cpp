#include "mail/MailStatusDialog.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ScriptedServer.h"
#include "mail/SessionResult.h"
#include "platform/DevicePaths.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Not;
using testing::ScriptedServer;
using testing::ServerScript;

ServerScript Smtp() {
    ServerScript script;
    script.replies = {{"", {"220 mail.example.jp ESMTP\r\n"}},
                      {"EHLO", {"250 mail.example.jp\r\n"}},
                      {"MAIL", {"250 2.1.0 Ok\r\n"}},
                      {"RCPT", {"250 2.1.5 Ok\r\n", "250 2.1.5 Ok\r\n"}},
                      {"DATA", {"354 End data with <CR><LF>.<CR><LF>\r\n"}},
                      {".", {"250 2.0.0 Ok: queued\r\n"}},
                      {"QUIT", {"221 2.0.0 Bye\r\n"}}};
    return script;
}

ServerScript Pop() {
    ServerScript script;
    script.replies = {{"", {"+OK Dovecot ready.\r\n"}},
                      {"USER", {"+OK\r\n"}},
                      {"PASS", {"+OK Logged in.\r\n"}},
                      {"QUIT", {"+OK Logging out.\r\n"}}};
    return script;
}

MailJob Job(bool pop, bool cc) {
    return {.smtpServer = u"smtp.example.jp",
            .popServer = u"pop.example.jp",
            .popBeforeSmtp = pop,
            .popUser = "taro",
            .popPassword = "secret",
            .mailFromLine = "MAIL FROM:<me@example.jp>\r\n",
            .rcptToLine = "RCPT TO:<you@example.jp>\r\n",
            .rcptCcLine = cc ? "RCPT TO:<cc@example.jp>\r\n" : "",
            .messageFile = u"\\windows\\message.dat",
            .authUser = {},
            .authPassword = {},
            .refusePlain = false};
}

// One session against scripted servers, recording every stage it passes.
struct Session {
    TestPlaces places;
    ScriptedHost host;
    MailStatusDialog dialog;
    ScriptedServer server;
    std::vector<int> stages;
    std::vector<std::u16string> statuses;

    Session(MailJob job, std::vector<ServerScript> scripts, std::string message = "Hello\r\n")
        : dialog(host, std::move(job)), server(host, std::move(scripts)) {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(devicepaths::ToHost(u"\\windows\\message.dat"), message);
        dialog.SetStatusChanged([this] {
            if (stages.empty() || stages.back() != dialog.stage()) stages.push_back(dialog.stage());
            statuses.push_back(dialog.status());
        });
        dialog.Open();
    }
    bool Logged(std::u16string_view entry) const {
        return std::find(dialog.log().begin(), dialog.log().end(), entry) != dialog.log().end();
    }
};

const std::vector<std::string> kFullSmtp = {"EHLO", "MAIL", "RCPT", "RCPT", "DATA", ".", "QUIT"};

TEST(MailSession, DeliversWithEveryStageAndStatusText) {
    Session s(Job(false, true), {Smtp()});
    s.server.Run(200);
    EXPECT_TRUE(s.dialog.ended());
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_EQ(SessionResultText(s.dialog.stage()), u"送信完了");
    EXPECT_EQ(s.server.verbs(0), kFullSmtp);
    EXPECT_EQ(s.server.message(0), "Hello\r\n");
    EXPECT_EQ(s.host.peers()[0]->port(), 25);
    EXPECT_EQ(s.host.peers()[0]->host(), "smtp.example.jp");
    EXPECT_EQ(s.host.peers()[0]->received(),
              "EHLO 127.0.0.1\r\nMAIL FROM:<me@example.jp>\r\nRCPT TO:<you@example.jp>\r\n"
              "RCPT TO:<cc@example.jp>\r\nDATA\r\nHello\r\n\r\n.\r\nquit\r\n");
    EXPECT_THAT(s.stages, ElementsAre(5, 6, 7, 8, 9, 10, 11, 12, 13));
    EXPECT_THAT(s.statuses,
                ElementsAreArray(std::vector<std::u16string>{
                    u"SMTP接続中", u"SMTP応答", u"SMTP送信中　　　", u"SMTP送信中・　　",
                    u"SMTP送信中…　　", u"SMTP送信中・・　", u"SMTP送信中 7", u"SMTP送信中 7",
                    u"SMTP送信中・・・", u"SMTP切断中", u"完了"}));
    EXPECT_TRUE(s.host.peers()[0]->shutDown());
    EXPECT_FALSE(s.host.peers()[0]->open());
}

TEST(MailSession, PopBeforeSmtpLogsInThenConnectsAnew100msAfterTheQuitIsAnswered) {
    Session s(Job(true, false), {Pop(), Smtp()});
    s.server.Settle();
    EXPECT_EQ(s.dialog.stage(), 1);
    s.host.AdvanceClock(100);
    s.server.Settle();
    ASSERT_EQ(s.host.peers().size(), 1u);
    EXPECT_EQ(s.host.peers()[0]->host(), "pop.example.jp");
    EXPECT_EQ(s.host.peers()[0]->port(), 110);
    EXPECT_EQ(s.host.peers()[0]->received(), "USER taro\r\nPASS secret\r\nQUIT\r\n");
    EXPECT_FALSE(s.host.peers()[0]->open());
    EXPECT_EQ(s.dialog.stage(), 5);
    EXPECT_EQ(s.dialog.status(), u"SMTP 応答");
    s.host.AdvanceClock(99);
    s.server.Settle();
    EXPECT_EQ(s.host.peers().size(), 1u);
    s.host.AdvanceClock(1);
    s.server.Settle();
    ASSERT_EQ(s.host.peers().size(), 2u);
    EXPECT_EQ(s.host.peers()[1]->port(), 25);
    s.server.Run(100);
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_EQ(s.server.verbs(1),
              (std::vector<std::string>{"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}));
    EXPECT_THAT(s.stages, ElementsAre(1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13));
    EXPECT_TRUE(s.Logged(u"PASS ******\r\n"));
    for (const auto& entry : s.dialog.log()) EXPECT_EQ(entry.find(u"secret"), entry.npos);
}

// Sessions that end before delivery: the stage they end at, after the clock has run on.
struct Ending {
    const char* name;
    bool pop;
    bool cc;
    void (*script)(std::vector<ServerScript>&);
    std::uint64_t waitMs;
    int stage;
    std::u16string_view lastLog;
};

class MailSessionEnding : public ::testing::TestWithParam<Ending> {};

TEST_P(MailSessionEnding, EndsAtItsStage) {
    const Ending& e = GetParam();
    std::vector<ServerScript> scripts =
        e.pop ? std::vector<ServerScript>{Pop(), Smtp()} : std::vector<ServerScript>{Smtp()};
    e.script(scripts);
    Session s(Job(e.pop, e.cc), scripts);
    s.server.Run(300);
    if (e.waitMs > 0) {
        EXPECT_FALSE(s.dialog.ended()) << "ended before the time limit";
        s.server.Run(e.waitMs - 300);
    }
    EXPECT_TRUE(s.dialog.ended());
    EXPECT_EQ(s.dialog.stage(), e.stage);
    EXPECT_TRUE(s.Logged(e.lastLog));
}

constexpr std::uint64_t kTimeout = MailStatusDialog::kReplyTimeoutMs + 100;

INSTANTIATE_TEST_SUITE_P(
    Cases, MailSessionEnding,
    ::testing::Values(
        Ending{"RejectedRecipientTimesOutAtStage8", false, true,
               [](auto& s) { s[0].replies["RCPT"] = {"550 5.1.1 <you@example.jp>: unknown\r\n"}; },
               kTimeout, 8, u"タイムアウト\r\n"},
        Ending{"ASizeRejectionIsNotAcceptedForTheDigits250InIt", false, true,
               [](auto& s) { s[0].replies["."] = {"552 5.3.4 size exceeds 25000000\r\n"}; },
               kTimeout, 11, u"タイムアウト\r\n"},
        Ending{"ServerThatNeverGreets", false, true, [](auto& s) { s[0].replies.erase(""); },
               kTimeout, 5, u"タイムアウト\r\n"},
        Ending{"WrongPopPassword", true, false,
               [](auto& s) { s[0].replies["PASS"] = {"-ERR [AUTH] Authentication failed.\r\n"}; },
               kTimeout, 3, u"タイムアウト\r\n"},
        Ending{"ResetWhileReading", false, true, [](auto& s) { s[0].failAt = "MAIL"; }, 0, 7,
               u"Error 104\r\n"},
        Ending{"QuitAnsweredByClosingWithout221", false, true,
               [](auto& s) { s[0].dropAt = "QUIT"; }, 0, 12, u"接続終了\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that drops the connection instead of answering ends the session where it stands.
TEST(MailSession, ADroppedConnectionAtEveryStepEndsAtThatStage) {
    const std::pair<std::string, int> smtp[] = {{"", 5},      {"EHLO", 6}, {"MAIL", 7}, {"RCPT", 8},
                                                {"DATA", 10}, {".", 11},   {"QUIT", 12}};
    for (const auto& [verb, stage] : smtp) {
        ServerScript script = Smtp();
        script.dropAt = verb;
        Session s(Job(false, true), {script});
        s.server.Run(300);
        EXPECT_TRUE(s.dialog.ended()) << verb;
        EXPECT_EQ(s.dialog.stage(), stage) << verb;
    }
    const std::pair<std::string, int> pop[] = {{"", 1}, {"USER", 2}, {"PASS", 3}, {"QUIT", 4}};
    for (const auto& [verb, stage] : pop) {
        ServerScript script = Pop();
        script.dropAt = verb;
        Session s(Job(true, false), {script, Smtp()});
        s.server.Run(300);
        EXPECT_TRUE(s.dialog.ended()) << verb;
        EXPECT_EQ(s.dialog.stage(), stage) << verb;
        EXPECT_EQ(s.host.peers().size(), 1u) << verb;
    }
}

TEST(MailSession, RepliesSplitAtEveryByteAreGatheredWhole) {
    ServerScript script = Smtp();
    script.readSize = 1;
    script.replies["EHLO"] = {"250-mail.example.jp\r\n250-PIPELINING\r\n250 8BITMIME\r\n"};
    Session s(Job(true, true), {[] {
                                    ServerScript pop = Pop();
                                    pop.readSize = 1;
                                    return pop;
                                }(),
                                script});
    s.server.Run(300);
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_EQ(s.server.verbs(1), kFullSmtp);
}

TEST(MailSession, EachReplyInOneReadAdvancesOnce) {
    ServerScript script = Smtp();
    script.replies[""] = {"220 ready\r\n250 early\r\n"};  // the greeting and one more reply
    script.replies["EHLO"] = {};
    Session s(Job(false, false), {script});
    s.server.Run(300);
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_EQ(s.server.verbs(0),
              (std::vector<std::string>{"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}));
}

TEST(MailSession, AGreetingWithTheDigits221InItIsAnAcceptedGreeting) {
    ServerScript script = Smtp();
    script.replies[""] = {"220 mail 250 221 ready\r\n"};
    Session s(Job(false, true), {script});
    s.server.Run(300);
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_EQ(s.server.verbs(0), kFullSmtp);
}

TEST(MailSession, EchoedCommandsNeverAdvanceTheSequence) {
    MailJob job = Job(false, true);
    job.mailFromLine = "MAIL FROM:<250-221@354.example>\r\n";
    ServerScript script = Smtp();
    script.replies["MAIL"] = {};
    Session s(job, {script});
    s.server.Run(300);
    EXPECT_EQ(s.dialog.step(), 2);
    EXPECT_EQ(s.dialog.stage(), 7);
    EXPECT_EQ(s.server.verbs(0), (std::vector<std::string>{"EHLO", "MAIL"}));
    EXPECT_TRUE(s.Logged(u"MAIL FROM:<250-221@354.example>\r\n"));
    s.server.Run(kTimeout);
    EXPECT_EQ(s.dialog.stage(), 7);
}

TEST(MailSession, WithoutCcTheStepAfterTheRecipientIsData) {
    Session s(Job(false, false), {Smtp()});
    s.server.Run(300);
    EXPECT_EQ(s.dialog.stage(), 13);
    EXPECT_THAT(s.stages, Not(Contains(9)));
}

TEST(MailSession, AMessageOf1024BytesGoesInTwoChunks) {
    const std::string message(1024, 'm');
    Session s(Job(false, false), {Smtp()}, message);
    s.server.Run(300);
    EXPECT_EQ(s.server.message(0), message);
    const auto first = std::find(s.statuses.begin(), s.statuses.end(), u"SMTP送信中 512");
    ASSERT_NE(first, s.statuses.end());
    EXPECT_EQ(std::vector<std::u16string>(first, first + 4),
              (std::vector<std::u16string>{u"SMTP送信中 512", u"SMTP送信中 1024",
                                           u"SMTP送信中 1024", u"SMTP送信中・・・"}));
}

TEST(MailSession, AMissingMessageFileSendsTheTerminatorAtOnce) {
    Session s(Job(false, false), {Smtp()});
    std::filesystem::remove(devicepaths::ToHost(u"\\windows\\message.dat"));
    s.server.Run(300);
    EXPECT_TRUE(s.Logged(u"メールデータ読み取りエラー\r\n"));
    EXPECT_EQ(s.server.message(0), "");
    EXPECT_EQ(s.dialog.stage(), 13);
}

// CR, LF or NUL in an address or login would end a command early and smuggle in another.
TEST(MailSession, ALineBreakInAnAddressOrLoginIsRefusedWithNothingSent) {
    const std::vector<void (*)(MailJob&)> changes = {
        [](MailJob& j) { j.rcptToLine = "RCPT TO:<a@b>\r\nRCPT TO:<c@d>\r\n"; },
        [](MailJob& j) { j.mailFromLine = "MAIL FROM:<a@b\n>\r\n"; },
        [](MailJob& j) { j.rcptCcLine = std::string("RCPT TO:<a\0b>\r\n", 16); },
        [](MailJob& j) { j.popUser = "taro\r\nDELE 1"; },
        [](MailJob& j) { j.popPassword = "x\ny"; },
    };
    for (auto change : changes) {
        MailJob job = Job(true, true);
        change(job);
        Session s(job, {Pop(), Smtp()});
        s.server.Run(300);
        EXPECT_TRUE(s.dialog.ended());
        EXPECT_TRUE(s.host.peers().empty());
        EXPECT_EQ(s.dialog.stage(), 1);
    }
}

TEST(MailSession, AFailedConnectWaitsForTheCloseButton) {
    ServerScript refusing = Smtp();
    refusing.refuse = true;
    Session s(Job(false, true), {refusing});
    s.server.Run(kTimeout);
    EXPECT_FALSE(s.dialog.ended());
    EXPECT_TRUE(s.Logged(u"接続に失敗しました\r\n"));
    EXPECT_FALSE(s.host.peers()[0]->open());
    bool closed = false;
    s.dialog.SetCloseWindow([&] { closed = true; });
    s.dialog.Close();
    EXPECT_TRUE(closed);
    EXPECT_EQ(s.dialog.stage(), 5);
    EXPECT_EQ(s.dialog.log().back(), u"接続終了\r\n");
}

TEST(MailSession, AConnectThatNeverEndsFailsAtItsLimit) {
    Session s(Job(false, true), {Smtp()});
    s.host.AdvanceClock(100);  // connects; the test's server never answers the connect
    ASSERT_EQ(s.host.peers().size(), 1u);
    s.host.AdvanceClock(MailStatusDialog::kConnectLimitMs);
    EXPECT_TRUE(s.Logged(u"接続に失敗しました\r\n"));
    EXPECT_FALSE(s.host.peers()[0]->open());
}

TEST(MailSession, NoSocketIsLoggedAndWaits) {
    TestPlaces places;
    ScriptedHost host;
    host.FailSocketCreation(true);
    MailStatusDialog dialog(host, Job(false, true));
    dialog.Open();
    host.AdvanceClock(100);
    EXPECT_EQ(dialog.log(), std::vector<std::u16string>{u"ソケットの作成に失敗しました\r\n"});
    EXPECT_FALSE(dialog.ended());
    EXPECT_EQ(dialog.stage(), 5);
}

TEST(MailSession, ASendThatFailsIsLoggedAndTheTimerEndsIt) {
    Session s(Job(false, true), {Smtp()});
    s.host.AdvanceClock(100);
    ASSERT_EQ(s.host.peers().size(), 1u);
    s.host.peers()[0]->FailSends();
    s.server.Run(kTimeout);
    EXPECT_TRUE(s.Logged(u"データ送信エラー\r\n"));
    EXPECT_TRUE(s.dialog.ended());
}

// Beyond the handheld: EHLO's offers. Each case gives the server's replies and what the program
// must have sent, in order.
struct OfferCase {
    const char* name;
    void (*script)(ServerScript&);
    bool refusePlain;
    int stage;
    std::vector<std::string> verbs;
};

class MailSessionOffers : public ::testing::TestWithParam<OfferCase> {};

TEST_P(MailSessionOffers, AreTakenUpInsideTlsOnly) {
    const OfferCase& c = GetParam();
    ServerScript script = Smtp();
    c.script(script);
    MailJob job = Job(false, false);
    job.authUser = "taro";
    job.authPassword = "secret";
    job.refusePlain = c.refusePlain;
    Session s(job, {script});
    s.server.Run(kTimeout);
    EXPECT_TRUE(s.dialog.ended());
    EXPECT_EQ(s.dialog.stage(), c.stage);
    EXPECT_EQ(s.server.verbs(0), c.verbs);
    for (const auto& entry : s.dialog.log()) {
        EXPECT_EQ(entry.find(u"AHRhcm8Ac2VjcmV0"), entry.npos) << "the login is never logged";
        EXPECT_EQ(entry.find(u"c2VjcmV0"), entry.npos) << "the password is never logged";
    }
}

const std::string kTlsAndAuth = "250-mail\r\n250-STARTTLS\r\n250 AUTH PLAIN LOGIN\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MailSessionOffers,
    ::testing::Values(
        OfferCase{"StartTlsThenAuthPlain",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth, "250-mail\r\n250 AUTH PLAIN LOGIN\r\n"};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      s.replies["AUTH"] = {"235 2.7.0 Authentication successful\r\n"};
                  },
                  false,
                  13,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"StartTlsThenAuthLogin",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth, "250-mail\r\n250 AUTH=LOGIN\r\n"};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      s.replies["AUTH"] = {"334 VXNlcm5hbWU6\r\n"};
                      s.replies["DGFYBW=="] = {"334 UGFzc3dvcmQ6\r\n"};
                      s.replies["C2VJCMV0"] = {"235 ok\r\n"};
                  },
                  false,
                  13,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH", "DGFYBW==", "C2VJCMV0", "MAIL", "RCPT",
                   "DATA", ".", "QUIT"}},
        OfferCase{"AuthOfferedInTheClearIsNotTaken",
                  [](ServerScript& s) { s.replies["EHLO"] = {"250-mail\r\n250 AUTH PLAIN\r\n"}; },
                  false,
                  13,
                  {"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"AFailedLoginStopsTheSequence",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth, "250-mail\r\n250 AUTH PLAIN\r\n"};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      s.replies["AUTH"] = {"535 5.7.8 Authentication failed\r\n"};
                  },
                  false,
                  6,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH"}},
        OfferCase{"EhloUnknownFallsBackToHelo",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {"502 5.5.2 Error: command not recognized\r\n"};
                      s.replies["HELO"] = {"250 mail\r\n"};
                  },
                  false,
                  13,
                  {"EHLO", "HELO", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"RefusePlainWithoutStartTls", [](ServerScript&) {}, true, 6, {"EHLO"}},
        OfferCase{"RefusePlainAfterHelo",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {"500 no\r\n"};
                      s.replies["HELO"] = {"250 mail\r\n"};
                  },
                  true,
                  6,
                  {"EHLO", "HELO"}},
        OfferCase{"RefusePlainWhenStartTlsIsRefused",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth};
                      s.replies["STARTTLS"] = {"454 4.7.0 TLS not available\r\n"};
                  },
                  true,
                  6,
                  {"EHLO", "STARTTLS"}},
        OfferCase{"AFailedHandshakeEndsTheSession",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      s.tlsResult = std::make_error_code(std::errc::permission_denied);
                  },
                  false,
                  6,
                  {"EHLO", "STARTTLS"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailSessionOffers, TlsIsAskedForTheServersName) {
    ServerScript script = Smtp();
    script.replies["EHLO"] = {kTlsAndAuth, "250 mail\r\n"};
    script.replies["STARTTLS"] = {"220 go ahead\r\n"};
    Session s(Job(false, false), {script});
    s.server.Run(300);
    EXPECT_EQ(s.host.peers()[0]->tlsServerName(), "smtp.example.jp");
    EXPECT_TRUE(s.host.peers()[0]->secured());
    EXPECT_EQ(s.dialog.stage(), 13);
}

}  // namespace
}  // namespace dorimo
