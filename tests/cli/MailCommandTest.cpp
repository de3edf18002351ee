/*
 * Runs the mail command of the command-line program against SMTP and POP servers on loopback ports
 * and checks its exit status, printed statuses, the message that arrives and the files left
 * behind. The fixture holds one settings record in memory; a test changes it, and Run saves it
 * before starting the command, so settings and environment have to be in place before Run. A
 * server is started first because its port goes into the settings. Tests that cannot get their
 * server or certificate are skipped instead of failing. The message file in the runtime folder is
 * shared by the checks at the end of many tests.
 */
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "LoopbackPeers.h"
#include "RunCli.h"
#include "mail/MessageFile.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunCli;

class MailCommand : public ::testing::Test {
  protected:
    // Declared before the paths because members are initialised in this order and both paths are
    // built from it.
    TestPlaces places;
    fs::path picture = places.top() / "photo.gif";
    fs::path maildir = places.top() / "Maildir";
    // Changes here stay in memory until SaveSettings writes them; the command reads nothing from
    // this object.
    SettingsRecord record;

    void SetUp() override {
        // Moves the command's message file into this test's own runtime folder, where the tests
        // look for leftovers.
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        // The length is spelled out because the bytes contain zeros: a string built from the
        // literal alone would stop after seven bytes.
        WriteHostFile(picture, std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13));
        ResetToDefaults(record);
        record.mailFrom.Assign(u"me@example.jp");
        record.mailTo.Assign(u"stored@example.jp");
        // The first test expects this to arrive as "%y 写真": the underscore is dropped and %y stays
        // as plain text.
        record.mailSubject.Assign(u"%_y 写真");
        // The second line starts with a dot, which SMTP requires the sender to double and the
        // receiver to strip. It must arrive with exactly one dot.
        record.mailBody.Assign(u"一行目\r\n.二行目");
    }
    // SaveSettings returns something false on success. A failed save is recorded but does not stop
    // the run, so a failing test may show both errors.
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
    // Matched as one unbroken piece, so no other status may slip in between these four. The three
    // full-width spaces are part of the status. What comes between this piece and the ending below
    // is not checked.
    EXPECT_THAT(run.out, HasSubstr("メール作成中\nSMTP接続中\nSMTP応答\nSMTP送信中　　　\n"));
    EXPECT_THAT(run.out, EndsWith("SMTP切断中\n完了\n送信完了\n"));
    // The differences come back as text, so a mismatch prints what differs and an empty result
    // means none.
    EXPECT_EQ(testing::StoredMailDifferences(
                  maildir, {"%y 写真", "一行目\n.二行目", picture, "image/gif"}, places.top()),
              "");
    // is_empty throws when the folder does not exist, so this also demands that the run created
    // it.
    const fs::path runtime = places.runtime() / "dorimo";
    EXPECT_TRUE(fs::is_empty(runtime)) << "the message file was left";
}

// The stored message without what differs from one send to the next: the time it was composed
// and the port the peer saw it from.
std::string StoredMessageApartFromItsTime(const fs::path& maildir) {
    // Joins all messages in the box in directory order, which is unspecified. The result is
    // comparable only when the box holds a single message.
    std::string kept;
    for (const auto& entry : fs::directory_iterator(maildir / "new")) {
        std::istringstream lines(ReadHostFile(entry.path()));
        for (std::string line; std::getline(lines, line);) {
            // The test looks at line starts throughout the message, body included. getline removes
            // the line end, so it is added again.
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
        // A box for each language keeps the two messages apart; in a shared box the second reading
        // would contain both.
        const fs::path box = places.top() / c.lang;
        std::uint16_t port = 0;
        std::string why;
        const auto peer = testing::StartSmtpPeer(box, {}, places.top() / "smtp.out", port, why);
        // The skip leaves the whole test, not just this round of the loop.
        if (!peer) GTEST_SKIP() << why;
        record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(port)));
        places.SetEnvironment("LANG", c.lang);
        const auto run = Run({"mail", picture.string()});
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_THAT(run.out, ::testing::StartsWith(c.composing));
        EXPECT_THAT(run.out, EndsWith(c.delivered));
        messages.push_back(StoredMessageApartFromItsTime(box));
    }
    // Stops here on a wrong count, because the lines below index both elements.
    ASSERT_EQ(messages.size(), 2u);
    // Without this, two empty strings would pass the comparison that follows.
    EXPECT_THAT(messages[0], HasSubstr("Subject: "));
    EXPECT_EQ(messages[0], messages[1]);
}

// The settings of the failures below: as stored, or with a server that none of them reaches.
void AsStored(SettingsRecord&) {}
// Gives the check for a missing server something to accept, so that the case fails for its own
// reason. The loop below also verifies that no connection was tried.
void WithAServer(SettingsRecord& r) {
    r.smtpServer.Assign(u"127.0.0.1:9");
}

TEST_F(MailCommand, FailuresExitWithTheirStatus) {
    struct Case {
        const char* name;
        // PICTURE, FIFO, LARGE and missing.jpg are placeholders. The loop replaces them with paths
        // in the test's folder when they make up a whole argument.
        std::vector<std::string> arguments;
        void (*change)(SettingsRecord&);
        // 2 for a command line that is wrong in itself, 1 for a mail that cannot be sent.
        int exitStatus;
        std::string said;  // on standard error, or the last line of standard output
    };
    const Case cases[] = {
        {"no file", {"mail"}, AsStored, 2, "name the picture to send"},
        {"bad limit",
         {"mail", "x.jpg", "--time-limit", "0"},
         AsStored,
         2,
         "--time-limit takes a number of seconds"},
        {"no server", {"mail", "PICTURE"}, AsStored, 1, "mail: SMTPサーバーを設定して下さい"},
        {"no To", {"mail", "PICTURE", "--to", ""}, WithAServer, 1, "mail: 宛先を入れてください"},
        {"no picture",
         {"mail", "missing.jpg"},
         WithAServer,
         1,
         "missing.jpg': No such file or directory"},
        // Only regular files that hold what their size says are mailed, refused at once.
        {"a FIFO", {"mail", "FIFO"}, WithAServer, 1, "fifo.gif': Not a regular file"},
        {"a device", {"mail", "/dev/zero"}, WithAServer, 1, "'/dev/zero': Not a regular file"},
        {"the memory of a process",
         {"mail", "/proc/self/mem"},
         WithAServer,
         1,
         "'/proc/self/mem': cannot read the picture whole"},
        {"a /proc file whose size says 0",
         {"mail", "/proc/self/status"},
         WithAServer,
         1,
         "'/proc/self/status': cannot read the picture whole"},
        {"a picture over 16 MiB",
         {"mail", "LARGE"},
         WithAServer,
         1,
         "large.gif': the picture is larger than the 16 MiB a mail carries"},
        // What RFC 5321 does not allow in a path is refused before any connection.
        {"a parameter smuggled into the path",
         {"mail", "PICTURE", "--to", "a@b> SIZE=1 <x"},
         WithAServer,
         1,
         "the To address is not a mailbox RFC 5321 allows: its domain holds a character"},
        {"an escape in the address",
         {"mail", "PICTURE", "--to", "a\x1b[31m@example.jp"},
         WithAServer,
         1,
         "the To address is not a mailbox RFC 5321 allows: it holds a character"},
        {"a DEL in the address",
         {"mail", "PICTURE", "--to", "a\x7f@example.jp"},
         WithAServer,
         1,
         "the To address is not a mailbox RFC 5321 allows: it holds a character"},
        {"a control character in the domain",
         {"mail", "PICTURE", "--to", "a@example.jp\x01"},
         WithAServer,
         1,
         "the To address is not a mailbox RFC 5321 allows: its domain"},
        {"an address of 100 000 characters",
         {"mail", "PICTURE", "--to", std::string(100000, 'a') + "@example.jp"},
         WithAServer,
         1,
         "the To address is not a mailbox RFC 5321 allows: it is too long"},
        {"a line break in the POP user",
         {"mail", "PICTURE"},
         [](SettingsRecord& r) {
             WithAServer(r);
             r.popBeforeSmtp = 1;
             r.popServer.Assign(u"127.0.0.1:9");
             // POP commands are lines, so sent as it stands this would end the USER command early
             // and make the rest a command of its own.
             r.popUser.Assign(u"taro\r\nDELE 1");
         },
         1,
         "the POP user or the password holds a line break; nothing was sent"},
        {"a From address that is no mailbox",
         {"mail", "PICTURE"},
         [](SettingsRecord& r) {
             WithAServer(r);
             r.mailFrom.Assign(u"me@");
         },
         1,
         "the From address is not a mailbox RFC 5321 allows: it has no @ with a domain"},
    };
    const fs::path fifo = places.top() / "fifo.gif";
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
    // command.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const fs::path large = places.top() / "large.gif";
    WriteHostFile(large, "GIF89a");
    // One byte over the limit is the smallest size to be refused. Growing the file this way avoids
    // writing its contents.
    fs::resize_file(large, kLargestAttachment + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case afresh; otherwise the POP settings of one case would still be in force
        // in the next.
        ResetToDefaults(record);
        record.mailFrom.Assign(u"me@example.jp");
        record.mailTo.Assign(u"you@example.jp");
        c.change(record);
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            // Only exact matches are replaced, so "x.jpg" stays as written: that case fails on its
            // time limit before the file matters.
            if (argument == "PICTURE") argument = picture.string();
            if (argument == "FIFO") argument = fifo.string();
            if (argument == "LARGE") argument = large.string();
            if (argument == "missing.jpg") argument = (places.top() / "missing.jpg").string();
        }
        const auto run = Run(arguments);
        EXPECT_EQ(run.exitStatus, c.exitStatus);
        EXPECT_THAT(run.err + run.out, HasSubstr(c.said));
        EXPECT_THAT(run.err, Not(HasSubstr("cannot connect"))) << "refused before connecting";
        const fs::path runtime = places.runtime() / "dorimo";
        // Unlike in the sending tests, the folder may be missing here, because a run can be
        // refused before it makes one. The existence test has to come first, as is_empty would
        // throw.
        EXPECT_TRUE(!fs::exists(runtime) || fs::is_empty(runtime)) << "a message file was left";
    }
}

// Servers that misbehave hold neither the time nor the memory of the command: it ends within its
// time limit, or at once, and says on standard error why.
struct HostileCase {
    // One server behaviour and how the command must end with it. The name becomes part of the
    // test's name, so it has to be unique and made of letters and digits.
    const char* name;
    const char* mode;  // of hostile_peer.py; "" for a port nobody listens on
    bool pop;          // the peer is the POP server of POP before SMTP
    std::vector<std::string> options;
    // Also sets the memory allowance: three times this size is added to a fixed base.
    std::size_t pictureBytes;
    int timeLimitSeconds;
    // The whole last line of standard output, which shows the stage at which the command gave up.
    std::string lastStatus;
    std::string said;
    std::string peerReceived;  // what the peer logged, when it matters
};

class MailAgainstHostileServers : public MailCommand,
                                  public ::testing::WithParamInterface<HostileCase> {};

TEST_P(MailAgainstHostileServers, EndInTimeWithBoundedMemory) {
    const HostileCase& c = GetParam();
    const fs::path peerLog = places.top() / "peer.log";
    // With an empty mode no peer is started and nothing listens on this port, which is what makes
    // the connection refused.
    std::uint16_t port = testing::FreeLoopbackPort();
    // Declared outside the block so that the handle lives until the checks at the end.
    std::unique_ptr<testing::PeerProcess> peer;
    if (*c.mode != '\0') {
        std::string why;
        peer = testing::StartHostilePeer(c.mode, peerLog, places.top() / "peer.out", port, why);
        if (!peer) GTEST_SKIP() << why;
        WriteHostFile(peerLog, "");  // the probe of the port is no conversation
    }
    const std::u16string server = u"127.0.0.1:" + FromUtf8(std::to_string(port));
    if (c.pop) {
        record.popBeforeSmtp = 1;
        record.popServer.Assign(server);
        record.popUser.Assign(u"taro");
        record.popPassword.Assign(u"secret");
        // Nothing listens on this SMTP port. The expected POP status therefore shows that the
        // command stopped before turning to SMTP.
        record.smtpServer.Assign(u"127.0.0.1:" +
                                 FromUtf8(std::to_string(testing::FreeLoopbackPort())));
    } else {
        record.smtpServer.Assign(server);
    }
    std::string bytes(c.pictureBytes, '\0');
    // A repeatable pattern instead of one repeated byte: the low eight bits of i * 7919 / 32,
    // which gives 0, 247, 238 for the first three.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7919 >> 5);
    WriteHostFile(picture, bytes);
    std::vector<std::string> arguments = {"mail", picture.string(), "--time-limit",
                                          std::to_string(c.timeLimitSeconds)};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());

#if defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer keeps freed memory aside (256 MB by default) and pads what it hands out:
    // a small quarantine, and twice the room.
    const char* sanitizing = std::getenv("ASAN_OPTIONS");
    // Added after the caller's own options, since a later setting wins over an earlier one. It
    // must be set before Run so that the command starts with it.
    places.SetEnvironment("ASAN_OPTIONS",
                          std::string(sanitizing ? sanitizing : "") + ":quarantine_size_mb=4");
    constexpr long kRoomFactor = 2;
#else
    constexpr long kRoomFactor = 1;
#endif
    const auto start = std::chrono::steady_clock::now();
    const auto run = Run(arguments);
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(run.exitStatus, 1);
    // The leading line break makes this match a complete line, not the tail of a longer one.
    EXPECT_THAT(run.out, EndsWith("\n" + c.lastStatus + "\n"));
    EXPECT_THAT(run.err, HasSubstr(c.said));
    // Generous against a slow machine; the faults were minutes and gigabytes.
    EXPECT_LT(seconds.count(), std::min(c.timeLimitSeconds, 10) + 5.0);
    // 64 MiB plus three times the picture. For 12 MiB that is 65536 + 36864 = 102400 KiB; for 5000
    // bytes, 65536 + 12 = 65548 KiB.
    const long allowedKiB =
        kRoomFactor * (64 * 1024 + 3 * static_cast<long>(c.pictureBytes / 1024));
    EXPECT_LT(run.peakMemoryKiB, allowedKiB);
    // Only the POP case fills this in: a log of "CAPA" alone proves that neither user name nor
    // password was sent.
    if (!c.peerReceived.empty()) {
        EXPECT_EQ(ReadHostFile(peerLog), c.peerReceived);
    }
    EXPECT_TRUE(fs::is_empty(places.runtime() / "dorimo")) << "the message file was left";
}

// The values follow the order of the fields in HostileCase. The three cases with a limit of 3
// seconds must run into it; the three with 60 must fail for the reason given.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailAgainstHostileServers,
    ::testing::Values(
        HostileCase{"Flood",
                    "flood",
                    false,
                    {},
                    5000,
                    3,
                    "SMTP Quit Err",
                    "no result within 3 seconds",
                    ""},
        HostileCase{
            "Drip", "drip", false, {}, 5000, 3, "SMTP Logon Err", "no result within 3 seconds", ""},
        HostileCase{"StopsReadingDuringData",
                    "stall-data",
                    false,
                    {},
                    12 << 20,
                    3,
                    "SMTP Data Err",
                    "no result within 3 seconds",
                    ""},
        HostileCase{"Greets221",
                    "greet-221",
                    false,
                    {},
                    5000,
                    60,
                    "SMTP Logon Err",
                    "the server ended the session before it accepted the message: 221 "
                    "mail.example.jp closing",
                    ""},
        HostileCase{"RefusesTheConnection",
                    "",
                    false,
                    {},
                    5000,
                    60,
                    "SMTP Logon Err",
                    "cannot connect to the SMTP server: Connection refused",
                    ""},
        HostileCase{"PopWithoutStlsWhenTlsIsRequired",
                    "pop-no-stls",
                    true,
                    {"--require-tls"},
                    5000,
                    60,
                    "POP Logon Err",
                    "the POP server offers no TLS, and connections without TLS are refused",
                    "CAPA\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MailCommand, SaysWhenTheServersCertificateIsRejected) {
    const fs::path certificate = places.top() / "cert.pem";
    const fs::path key = places.top() / "key.pem";
    if (!testing::MakeTestCertificate(certificate, key, places.top() / "openssl.out")) {
        GTEST_SKIP() << "openssl cannot make a test certificate here";
    }
    std::uint16_t port = 0;
    std::string why;
    const auto peer =
        testing::StartSmtpPeer(maildir, {"--cert", certificate.string(), "--key", key.string()},
                               places.top() / "smtp.out", port, why);
    if (!peer) GTEST_SKIP() << why;
    record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(port)));
    // OpenSSL reads its accepted authorities from the file named here. The test never creates it,
    // so nothing in it can vouch for the peer's certificate, whatever the machine has installed.
    places.SetEnvironment("SSL_CERT_FILE", (places.top() / "no-such-store.pem").string());
    const auto run = Run({"mail", picture.string(), "--require-tls"});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.out, EndsWith("\nSMTP Conn Err\n"));
    EXPECT_THAT(run.err, HasSubstr("the SMTP server's certificate was rejected"));
}

// A killed run's message file (the picture and the addresses) goes at the next send; a running
// one's stays.
TEST_F(MailCommand, AKilledRunsMessageFileIsRemovedAtTheNextSend) {
    std::uint16_t port = 0;
    std::string why;
    // This peer stalls during the data, which keeps the run alive with its message file on disk
    // until it is killed.
    const auto peer = testing::StartHostilePeer("stall-data", places.top() / "peer.log",
                                                places.top() / "peer.out", port, why);
    if (!peer) GTEST_SKIP() << why;
    record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(port)));
    WriteHostFile(picture, std::string(1 << 20, 'p'));
    // Saved by hand because the command is started directly: Run returns only after the command
    // has ended.
    EXPECT_FALSE(SaveSettings(record));
    testing::PeerProcess killed({DORIMO_CLI_PROGRAM, "mail", picture.string()},
                                places.top() / "killed.out");
    const fs::path runtime = places.runtime() / "dorimo";
    // The name carries the process id of the run that owns the file, so it can be worked out from
    // outside.
    const fs::path left = runtime / ("qkmltemp-" + std::to_string(killed.pid()) + ".dat");
    // Waits at most 400 * 25 ms = 10 seconds for the file to appear.
    for (int i = 0; i < 400 && !fs::exists(left); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    // If the file never existed, the later check that it is gone would prove nothing.
    ASSERT_TRUE(fs::exists(left)) << ReadHostFile(places.top() / "killed.out");
    killed.Signal(SIGKILL);
    // Collects the ended process. Until then its id still exists in the system and could pass for
    // a live run.
    killed.Wait();
    ASSERT_TRUE(fs::exists(left)) << "a killed run cannot clean up";
    // Borrows the id of the test process, which is certain to be alive during the next run.
    const fs::path running = runtime / ("qkmltemp-" + std::to_string(getpid()) + ".dat");
    WriteHostFile(running, "a live run's message");

    // The second send goes to a port where nobody listens and fails, which shows that clearing old
    // files does not depend on a delivery.
    record.smtpServer.Assign(u"127.0.0.1:" + FromUtf8(std::to_string(testing::FreeLoopbackPort())));
    const auto run = Run({"mail", picture.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_FALSE(fs::exists(left));
    EXPECT_TRUE(fs::exists(running));
}

}  // namespace
}  // namespace dorimo
