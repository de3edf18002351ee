// The session and the composition against real servers on loopback, each started by the test on
// a free port with its configuration in the test's folder: aiosmtpd receives the picture, which
// Python's email package reads back; dovecot is the POP3 server of POP before SMTP.
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LoopbackPeers.h"
#include "mail/MailSession.h"
#include "mail/MessageFile.h"
#include "mail/SessionResult.h"
#include "platform/DevicePaths.h"
#include "platform/Utf8.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FreeLoopbackPort;
using testing::kSystemPython;
using testing::LoopbackHost;
using testing::PeerProcess;
using testing::PeerScript;
using testing::StartSmtpPeer;
using testing::StoredMailDifferences;

class MailPeers : public ::testing::Test {
  protected:
    TestPlaces places;
    LoopbackHost host;
    fs::path picture = places.top() / "photo.jpg";
    fs::path maildir = places.top() / "Maildir";
    MailSettings mail;
    std::vector<std::unique_ptr<PeerProcess>> peers;

    void SetUp() override {
        mail.mailBody = u"本文です。\r\n.から始まる行\r\nend";
        mail.mailSubject = u"写真ｶﾞ届きました";
        mail.mailFrom = u"me@example.jp";
        mail.mailTo = u"you@example.jp";
        mail.mailCc = u"cc@example.jp";
        places.SetEnvironment("XDG_RUNTIME_DIR", places.runtime().string());
        WritePicture(5000);
    }

    void WritePicture(std::size_t size) {
        std::string bytes;
        for (std::size_t i = 0; i < size; ++i) bytes.push_back(static_cast<char>((i * 7919) >> 3));
        WriteHostFile(picture, bytes);
    }

    // Starts aiosmtpd with the script's extra options; false when it cannot run here.
    bool StartSmtp(const std::vector<std::string>& options, std::string& why) {
        std::uint16_t port = 0;
        auto peer = StartSmtpPeer(maildir, options, places.top() / "smtp.out", port, why);
        if (!peer) return false;
        // Keeps the server running after this function returns; it is stopped when the fixture
        // goes.
        peers.push_back(std::move(peer));
        mail.smtpServer = u"127.0.0.1:" + FromUtf8(std::to_string(port));
        return true;
    }

    // How dovecot offers TLS: not at all, STLS with the test's certificate, or also POP3S on
    // port 995 (which only root may listen on).
    enum class PopTls { None, Stls, Pop3s };

    // Starts dovecot's POP3 server for user taro; false when it cannot run here.
    bool StartPop(std::string& why, PopTls tls = PopTls::None) {
        const fs::path top = places.top() / "dovecot";
        fs::create_directories(top / "home" / "Maildir");
        const std::uint16_t port = FreeLoopbackPort();
        const bool root = geteuid() == 0;
        // dovecot refuses to run its login processes as root: then they run as its own users
        // and the mail user is nobody.
        const std::string self = root ? "" : std::to_string(geteuid());
        const std::string uid = root ? "65534" : std::to_string(geteuid());
        const std::string gid = root ? "65534" : std::to_string(getegid());
        std::string config = ReadHostFile(PeerScript("dovecot.conf.in"));
        const auto replace = [&](const std::string& token, const std::string& by) {
            for (std::size_t at; (at = config.find(token)) != std::string::npos;)
                config.replace(at, token.size(), by);
        };
        const char* user = std::getenv("USER");
        const std::string me = user != nullptr ? user : "nobody";
        replace("@TOP@", top.string());
        replace("@PORT@", std::to_string(port));
        replace("@POP3S_PORT@", tls == PopTls::Pop3s ? "995" : "0");
        replace("@SSL@", tls == PopTls::None ? "ssl = no"
                                             : "ssl = yes\nssl_cert = <" + certificate.string() +
                                                   "\nssl_key = <" + key.string());
        replace("@INTERNAL_USER@", root ? "dovecot" : me);
        replace("@INTERNAL_GROUP@", root ? "dovecot" : me);
        replace("@LOGIN_USER@", root ? "dovenull" : me);
        WriteHostFile(top / "dovecot.conf", config);
        WriteHostFile(top / "users", "taro:{PLAIN}secret:" + uid + ":" + gid +
                                         "::" + (top / "home").string() + "\n");
        if (root) {
            // The login and mail processes must reach their folders.
            for (fs::path at = top; at != places.top().parent_path(); at = at.parent_path())
                chmod(at.c_str(), 0755);
            for (const auto& entry : fs::recursive_directory_iterator(top / "home"))
                chown(entry.path().c_str(), 65534, 65534);
            chown((top / "home").c_str(), 65534, 65534);
        }
        popLog = top / "dovecot.log";
        peers.push_back(
            std::make_unique<PeerProcess>(std::vector<std::string>{"/usr/sbin/dovecot", "-F", "-c",
                                                                   (top / "dovecot.conf").string()},
                                          top / "dovecot.out"));
        if (!peers.back()->WaitForPort(port, 20s)) {
            why = "dovecot cannot run here: " + ReadHostFile(top / "dovecot.out") +
                  (fs::exists(popLog) ? ReadHostFile(popLog) : "");
            return false;
        }
        mail.popServer =
            u"127.0.0.1:" + FromUtf8(std::to_string(tls == PopTls::Pop3s ? 995 : port));
        mail.popUser = u"taro";
        mail.popPassword = u"secret";
        mail.popBeforeSmtp = true;
        return true;
    }

    // Composes and runs one session until it stops; the stage it came to.
    MailStage Send() {
        const std::u16string messageFile = MessageFilePath();
        MessageFileCleanup cleanup(messageFile);
        const MailContent content = MailContentOf(mail, u"\\My Documents\\photo.jpg");
        EXPECT_TRUE(ComposeMessageFile(host, content, picture, CurrentLocalTime(), messageFile));
        mail.requireTls = refusePlain;
        MailSession session(host, PrepareMailJob(mail, messageFile));
        session.Start();
        EXPECT_TRUE(host.RunUntil([&] { return session.stop() != SessionStop::None; }, 30s));
        session.Close();
        log.assign(session.log().begin(), session.log().end());
        stop = session.stop();
        return session.stage();
    }

    // Python's email package reads the stored message back and compares.
    void ExpectStoredMessage() {
        // The subject was set with the half-width pair ｶﾞ but must arrive as the single full-width
        // ガ.
        EXPECT_EQ(StoredMailDifferences(
                      maildir, {"写真ガ届きました", ToUtf8(mail.mailBody), picture, "image/jpeg"},
                      places.top()),
                  "");
    }

    // A certificate for 127.0.0.1 made now, with its key; false when openssl cannot make one.
    bool MakeCertificate() {
        certificate = places.top() / "cert.pem";
        key = places.top() / "key.pem";
        return testing::MakeTestCertificate(certificate, key, places.top() / "openssl.out");
    }
    bool Logged(std::u16string_view entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }

    fs::path popLog;
    fs::path certificate;
    fs::path key;
    bool refusePlain = false;
    std::vector<std::u16string> log;
    SessionStop stop = SessionStop::None;
};

TEST_F(MailPeers, ThePictureReachesAiosmtpdAndReadsBackTheSame) {
    std::string why;
    const fs::path helo = places.top() / "helo.log";
    if (!StartSmtp({"--helo-log", helo.string()}, why)) GTEST_SKIP() << why;
    ASSERT_EQ(Send(), MailStage::Delivered);
    EXPECT_EQ(ReadHostFile(helo), "[127.0.0.1]") << "EHLO names this end by its address literal";
    ExpectStoredMessage();
    EXPECT_FALSE(fs::exists(devicepaths::ToHost(MessageFilePath())));
}

TEST_F(MailPeers, PopBeforeSmtpLogsInToDovecotBeforeTheDelivery) {
    std::string why;
    if (!StartPop(why)) GTEST_SKIP() << why;
    if (!StartSmtp({"--pop-log", popLog.string()}, why)) GTEST_SKIP() << why;
    ASSERT_EQ(Send(), MailStage::Delivered);
    EXPECT_NE(ReadHostFile(popLog).find("pop3-login: Info: Login: user=<taro>"), std::string::npos);
    ExpectStoredMessage();
}

TEST_F(MailPeers, AWrongPopPasswordEndsWithPopPassErrAfterTheTimeout) {
    std::string why;
    if (!StartPop(why)) GTEST_SKIP() << why;
    mail.smtpServer = u"127.0.0.1:9";  // never reached
    mail.popPassword = u"wrong";
    const MailStage stage = Send();
    EXPECT_EQ(SessionResultText(stage), u"POP Pass Err");
    EXPECT_EQ(log.back(), u"接続終了\r\n");
    EXPECT_NE(std::find(log.begin(), log.end(), u"タイムアウト\r\n"), log.end());
}

// STARTTLS and AUTH required by the server: the session upgrades, checks the certificate against
// the trusted ones (here the test's own, through SSL_CERT_FILE) and logs in inside TLS only.
TEST_F(MailPeers, StartTlsAndAuthRequiredByAiosmtpd) {
    if (!MakeCertificate()) GTEST_SKIP() << "openssl cannot make a test certificate here";
    std::string why;
    if (!StartSmtp({"--cert", certificate.string(), "--key", key.string(), "--user", "taro",
                    "--password", "secret"},
                   why)) {
        GTEST_SKIP() << why;
    }
    mail.popUser = u"taro";
    mail.popPassword = u"secret";
    refusePlain = true;
    places.SetEnvironment("SSL_CERT_FILE", certificate.string());
    // More than the connection takes at once: the stream goes on as TLS can take it.
    WritePicture(3 * 1024 * 1024);
    ASSERT_EQ(Send(), MailStage::Delivered);
    EXPECT_TRUE(Logged(u"TLSで接続しました\r\n"));
    EXPECT_TRUE(Logged(u"AUTH PLAIN ****\r\n"));
    ExpectStoredMessage();
}

TEST_F(MailPeers, AnUntrustedCertificateEndsTheSession) {
    if (!MakeCertificate()) GTEST_SKIP() << "openssl cannot make a test certificate here";
    std::string why;
    if (!StartSmtp({"--cert", certificate.string(), "--key", key.string()}, why)) {
        GTEST_SKIP() << why;
    }
    // With a store that does not exist nothing vouches for the certificate. refusePlain stays
    // false here, so the failed check alone must end the session, without going on in plain text.
    places.SetEnvironment("SSL_CERT_FILE", (places.top() / "no-such-store.pem").string());
    EXPECT_EQ(SessionResultText(Send()), u"SMTP Conn Err");
    EXPECT_TRUE(Logged(u"TLSの接続に失敗しました\r\n"));
    // Passes when the folder was never made as well as when it is empty; is_empty would throw on a
    // missing path, hence the test for existence first.
    EXPECT_FALSE(fs::exists(maildir / "new") && !fs::is_empty(maildir / "new"));
}

// POP before SMTP with TLS required: dovecot offers STLS, the certificate is checked as SMTP's
// is, and the login goes inside TLS, as dovecot's log of it says.
TEST_F(MailPeers, PopTakesStlsFromDovecotAndLogsInInsideTls) {
    if (!MakeCertificate()) GTEST_SKIP() << "openssl cannot make a test certificate here";
    std::string why;
    if (!StartPop(why, PopTls::Stls)) GTEST_SKIP() << why;
    if (!StartSmtp({"--pop-log", popLog.string(), "--cert", certificate.string(), "--key",
                    key.string(), "--user", "taro", "--password", "secret"},
                   why)) {
        GTEST_SKIP() << why;
    }
    places.SetEnvironment("SSL_CERT_FILE", certificate.string());
    refusePlain = true;
    ASSERT_EQ(Send(), MailStage::Delivered);
    const std::string popLogText = ReadHostFile(popLog);
    const std::size_t login = popLogText.find("pop3-login: Info: Login: user=<taro>");
    ASSERT_NE(login, std::string::npos) << popLogText;
    EXPECT_NE(popLogText.find(", TLS", login), std::string::npos) << popLogText;
    const auto at = [&](std::u16string_view entry) {
        return std::find(log.begin(), log.end(), entry) - log.begin();
    };
    EXPECT_LT(at(u"STLS\r\n"), at(u"TLSで接続しました\r\n"));
    EXPECT_LT(at(u"TLSで接続しました\r\n"), at(u"USER taro\r\n"));
    ExpectStoredMessage();
}

TEST_F(MailPeers, PopRejectsACertificateItDoesNotTrustBeforeUser) {
    if (!MakeCertificate()) GTEST_SKIP() << "openssl cannot make a test certificate here";
    std::string why;
    if (!StartPop(why, PopTls::Stls)) GTEST_SKIP() << why;
    places.SetEnvironment("SSL_CERT_FILE", (places.top() / "no-such-store.pem").string());
    mail.smtpServer = u"127.0.0.1:9";  // never reached
    EXPECT_EQ(SessionResultText(Send()), u"POP Logon Err");
    EXPECT_EQ(stop, SessionStop::CertificateRejected);
    EXPECT_EQ(ReadHostFile(popLog).find("Login: user=<taro>"), std::string::npos);
    EXPECT_EQ(std::find(log.begin(), log.end(), u"USER taro\r\n"), log.end());
}

// POP3S, when the server field says port 995.
TEST_F(MailPeers, PopOnPort995IsTlsFromTheStart) {
    if (geteuid() != 0) GTEST_SKIP() << "only root may listen on port 995";
    if (!MakeCertificate()) GTEST_SKIP() << "openssl cannot make a test certificate here";
    std::string why;
    if (!StartPop(why, PopTls::Pop3s)) GTEST_SKIP() << why;
    if (!StartSmtp({"--pop-log", popLog.string()}, why)) GTEST_SKIP() << why;
    places.SetEnvironment("SSL_CERT_FILE", certificate.string());
    ASSERT_EQ(Send(), MailStage::Delivered);
    const std::string popLogText = ReadHostFile(popLog);
    EXPECT_NE(popLogText.find("Login: user=<taro>"), std::string::npos) << popLogText;
    EXPECT_NE(popLogText.find(", TLS"), std::string::npos) << popLogText;
    EXPECT_EQ(std::find(log.begin(), log.end(), u"CAPA\r\n"), log.end());
}

TEST_F(MailPeers, RefusingPlainSendsNothingToAServerWithoutStartTls) {
    std::string why;
    // Started without a certificate, so the server has no STARTTLS to offer.
    if (!StartSmtp({}, why)) GTEST_SKIP() << why;
    refusePlain = true;
    EXPECT_EQ(SessionResultText(Send()), u"SMTP Conn Err");
    // Here the folder has to exist, because is_empty throws otherwise; it shows that no message
    // was stored.
    EXPECT_TRUE(fs::is_empty(maildir / "new"));
}

}  // namespace
}  // namespace dorimo
