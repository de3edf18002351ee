/*
 * Drives a MailSession through whole SMTP and POP conversations against scripted servers, with a
 * clock that moves only when a test advances it. A test edits the replies of a basic script,
 * builds a Session from a job and the scripts, runs the server for some milliseconds and then
 * checks the stage reached, the reason for stopping, the commands the server saw and the log.
 * Scripts are matched to connections in order, so with POP before SMTP the first belongs to the
 * POP server. Tables of cases cover early endings, the offers made in reply to EHLO, and TLS for
 * POP; the last test uses SessionLog alone.
 */
#include "mail/MailSession.h"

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
using ::testing::HasSubstr;
using ::testing::Not;
using testing::ScriptedServer;
using testing::ServerScript;

// Replies are keyed by the command they answer: the empty key is the greeting and "." the end of
// the message. A list holds one reply for each time the command comes, so RCPT has two, for To and
// Cc; a job without Cc leaves the second unused.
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

// CAPA's answer lists no STLS here, so a job that allows plain connections logs in without TLS.
ServerScript Pop() {
    ServerScript script;
    script.replies = {{"", {"+OK Dovecot ready.\r\n"}},
                      {"CAPA", {"+OK\r\nTOP\r\nUSER\r\n.\r\n"}},
                      {"USER", {"+OK\r\n"}},
                      {"PASS", {"+OK Logged in.\r\n"}},
                      {"QUIT", {"+OK Logging out.\r\n"}}};
    return script;
}

// A POP server that offers STLS.
ServerScript PopWithStls() {
    // Only the CAPA answer and the new STLS entry differ from the plain server; the login replies
    // are the same and are given after the handshake.
    ServerScript script = Pop();
    script.replies["CAPA"] = {"+OK\r\nUSER\r\nSTLS\r\n.\r\n"};
    script.replies["STLS"] = {"+OK Begin TLS negotiation now.\r\n"};
    return script;
}

// The message path must match the one Session writes to. The SMTP login is left empty and plain
// connections are allowed; tests that need otherwise change the returned job before they build the
// Session.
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
    // The session and the server are both built from the host, so it must be declared before them;
    // members are destroyed in reverse order, so it also outlives them.
    ScriptedHost host;
    MailSession session;
    ScriptedServer server;
    // Repeats of the same stage in a row are folded into one, so this shows the path through the
    // stages and not how often the status changed.
    std::vector<MailStage> stages;
    // One entry for each notification, repeats included.
    std::vector<std::u16string> statuses;
    // Counts the calls of the ended callback, so a test can tell one ending from none or two.
    int endings = 0;

    Session(MailJob job, std::vector<ServerScript> scripts, std::string message = "Hello\r\n")
        : session(host, std::move(job)), server(host, std::move(scripts)) {
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WriteHostFile(devicepaths::ToHost(u"\\windows\\message.dat"), message);
        // Both callbacks are set before Start so that the first stage is recorded as well. The
        // message file is also in place by then.
        session.SetStatusChanged([this] {
            if (stages.empty() || stages.back() != session.stage()) {
                stages.push_back(session.stage());
            }
            statuses.push_back(session.status());
        });
        session.SetEnded([this] { ++endings; });
        session.Start();
    }
    bool Logged(std::u16string_view entry) const {
        // Looks for a whole entry, line end included, anywhere in the log; a part of an entry does
        // not match.
        return std::find(session.log().begin(), session.log().end(), entry) != session.log().end();
    }
    // Peers are numbered in the order the session opened them. at() throws when there is no such
    // connection, so a wrong index fails the test instead of reading past the end.
    ScriptedPeer& peer(std::size_t i) { return *host.peers().at(i); }
};

using Stage = MailStage;
// The server reports commands in upper case: the session sends "quit" in small letters and it is
// listed as QUIT. The two RCPT entries are To and Cc.
const std::vector<std::string> kFullSmtp = {"EHLO", "MAIL", "RCPT", "RCPT", "DATA", ".", "QUIT"};
// The session connects 100 ms after it starts, so that pause is added to the reply limit; a run of
// this length gets past the limit even when the server says nothing at all.
constexpr std::uint64_t kTimeout = MailSession::kReplyTimeoutMs + 100;

TEST(MailSession, DeliversWithEveryStageAndStatusText) {
    Session s(Job(false, true), {Smtp()});
    // The first 100 ms pass before the connect; the replies then follow one another without
    // needing much more of the clock.
    s.server.Run(200);
    EXPECT_TRUE(s.session.ended());
    EXPECT_EQ(s.endings, 1);
    EXPECT_EQ(s.session.stop(), SessionStop::Delivered);
    EXPECT_EQ(SessionResultText(s.session.stage()), u"送信完了");
    EXPECT_EQ(s.server.verbs(0), kFullSmtp);
    // The server hands back the message without the line end and the dot that the session puts
    // after it.
    EXPECT_EQ(s.server.message(0), "Hello\r\n");
    EXPECT_EQ(s.peer(0).port(), 25);
    EXPECT_EQ(s.peer(0).host(), "smtp.example.jp");
    // The message already ends with CR LF and the session still sends CR LF, a dot and CR LF after
    // it, which is why an empty line stands before the dot.
    EXPECT_EQ(s.peer(0).received(),
              "EHLO [127.0.0.1]\r\nMAIL FROM:<me@example.jp>\r\nRCPT TO:<you@example.jp>\r\n"
              "RCPT TO:<cc@example.jp>\r\nDATA\r\nHello\r\n\r\n.\r\nquit\r\n");
    EXPECT_THAT(s.stages, ElementsAre(Stage::SmtpConnecting, Stage::HeloSent, Stage::MailFromSent,
                                      Stage::RcptToSent, Stage::RcptCcSent, Stage::DataSent,
                                      Stage::MessageSent, Stage::QuitSent, Stage::Delivered));
    // Eleven texts for nine stages: the message is 7 bytes long, and its count is shown once after
    // the chunk and once more when all has gone, both while the stage is still DataSent.
    EXPECT_THAT(s.statuses,
                ElementsAreArray(std::vector<std::u16string>{
                    u"SMTP接続中", u"SMTP応答", u"SMTP送信中　　　", u"SMTP送信中・　　",
                    u"SMTP送信中…　　", u"SMTP送信中・・　", u"SMTP送信中 7", u"SMTP送信中 7",
                    u"SMTP送信中・・・", u"SMTP切断中", u"完了"}));
    // The session shuts the connection down as well as closing it.
    EXPECT_TRUE(s.peer(0).shutDown());
    EXPECT_FALSE(s.peer(0).open());
}

TEST(MailSession, PopBeforeSmtpLogsInThenConnectsAnew100msAfterTheQuitIsAnswered) {
    Session s(Job(true, false), {Pop(), Smtp()});
    // Settling handles what is pending without moving the clock, so the session is still waiting
    // to connect to the POP server.
    s.server.Settle();
    EXPECT_EQ(s.session.stage(), Stage::PopConnecting);
    s.host.AdvanceClock(100);
    s.server.Settle();
    ASSERT_EQ(s.host.peers().size(), 1u);
    EXPECT_EQ(s.peer(0).host(), "pop.example.jp");
    EXPECT_EQ(s.peer(0).port(), 110);
    EXPECT_EQ(s.peer(0).received(), "CAPA\r\nUSER taro\r\nPASS secret\r\nQUIT\r\n");
    EXPECT_FALSE(s.peer(0).open());
    // The stage moves on as soon as the POP QUIT is answered, although no SMTP connection exists
    // yet.
    EXPECT_EQ(s.session.stage(), Stage::SmtpConnecting);
    // The space belongs to this text. The one shown after EHLO is sent has none, so the two can be
    // told apart.
    EXPECT_EQ(s.session.status(), u"SMTP 応答");
    // The two steps, 99 ms and then 1 ms, pin the pause to exactly 100 ms: after the first there
    // is still one peer, after the second there are two.
    s.host.AdvanceClock(99);
    s.server.Settle();
    EXPECT_EQ(s.host.peers().size(), 1u);
    s.host.AdvanceClock(1);
    s.server.Settle();
    ASSERT_EQ(s.host.peers().size(), 2u);
    EXPECT_EQ(s.peer(1).port(), 25);
    s.server.Run(100);
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_EQ(s.server.verbs(1),
              (std::vector<std::string>{"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}));
    EXPECT_THAT(s.stages, ElementsAre(Stage::PopConnecting, Stage::PopUserSent, Stage::PopPassSent,
                                      Stage::PopQuitSent, Stage::SmtpConnecting, Stage::HeloSent,
                                      Stage::MailFromSent, Stage::RcptToSent, Stage::DataSent,
                                      Stage::MessageSent, Stage::QuitSent, Stage::Delivered));
    EXPECT_TRUE(s.Logged(u"PASS ******\r\n"));
    // The PASS command is logged with stars, and no other entry may hold the password either.
    for (const auto& entry : s.session.log()) EXPECT_EQ(entry.find(u"secret"), entry.npos);
}

// Sessions that end before delivery: the stage they end at, after the clock has run on, and why.
struct Ending {
    const char* name;
    // Decides which scripts are set up: with POP, index 0 is the POP server and index 1 the SMTP
    // server; without it, index 0 is the SMTP server.
    bool pop;
    bool cc;
    // Changes the scripts before the session starts. A plain function pointer is enough because
    // the lambdas in the table capture nothing.
    void (*script)(std::vector<ServerScript>&);
    // Zero when the session must end within the first 300 ms. Otherwise it must still be running
    // then and must have ended once this much time has passed in all.
    std::uint64_t waitMs;
    Stage stage;
    SessionStop stop;
    // Must be in the log somewhere; its place is not checked.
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
        EXPECT_FALSE(s.session.ended()) << "ended before the time limit";
        // 300 ms have already run, so the whole time comes to waitMs.
        s.server.Run(e.waitMs - 300);
    }
    EXPECT_TRUE(s.session.ended());
    EXPECT_EQ(s.session.stage(), e.stage);
    EXPECT_EQ(s.session.stop(), e.stop);
    EXPECT_TRUE(s.Logged(e.lastLog));
}

// A reply with an unexpected code does not stop the session: it waits at its stage until the reply
// limit, so a refused recipient ends as TimedOut. The code is read from the start of the line, so
// the 250 inside 25000000 does not turn a 552 into an acceptance. A reset connection is logged
// with its errno, 104 on Linux. A connection closed in answer to QUIT is no delivery, even though
// the message had been accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailSessionEnding,
    ::testing::Values(
        Ending{"RejectedRecipientTimesOutAtStage8", false, true,
               [](auto& s) { s[0].replies["RCPT"] = {"550 5.1.1 <you@example.jp>: unknown\r\n"}; },
               kTimeout, Stage::RcptToSent, SessionStop::TimedOut, u"タイムアウト\r\n"},
        Ending{"ASizeRejectionIsNotAcceptedForTheDigits250InIt", false, true,
               [](auto& s) { s[0].replies["."] = {"552 5.3.4 size exceeds 25000000\r\n"}; },
               kTimeout, Stage::MessageSent, SessionStop::TimedOut, u"タイムアウト\r\n"},
        Ending{"ServerThatNeverGreets", false, true, [](auto& s) { s[0].replies.erase(""); },
               kTimeout, Stage::SmtpConnecting, SessionStop::TimedOut, u"タイムアウト\r\n"},
        Ending{"WrongPopPassword", true, false,
               [](auto& s) { s[0].replies["PASS"] = {"-ERR [AUTH] Authentication failed.\r\n"}; },
               kTimeout, Stage::PopPassSent, SessionStop::TimedOut, u"タイムアウト\r\n"},
        Ending{"ResetWhileReading", false, true, [](auto& s) { s[0].failAt = "MAIL"; }, 0,
               Stage::MailFromSent, SessionStop::ReceiveFailed, u"Error 104\r\n"},
        Ending{"QuitAnsweredByClosingWithout221", false, true,
               [](auto& s) { s[0].dropAt = "QUIT"; }, 0, Stage::QuitSent, SessionStop::ServerClosed,
               u"接続終了\r\n"},
        // 221 says goodbye: delivered only when it answers the quit after the message was taken.
        Ending{"A221GreetingIsAFailure", false, true,
               [](auto& s) { s[0].replies[""] = {"221 mail.example.jp closing\r\n"}; }, 0,
               Stage::SmtpConnecting, SessionStop::ServerQuit, u"接続終了\r\n"},
        Ending{"A221ToMailFromIsAFailure", false, true,
               [](auto& s) { s[0].replies["MAIL"] = {"221 bye\r\n"}; }, 0, Stage::MailFromSent,
               SessionStop::ServerQuit, u"接続終了\r\n"},
        Ending{"A221ToTheMessageIsAFailure", false, true,
               [](auto& s) { s[0].replies["."] = {"221 bye\r\n"}; }, 0, Stage::MessageSent,
               SessionStop::ServerQuit, u"接続終了\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// A server that drops the connection instead of answering ends the session where it stands.
TEST(MailSession, ADroppedConnectionAtEveryStepEndsAtThatStage) {
    // Each row names the command whose answer is replaced by a closed connection, and the stage
    // that command leaves the session in. The empty name stands for the greeting.
    const std::pair<std::string, Stage> smtp[] = {
        {"", Stage::SmtpConnecting}, {"EHLO", Stage::HeloSent}, {"MAIL", Stage::MailFromSent},
        {"RCPT", Stage::RcptToSent}, {"DATA", Stage::DataSent}, {".", Stage::MessageSent},
        {"QUIT", Stage::QuitSent}};
    for (const auto& [verb, stage] : smtp) {
        ServerScript script = Smtp();
        script.dropAt = verb;
        Session s(Job(false, true), {script});
        s.server.Run(300);
        EXPECT_TRUE(s.session.ended()) << verb;
        EXPECT_EQ(s.session.stage(), stage) << verb;
    }
    // CAPA has no stage of its own, so a connection lost at CAPA still counts as PopConnecting.
    const std::pair<std::string, Stage> pop[] = {{"", Stage::PopConnecting},
                                                 {"CAPA", Stage::PopConnecting},
                                                 {"USER", Stage::PopUserSent},
                                                 {"PASS", Stage::PopPassSent},
                                                 {"QUIT", Stage::PopQuitSent}};
    for (const auto& [verb, stage] : pop) {
        ServerScript script = Pop();
        script.dropAt = verb;
        // An SMTP server stands ready so that a session which wrongly went on would open a second
        // connection; the count of one below shows that a lost POP connection stops the SMTP phase
        // too.
        Session s(Job(true, false), {script, Smtp()});
        s.server.Run(300);
        EXPECT_TRUE(s.session.ended()) << verb;
        EXPECT_EQ(s.session.stage(), stage) << verb;
        EXPECT_EQ(s.host.peers().size(), 1u) << verb;
    }
}

TEST(MailSession, RepliesSplitAtEveryByteAreGatheredWhole) {
    ServerScript script = Smtp();
    // One byte for each read, so every code and line end arrives in pieces, and a step taken on a
    // partial line would show in the verbs.
    script.readSize = 1;
    // A hyphen after the code means that more lines follow, and only the line with a space ends
    // the reply. Counting each of the three lines as a reply would put the session two steps ahead
    // of the server.
    script.replies["EHLO"] = {"250-mail.example.jp\r\n250-PIPELINING\r\n250 8BITMIME\r\n"};
    ServerScript pop = Pop();
    pop.readSize = 1;
    Session s(Job(true, true), {pop, script});
    s.server.Run(300);
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_EQ(s.server.verbs(0), (std::vector<std::string>{"CAPA", "USER", "PASS", "QUIT"}));
    EXPECT_EQ(s.server.verbs(1), kFullSmtp);
}

TEST(MailSession, EachReplyInOneReadAdvancesOnce) {
    ServerScript script = Smtp();
    script.replies[""] = {"220 ready\r\n250 early\r\n"};  // the greeting and one more reply
    // The server stays silent after EHLO, so the early 250 from the greeting's read has to serve
    // as its answer. Were the rest of that read dropped, the session would wait at HeloSent; were
    // both lines taken as one reply, the same would happen.
    script.replies["EHLO"] = {};
    Session s(Job(false, false), {script});
    s.server.Run(300);
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_EQ(s.server.verbs(0),
              (std::vector<std::string>{"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}));
}

TEST(MailSession, AGreetingWithTheDigits221InItIsAnAcceptedGreeting) {
    ServerScript script = Smtp();
    // Both numbers are only text after the real code, 220. Taking 221 for a goodbye would end the
    // session at the greeting.
    script.replies[""] = {"220 mail 250 221 ready\r\n"};
    Session s(Job(false, true), {script});
    s.server.Run(300);
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_EQ(s.server.verbs(0), kFullSmtp);
}

TEST(MailSession, EchoedCommandsNeverAdvanceTheSequence) {
    MailJob job = Job(false, true);
    // The address holds the codes for accepted, goodbye and go-ahead. The command is written to
    // the log beside the replies, so the session must judge what it received and not what the log
    // shows.
    job.mailFromLine = "MAIL FROM:<250-221@354.example>\r\n";
    ServerScript script = Smtp();
    // With no answer at all, the only 250 in sight is the one in the session's own command.
    script.replies["MAIL"] = {};
    Session s(job, {script});
    s.server.Run(300);
    EXPECT_EQ(s.session.stage(), Stage::MailFromSent);
    EXPECT_EQ(s.server.verbs(0), (std::vector<std::string>{"EHLO", "MAIL"}));
    EXPECT_TRUE(s.Logged(u"MAIL FROM:<250-221@354.example>\r\n"));
    s.server.Run(kTimeout);
    EXPECT_EQ(s.session.stage(), Stage::MailFromSent);
}

TEST(MailSession, WithoutCcTheStepAfterTheRecipientIsData) {
    // One RCPT is answered and DATA follows directly; the session must not stop at the Cc stage or
    // send an empty command for it.
    Session s(Job(false, false), {Smtp()});
    s.server.Run(300);
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_THAT(s.stages, Not(Contains(Stage::RcptCcSent)));
}

TEST(MailSession, AMessageOf1024BytesGoesInTwoChunks) {
    // Exactly two chunks of 512 bytes, the case where the end of the file falls on a chunk
    // boundary.
    const std::string message(1024, 'm');
    Session s(Job(false, false), {Smtp()}, message);
    s.server.Run(300);
    EXPECT_EQ(s.server.message(0), message);
    const auto first = std::find(s.statuses.begin(), s.statuses.end(), u"SMTP送信中 512");
    // ASSERT, because the range of four below may not start at the end of the list.
    ASSERT_NE(first, s.statuses.end());
    // The count goes 512, then 1024; the second 1024 is the closing count and not a third chunk.
    EXPECT_EQ(std::vector<std::u16string>(first, first + 4),
              (std::vector<std::u16string>{u"SMTP送信中 512", u"SMTP送信中 1024",
                                           u"SMTP送信中 1024", u"SMTP送信中・・・"}));
}

// The message goes out as the server takes it: while the server holds its window shut the
// session waits in the host's loop, so the other timers keep running and each chunk taken shows.
TEST(MailSession, ABigMessageGoesOutAsTheServerOpensItsWindow) {
    constexpr std::size_t kMessage = 2 * 1024 * 1024;
    constexpr std::size_t kWindow = 64 * 1024;
    std::string message;
    // Numbered lines make each part of the message different, so a chunk that is lost, doubled or
    // out of order shows when the received message is compared. The last line is cut to reach the
    // exact size.
    for (std::size_t i = 0; message.size() < kMessage; ++i) message += std::to_string(i) + "\r\n";
    message.resize(kMessage);
    ServerScript script = Smtp();
    script.replies["DATA"] = {};  // answered below, once the window is shut
    Session s(Job(false, false), {script}, message);
    // A second client of the host's timers, standing for whatever else runs in the same loop.
    struct Ticks : TimerClient {
        int fired = 0;
        void OnTimer(int) override { ++fired; }
    } ticks;
    s.host.SetTimer(ticks, 1, 10);

    s.server.Run(300);
    ASSERT_EQ(s.session.stage(), Stage::DataSent);
    ScriptedPeer& peer = s.peer(0);
    // The window is shut before the 354 arrives, so not a byte of the message can go out until the
    // loop below opens it.
    peer.HoldWindow(0);
    peer.Send("354 go ahead\r\n");
    std::size_t opened = 0;
    std::vector<std::size_t> shownTotals;
    // The limit of twice the message size, 64 rounds of 64 KiB, ends the loop when the session
    // does not finish; the checks after it then fail instead of the test hanging.
    while (!s.session.ended() && opened < 2 * kMessage) {
        const int before = ticks.fired;
        // Twice the 10 ms period of the ticks, so at least one must fire unless the session blocks
        // the loop.
        s.server.Run(20);  // the window shut: only the clock moves
        EXPECT_GT(ticks.fired, before) << "the host's timers run while the message waits";
        EXPECT_TRUE(peer.waitingToSend() || s.session.stage() != Stage::DataSent);
        // The text with the plain space is the one with the count; the other sending texts have
        // dots or wide spaces there. The prefix is 8 UTF-16 units long, so the number starts at
        // index 8.
        if (s.session.status().starts_with(u"SMTP送信中 ")) {
            const std::u16string& status = s.session.status();
            shownTotals.push_back(std::stoul(std::string(status.begin() + 8, status.end())));
        }
        peer.OpenWindow(kWindow);
        opened += kWindow;
    }
    EXPECT_TRUE(s.session.ended());
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
    EXPECT_EQ(s.server.message(0), message);
    // 2 MiB is 32 windows of 64 KiB. One less is asked for, since the status may already have
    // moved on when the last one is looked at.
    ASSERT_GE(shownTotals.size(), kMessage / kWindow - 1);
    EXPECT_TRUE(std::is_sorted(shownTotals.begin(), shownTotals.end()));
    // The first count seen is one full window, 65536 bytes: what was shown is what the server
    // took, not what was waiting.
    EXPECT_EQ(shownTotals.front(), kWindow);
    EXPECT_LT(shownTotals.front(), shownTotals.back());
}

TEST(MailSession, AServerThatStopsTakingTheMessageEndsItAtTheStallLimit) {
    ServerScript script = Smtp();
    script.replies["DATA"] = {};
    Session s(Job(false, false), {script}, std::string(100000, 'x'));
    s.server.Run(300);
    ASSERT_EQ(s.session.stage(), Stage::DataSent);
    // Shut before the go-ahead, so the message makes no progress at all and the stall limit runs
    // from the start.
    s.peer(0).HoldWindow(0);
    s.peer(0).Send("354 go ahead\r\n");
    // The two runs stand on either side of the limit: 100 ms short of it the session must still be
    // waiting, and 100 ms past it it must have ended.
    s.server.Run(MailSession::kStallLimitMs - 100);
    EXPECT_FALSE(s.session.ended());
    s.server.Run(200);
    EXPECT_TRUE(s.session.ended());
    EXPECT_EQ(s.session.stop(), SessionStop::SendStalled);
    EXPECT_EQ(SessionResultText(s.session.stage()), u"SMTP Data Err");
    // A dot sent now would tell the server that the part it holds is the whole message, and it
    // would deliver a cut-off mail.
    EXPECT_EQ(s.server.verbs(0).back(), "DATA") << "no terminator after a part of the message";
}

TEST(MailSession, AMissingMessageFileSendsTheTerminatorAtOnce) {
    Session s(Job(false, false), {Smtp()});
    // The constructor has written the file and started the session, but the clock has not moved.
    // Removing the file now works because the session opens it only when it comes to send the
    // message.
    std::filesystem::remove(devicepaths::ToHost(u"\\windows\\message.dat"));
    s.server.Run(300);
    EXPECT_TRUE(s.Logged(u"メールデータ読み取りエラー\r\n"));
    // The server gets an empty message and accepts it, so the session runs to Delivered and the
    // log entry is what tells of the read error.
    EXPECT_EQ(s.server.message(0), "");
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
}

// CR, LF or NUL in an address or login would end a command early and smuggle in another; a
// path that is no mailbox could add parameters or carry control characters.
TEST(MailSession, WhatNoCommandMayCarryIsRefusedWithNothingSent) {
    // Each change spoils one field of a good job. The row with the NUL gives the length of the
    // string, since a constructor without it would stop at the NUL. Line breaks and NUL stop as
    // LineBreak; an address that is no mailbox stops as BadAddress.
    const std::pair<void (*)(MailJob&), SessionStop> changes[] = {
        {[](MailJob& j) { j.rcptToLine = "RCPT TO:<a@b>\r\nRCPT TO:<c@d>\r\n"; },
         SessionStop::LineBreak},
        {[](MailJob& j) { j.mailFromLine = "MAIL FROM:<a@b\n>\r\n"; }, SessionStop::LineBreak},
        {[](MailJob& j) { j.rcptCcLine = std::string("RCPT TO:<a\0b>\r\n", 16); },
         SessionStop::LineBreak},
        {[](MailJob& j) { j.popUser = "taro\r\nDELE 1"; }, SessionStop::LineBreak},
        {[](MailJob& j) { j.popPassword = "x\ny"; }, SessionStop::LineBreak},
        {[](MailJob& j) { j.rcptToLine = "RCPT TO:<a@b> SIZE=1 <x>\r\n"; },
         SessionStop::BadAddress},
        {[](MailJob& j) {
             // The literal is split so that the b is a letter of the address and not a digit of
             // the hex escape.
             j.mailFromLine =
                 "MAIL FROM:<a\x1b"
                 "b@c>\r\n";
         },
         SessionStop::BadAddress},
        {[](MailJob& j) { j.rcptCcLine = "RCPT TO:<a\x7f@c>\r\n"; }, SessionStop::BadAddress},
        {[](MailJob& j) { j.rcptToLine = "RCPT TO:<a@c\x01>\r\n"; }, SessionStop::BadAddress},
        {[](MailJob& j) { j.rcptToLine = "RCPT TO:<" + std::string(100000, 'a') + "@c>\r\n"; },
         SessionStop::BadAddress},
    };
    for (const auto& [change, stop] : changes) {
        // POP and Cc are both on, so that every field a change touches is in use.
        MailJob job = Job(true, true);
        change(job);
        Session s(job, {Pop(), Smtp()});
        s.server.Run(300);
        EXPECT_TRUE(s.session.ended());
        EXPECT_EQ(s.session.stop(), stop);
        // The job is checked before any connection is made, so even a bad SMTP recipient stops the
        // session ahead of the POP login.
        EXPECT_TRUE(s.host.peers().empty());
        EXPECT_EQ(s.session.stage(), Stage::PopConnecting);
    }
}

// The window waits for its user; whoever runs the session alone learns at once.
TEST(MailSession, AFailedConnectStopsTheSessionWithoutEndingIt) {
    ServerScript refusing = Smtp();
    refusing.refuse = true;
    Session s(Job(false, true), {refusing});
    s.server.Run(200);
    EXPECT_EQ(s.session.stop(), SessionStop::ConnectFailed);
    // The detail is the system's own text for the error, so it is compared with the same text and
    // not with a fixed string.
    EXPECT_EQ(s.session.stopDetail(),
              std::make_error_code(std::errc::connection_refused).message());
    // Well past the reply limit the session has stopped but not ended: the ended callback has not
    // come, and only Close brings it.
    s.server.Run(kTimeout);
    EXPECT_FALSE(s.session.ended());
    EXPECT_EQ(s.endings, 0);
    EXPECT_TRUE(s.Logged(u"接続に失敗しました\r\n"));
    EXPECT_FALSE(s.peer(0).open());
    s.session.Close();
    EXPECT_TRUE(s.session.ended());
    // Close ends the session without changing the stage, so the result text still tells where it
    // failed.
    EXPECT_EQ(s.session.stage(), Stage::SmtpConnecting);
    EXPECT_EQ(s.session.log().back(), u"接続終了\r\n");
}

TEST(MailSession, AConnectThatNeverEndsFailsAtItsLimit) {
    Session s(Job(false, true), {Smtp()});
    s.host.AdvanceClock(100);  // connects; the test's server never answers the connect
    ASSERT_EQ(s.host.peers().size(), 1u);
    // The connect has a time limit of its own, and running into it is reported in the same way as
    // a refused connect.
    s.host.AdvanceClock(MailSession::kConnectLimitMs);
    EXPECT_TRUE(s.Logged(u"接続に失敗しました\r\n"));
    EXPECT_EQ(s.session.stop(), SessionStop::ConnectFailed);
    EXPECT_FALSE(s.peer(0).open());
}

TEST(MailSession, NoSocketIsLoggedAndStops) {
    TestPlaces places;
    ScriptedHost host;
    // Has to be set before Start. Session starts in its constructor, which is why this test builds
    // its parts itself.
    host.FailSocketCreation(true);
    MailSession session(host, Job(false, true));
    session.Start();
    host.AdvanceClock(100);
    // The whole log: no connect was tried, so nothing else may stand in it.
    EXPECT_THAT(session.log(), ElementsAre(u"ソケットの作成に失敗しました\r\n"));
    EXPECT_FALSE(session.ended());
    EXPECT_EQ(session.stop(), SessionStop::NoSocket);
    EXPECT_EQ(session.stage(), Stage::SmtpConnecting);
}

TEST(MailSession, ASendThatFailsIsLoggedAndTheTimerEndsIt) {
    Session s(Job(false, true), {Smtp()});
    // Moves the clock without running the server, so the connection exists but no greeting has
    // been handled and sends can be made to fail before EHLO.
    s.host.AdvanceClock(100);
    ASSERT_EQ(s.host.peers().size(), 1u);
    s.peer(0).FailSends();
    s.server.Run(kTimeout);
    EXPECT_TRUE(s.Logged(u"データ送信エラー\r\n"));
    // The failed send does not end the session itself; the reply limit does, since no answer can
    // come to a command that did not go out.
    EXPECT_TRUE(s.session.ended());
}

// EHLO and HELO name this end by its address in brackets (RFC 5321 4.1.3).
TEST(MailSession, EhloAndHeloCarryThisEndsAddressLiteral) {
    // An IPv6 address takes the IPv6: tag, but an IPv4 address mapped into IPv6 is written as the
    // plain IPv4 address.
    const std::pair<std::string, std::string> cases[] = {
        {"192.0.2.7", "[192.0.2.7]"},
        {"2001:db8::7", "[IPv6:2001:db8::7]"},
        {"::ffff:192.0.2.7", "[192.0.2.7]"},
    };
    for (const auto& [address, literal] : cases) {
        ServerScript script = Smtp();
        // Refusing EHLO makes the session try HELO, so one run shows both commands.
        script.replies["EHLO"] = {"502 5.5.2 Error: command not recognized\r\n"};
        script.replies["HELO"] = {"250 mail\r\n"};
        Session s(Job(false, false), {script});
        s.host.AdvanceClock(100);
        ASSERT_EQ(s.host.peers().size(), 1u);
        // Set after the connection is made and before the server greets, because EHLO is built
        // once the greeting has come.
        s.peer(0).SetLocalAddress(address);
        s.server.Run(300);
        EXPECT_THAT(s.peer(0).received(),
                    HasSubstr("EHLO " + literal + "\r\nHELO " + literal + "\r\nMAIL FROM:"));
        EXPECT_EQ(s.session.stage(), Stage::Delivered);
    }
}

// The server's replies are outside input: the log keeps the latest few kilobytes of them.
TEST(MailSession, AFloodOfRepliesKeepsTheLogSmall) {
    ServerScript script = Smtp();
    std::string flood;
    while (flood.size() < 1000000) flood += "500 5.5.1 no such thing, and more text here\r\n";
    script.replies["EHLO"] = {"250 mail\r\n"};
    // The flood answers MAIL with codes that are not accepted, so the session stays at that stage
    // and goes on reading and logging.
    script.replies["MAIL"] = {flood};
    Session s(Job(false, false), {script});
    s.server.Run(300);
    std::size_t logged = 0;
    for (const auto& entry : s.session.log()) logged += entry.size();
    // Twice the limit for replies leaves room for the progress messages and the commands, which
    // are in the log as well.
    EXPECT_LT(logged, 2 * SessionLog::kKeptReplyUnits);
    EXPECT_TRUE(s.Logged(std::u16string(SessionLog::kCut) + u"\r\n"));
    EXPECT_TRUE(s.Logged(u"接続しました\r\n")) << "the progress stays";
    EXPECT_EQ(s.session.stage(), Stage::MailFromSent);
}

TEST(MailSession, ClosingReadsOnlyABoundedPartOfWhatTheServerStillSends) {
    ServerScript script = Smtp();
    // Without an answer to MAIL the session sits waiting, so what is sent next is still unread
    // when Close is called.
    script.replies.erase("MAIL");
    Session s(Job(false, false), {script});
    s.server.Run(300);
    ASSERT_EQ(s.session.stage(), Stage::MailFromSent);
    ScriptedPeer& peer = s.peer(0);
    peer.Send(std::string(1000000, 'x'));
    const std::size_t before = peer.unread();
    s.session.Close();
    EXPECT_FALSE(peer.open());
    // The difference is what Close read, with 50 bytes allowed beyond the limit. Without a limit,
    // a server that went on sending could hold up the closing for as long as it liked.
    EXPECT_LE(before - peer.unread(), MailSession::kDrainBytes + 50);
}

// Beyond the handheld: EHLO's offers. Each case gives the server's replies and what the program
// must have sent, in order.
struct OfferCase {
    const char* name;
    // Changes the basic SMTP script, which offers nothing after EHLO.
    void (*script)(ServerScript&);
    bool refusePlain;
    Stage stage;
    SessionStop stop;
    // All the commands the server saw, so anything sent beyond the list fails the case too.
    std::vector<std::string> verbs;
};

class MailSessionOffers : public ::testing::TestWithParam<OfferCase> {};

TEST_P(MailSessionOffers, AreTakenUpInsideTlsOnly) {
    const OfferCase& c = GetParam();
    ServerScript script = Smtp();
    c.script(script);
    MailJob job = Job(false, false);
    // Every case has a login to use, so whether AUTH is sent depends only on what the server
    // offers and on TLS.
    job.authUser = "taro";
    job.authPassword = "secret";
    job.refusePlain = c.refusePlain;
    Session s(job, {script});
    // Long enough for the case that ends at the reply limit; the others have ended long before.
    s.server.Run(kTimeout);
    EXPECT_TRUE(s.session.ended());
    EXPECT_EQ(s.session.stage(), c.stage);
    EXPECT_EQ(s.session.stop(), c.stop);
    EXPECT_EQ(s.server.verbs(0), c.verbs);
    for (const auto& entry : s.session.log()) {
        EXPECT_EQ(entry.find(u"AHRhcm8Ac2VjcmV0"), entry.npos) << "the login is never logged";
        EXPECT_EQ(entry.find(u"c2VjcmV0"), entry.npos) << "the password is never logged";
    }
}

// Offers AUTH before TLS has started. A session that took it up at once would send the login in
// the clear, which the verbs would show as AUTH ahead of STARTTLS.
const std::string kTlsAndAuth = "250-mail\r\n250-STARTTLS\r\n250 AUTH PLAIN LOGIN\r\n";

// Where EHLO has two replies, the first comes in the clear and the second inside TLS: the session
// must ask again after the handshake, because what was offered before it no longer counts. The
// case with AUTH and no STARTTLS delivers without logging in.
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
                  Stage::Delivered,
                  SessionStop::Delivered,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"StartTlsThenAuthLogin",
                  [](ServerScript& s) {
                      // The offer is written with an equals sign here, a form some servers use,
                      // and it must be understood like the one with a space.
                      s.replies["EHLO"] = {kTlsAndAuth, "250-mail\r\n250 AUTH=LOGIN\r\n"};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      s.replies["AUTH"] = {"334 VXNlcm5hbWU6\r\n"};
                      // In the LOGIN exchange the client answers each 334 with a bare line and no
                      // command word, so the script's key is that whole line in upper case.
                      s.replies["DGFYBW=="] = {"334 UGFzc3dvcmQ6\r\n"};
                      s.replies["C2VJCMV0"] = {"235 ok\r\n"};
                  },
                  false,
                  Stage::Delivered,
                  SessionStop::Delivered,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH", "DGFYBW==", "C2VJCMV0", "MAIL", "RCPT",
                   "DATA", ".", "QUIT"}},
        OfferCase{"AuthOfferedInTheClearIsNotTaken",
                  [](ServerScript& s) { s.replies["EHLO"] = {"250-mail\r\n250 AUTH PLAIN\r\n"}; },
                  false,
                  Stage::Delivered,
                  SessionStop::Delivered,
                  {"EHLO", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"AFailedLoginStopsTheSequence",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth, "250-mail\r\n250 AUTH PLAIN\r\n"};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      // After a refused login no MAIL may follow. The session waits at HeloSent
                      // until the reply limit, as with other refusals.
                      s.replies["AUTH"] = {"535 5.7.8 Authentication failed\r\n"};
                  },
                  false,
                  Stage::HeloSent,
                  SessionStop::TimedOut,
                  {"EHLO", "STARTTLS", "EHLO", "AUTH"}},
        OfferCase{"EhloUnknownFallsBackToHelo",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {"502 5.5.2 Error: command not recognized\r\n"};
                      s.replies["HELO"] = {"250 mail\r\n"};
                  },
                  false,
                  Stage::Delivered,
                  SessionStop::Delivered,
                  {"EHLO", "HELO", "MAIL", "RCPT", "DATA", ".", "QUIT"}},
        OfferCase{"RefusePlainWithoutStartTls",
                  [](ServerScript&) {},
                  true,
                  Stage::HeloSent,
                  SessionStop::PlainRefused,
                  {"EHLO"}},
        OfferCase{"RefusePlainAfterHelo",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {"500 no\r\n"};
                      // HELO's answer carries no offers, so there is no way left to TLS and the
                      // session stops instead of sending the mail in the clear.
                      s.replies["HELO"] = {"250 mail\r\n"};
                  },
                  true,
                  Stage::HeloSent,
                  SessionStop::PlainRefused,
                  {"EHLO", "HELO"}},
        OfferCase{"RefusePlainWhenStartTlsIsRefused",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth};
                      // STARTTLS was offered and then refused, so the reason is TlsRefused and not
                      // PlainRefused, which stands for a server without the offer.
                      s.replies["STARTTLS"] = {"454 4.7.0 TLS not available\r\n"};
                  },
                  true,
                  Stage::HeloSent,
                  SessionStop::TlsRefused,
                  {"EHLO", "STARTTLS"}},
        OfferCase{"AFailedHandshakeEndsTheSession",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      // Plain connections are allowed in this case, yet a handshake that fails
                      // ends the session: it does not go on in the clear.
                      s.tlsResult = std::make_error_code(std::errc::protocol_error);
                  },
                  false,
                  Stage::HeloSent,
                  SessionStop::TlsFailed,
                  {"EHLO", "STARTTLS"}},
        OfferCase{"AnUntrustedCertificateEndsTheSession",
                  [](ServerScript& s) {
                      s.replies["EHLO"] = {kTlsAndAuth};
                      s.replies["STARTTLS"] = {"220 go ahead\r\n"};
                      // permission_denied is the error that stands for a certificate that was not
                      // accepted; the session tells it apart from other handshake errors.
                      s.tlsResult = std::make_error_code(std::errc::permission_denied);
                  },
                  false,
                  Stage::HeloSent,
                  SessionStop::CertificateRejected,
                  {"EHLO", "STARTTLS"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailSessionOffers, TlsIsAskedForTheServersName) {
    ServerScript script = Smtp();
    script.replies["EHLO"] = {kTlsAndAuth, "250 mail\r\n"};
    script.replies["STARTTLS"] = {"220 go ahead\r\n"};
    Session s(Job(false, false), {script});
    // The job has no login, so the session goes from the second EHLO straight to MAIL.
    s.server.Run(300);
    EXPECT_EQ(s.peer(0).tlsServerName(), "smtp.example.jp");
    EXPECT_TRUE(s.peer(0).secured());
    EXPECT_EQ(s.session.stage(), Stage::Delivered);
}

// POP before SMTP with TLS: STLS when CAPA offers it, POP3S on port 995, and with TLS required
// neither USER nor PASS in the clear.
struct PopTlsCase {
    const char* name;
    // A function and not a finished script, so each case builds its own, either one of the shared
    // ones or a changed copy.
    ServerScript (*script)();
    std::u16string_view popServer;
    bool refusePlain;
    Stage stage;
    SessionStop stop;
    // Compared with the whole of what was sent before the handshake, so a USER or PASS in the
    // clear fails the case.
    std::string beforeTls;  // what went out in the clear
    std::string insideTls;  // what went inside TLS (nothing: no TLS)
};

class MailSessionPopTls : public ::testing::TestWithParam<PopTlsCase> {};

TEST_P(MailSessionPopTls, LogsInInsideTlsOrNotAtAll) {
    const PopTlsCase& c = GetParam();
    MailJob job = Job(true, false);
    job.popServer = c.popServer;
    job.refusePlain = c.refusePlain;
    ServerScript smtp = Smtp();
    // A POP phase that succeeds therefore shows as SmtpConnecting with ConnectFailed, while one
    // that stops early stays at PopConnecting.
    smtp.refuse = true;  // the POP phase is what counts here
    Session s(job, {c.script(), smtp});
    s.server.Run(kTimeout);
    EXPECT_EQ(s.session.stage(), c.stage);
    EXPECT_EQ(s.session.stop(), c.stop);
    ScriptedPeer& pop = s.peer(0);
    // Splits the received bytes where TLS began. With "CAPA" and "STLS" in the clear that is after
    // 12 bytes; when no TLS is expected, all of it counts as clear, so a handshake that did take
    // place would make the first comparison fail.
    const std::size_t clear = c.insideTls.empty() ? pop.received().size() : pop.sentBeforeTls();
    EXPECT_EQ(pop.received().substr(0, clear), c.beforeTls);
    EXPECT_EQ(pop.received().substr(clear), c.insideTls);
    if (!c.insideTls.empty()) {
        EXPECT_EQ(pop.tlsServerName(), "pop.example.jp");
    }
}

// The pairs differ in one thing at a time: the same CAPA refusal stops the session when TLS is
// required and lets it log in when it is not. An STLS offer is taken up in both settings.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailSessionPopTls,
    ::testing::Values(
        PopTlsCase{"StlsWhenOffered", PopWithStls, u"pop.example.jp", false, Stage::SmtpConnecting,
                   SessionStop::ConnectFailed, "CAPA\r\nSTLS\r\n",
                   "USER taro\r\nPASS secret\r\nQUIT\r\n"},
        PopTlsCase{"StlsWhenRequired", PopWithStls, u"pop.example.jp", true, Stage::SmtpConnecting,
                   SessionStop::ConnectFailed, "CAPA\r\nSTLS\r\n",
                   "USER taro\r\nPASS secret\r\nQUIT\r\n"},
        PopTlsCase{"NoStlsWhenRequiredStopsBeforeUser", Pop, u"pop.example.jp", true,
                   Stage::PopConnecting, SessionStop::PlainRefused, "CAPA\r\n", ""},
        PopTlsCase{"CapaRefusedWhenRequiredStopsBeforeUser",
                   [] {
                       ServerScript script = Pop();
                       script.replies["CAPA"] = {"-ERR unknown command\r\n"};
                       return script;
                   },
                   u"pop.example.jp", true, Stage::PopConnecting, SessionStop::PlainRefused,
                   "CAPA\r\n", ""},
        PopTlsCase{"CapaRefusedLogsInInTheClearWhenAllowed",
                   [] {
                       ServerScript script = Pop();
                       script.replies["CAPA"] = {"-ERR unknown command\r\n"};
                       return script;
                   },
                   u"pop.example.jp", false, Stage::SmtpConnecting, SessionStop::ConnectFailed,
                   "CAPA\r\nUSER taro\r\nPASS secret\r\nQUIT\r\n", ""},
        PopTlsCase{"StlsRefusedWhenRequired",
                   [] {
                       ServerScript script = PopWithStls();
                       // The offer was made but not kept. With TLS required the session stops
                       // here, before the user name is sent.
                       script.replies["STLS"] = {"-ERR TLS not available\r\n"};
                       return script;
                   },
                   u"pop.example.jp", true, Stage::PopConnecting, SessionStop::TlsRefused,
                   "CAPA\r\nSTLS\r\n", ""},
        PopTlsCase{"Pop3sOnPort995",
                   [] {
                       ServerScript script = Pop();
                       // On port 995 the handshake comes first and the greeting only after it. No
                       // CAPA follows, since there is no STLS left to ask about, so USER is the
                       // first command.
                       script.greetAfterTls = true;
                       return script;
                   },
                   u"pop.example.jp:995", true, Stage::SmtpConnecting, SessionStop::ConnectFailed,
                   "", "USER taro\r\nPASS secret\r\nQUIT\r\n"},
        PopTlsCase{"AnUntrustedCertificateStopsBeforeUser",
                   [] {
                       ServerScript script = PopWithStls();
                       // TLS is not required in this case, but a certificate that is not accepted
                       // still stops the session before USER.
                       script.tlsResult = std::make_error_code(std::errc::permission_denied);
                       return script;
                   },
                   u"pop.example.jp", false, Stage::PopConnecting, SessionStop::CertificateRejected,
                   "CAPA\r\nSTLS\r\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionLog, KeepsTheLatestRepliesAndEveryProgressMessage) {
    SessionLog log;
    log.Progress(u"接続しました");
    // Each reply is 46 units long, 46000 in all, so old ones have to be dropped.
    for (int i = 0; i < 1000; ++i) log.Reply(u"250-" + std::u16string(40, u'a') + u"\r\n");
    log.Echo(u"QUIT\r\n");
    // 5006 units, longer than a single reply may be, so this one is cut by itself.
    log.Reply(u"221 " + std::u16string(5000, u'b') + u"\r\n");
    const auto& entries = log.entries();
    EXPECT_EQ(entries.front(), u"接続しました\r\n");
    // The mark stands where the dropped replies were, after the progress message that came before
    // them.
    EXPECT_EQ(entries[1], std::u16string(SessionLog::kCut) + u"\r\n");
    std::size_t replies = 0;
    for (std::size_t i = 2; i < entries.size(); ++i) replies += entries[i].size();
    // The sum starts behind the mark and also takes in the QUIT entry, which is no reply; the
    // extra 100 units allow for that.
    EXPECT_LE(replies, SessionLog::kKeptReplyUnits + 100);
    EXPECT_EQ(entries[entries.size() - 2], u"QUIT\r\n");
    // The start of the reply is kept, then the mark and a line end, so the code at its front can
    // still be read.
    EXPECT_EQ(entries.back().size(), SessionLog::kLongestReply + SessionLog::kCut.size() + 2);
    EXPECT_TRUE(entries.back().starts_with(u"221 bbb"));
}

}  // namespace
}  // namespace dorimo
