#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/MailJob.h"
#include "mail/ReplyReader.h"
#include "mail/SessionLog.h"
#include "mail/SessionResult.h"
#include "platform/Files.h"
#include "platform/Host.h"

namespace dorimo {

// Why a session stopped, for whoever shows more than the stage.
enum class SessionStop {
    None,                 // still running
    Delivered,            // the server took the message and said goodbye
    LineBreak,            // CR, LF or NUL in an address or the login: nothing was sent
    BadAddress,           // a path that is not a mailbox: nothing was sent
    NoSocket,             // the host has no network
    ConnectFailed,        // the server cannot be reached (detail: why)
    TimedOut,             // no accepted reply in time (detail: the last reply)
    ReceiveFailed,        // the connection broke (detail: the system's error code)
    ServerClosed,         // the server closed the connection (detail: the last reply)
    ServerQuit,           // 221 before the message was accepted (detail: the reply)
    PlainRefused,         // TLS is required and the server offers none
    TlsRefused,           // TLS is required and the server refused it (detail: the reply)
    TlsFailed,            // the TLS handshake failed
    CertificateRejected,  // the server's certificate is not trusted or names another server
    SendStalled,          // the server stopped taking the message
    Closed,               // closed from outside (the window's "閉じる", a time limit)
};

// One delivery of a composed message: optionally a POP3 login first (POP before SMTP), then the
// SMTP command sequence driven by the server's replies, the message file streamed as the
// connection takes it, and the stage it came to. It advances only on its timers and its
// socket's notifications, so the window's thread never waits on the network.
//
// Beyond the handheld, so that mail reaches real providers: EHLO (HELO when the server does not
// know it) with this end's address literal; STARTTLS and then AUTH PLAIN or LOGIN inside TLS
// when the server offers them; for POP, STLS when offered (CAPA) and POP3S on port 995. With
// `refusePlain` no login and no message go over a connection without TLS.
class MailSession final : public TimerClient, public SocketClient {
  public:
    static constexpr int kConnectTimer = 1;       // connects, 100 ms after it is set
    static constexpr int kReplyTimer = 2;         // ends the session without an accepted reply
    static constexpr int kConnectLimitTimer = 3;  // gives up on a connect that does not end
    static constexpr int kStallTimer = 4;         // ends a message the server stops taking
    static constexpr unsigned kConnectDelayMs = 100;
    static constexpr unsigned kReplyTimeoutMs = 7000;
    static constexpr unsigned kConnectLimitMs = 30000;
    static constexpr unsigned kStallLimitMs = 30000;
    static constexpr std::size_t kReadSize = 1023;        // one read per notification
    static constexpr std::size_t kChunkSize = 512;        // of the message, one status each
    static constexpr std::size_t kChunksPerWakeUp = 128;  // then the window's other events
    static constexpr std::size_t kDrainBytes = 4096;      // read and dropped on closing
    static constexpr std::uint16_t kPop3sPort = 995;

    enum class Phase { Pop, Smtp };

    MailSession(Host& host, MailJob job);
    ~MailSession();
    MailSession(const MailSession&) = delete;
    MailSession& operator=(const MailSession&) = delete;

    // Starts the session: connects 100 ms later.
    void Start();
    // Closes the connection (once) and ends the session where it stands.
    void Close();

    // Called on every status change, and once when the session has ended.
    void SetStatusChanged(std::function<void()> changed) { statusChanged_ = std::move(changed); }
    void SetEnded(std::function<void()> ended) { endedCall_ = std::move(ended); }

    MailStage stage() const { return stage_; }
    Phase phase() const { return phase_; }
    const std::u16string& status() const { return status_; }
    const std::deque<std::u16string>& log() const { return log_.entries(); }
    // The session has ended itself or been closed.
    bool ended() const { return ended_; }
    // Why it stopped; a failed connect stops it without ending it (the window waits for its
    // user). The detail is the reply, or the system's words, that ended it.
    SessionStop stop() const { return stop_; }
    const std::string& stopDetail() const { return stopDetail_; }

    void OnTimer(int timerId) override;
    void OnSocketConnected(std::error_code error) override;
    void OnSocketReadable() override;
    void OnSocketWritable() override;
    void OnSocketSecured(std::error_code error) override;

  private:
    // The reply each step waits for.
    enum class PopStep { Greeting, Capabilities, StartTls, Handshake, User, Pass, Quit };
    enum class SmtpStep {
        Greeting,
        Ehlo,
        Helo,
        StartTls,
        Handshake,
        AuthPlain,
        AuthLoginUser,
        AuthLoginPassword,
        AuthLoginDone,
        MailFrom,
        RcptTo,
        RcptCc,
        Data,
        Message,  // streaming: replies do not move the sequence
        Terminator,
        Quit,
    };
    enum class Flushed { All, Waiting, Failed };

    // MailSession.cpp: the connection, sending and receiving, timers and the end.
    void Connect();
    void Dispatch(const std::string& reply);
    void SendWithEcho(std::string_view command, std::u16string echo = {});
    Flushed Flush();
    void WipeOutgoing();
    void StartTls();
    void Stop(SessionStop why, std::string detail = {});
    void End(SessionStop why, std::string detail = {});
    void Finish(SessionStop why, std::string detail);
    void KillTimers();
    void CloseConnection();
    void RestartReplyTimer();
    void Advance(MailStage stage, std::u16string_view status);
    void SetStatus(std::u16string_view status);

    // MailSessionPop.cpp: the POP phase.
    void PopReply(const std::string& reply);
    void PopCapabilities(const std::string& reply);
    void PopLogin();
    void PopSecured();

    // MailSessionSmtp.cpp: the SMTP phase and the message.
    void SmtpReply(const std::string& reply);
    bool SmtpExtensionReply(const std::string& reply);
    void AfterEhlo(const std::string& reply);
    void SendEhlo(std::string_view verb);
    void SendMailFrom();
    void SmtpSecured();
    void StartMessage();
    void StreamMessage();
    void ShowMessageTotal();
    void FinishMessage();
    void RefusePlain(SessionStop why, std::string detail = {});

    Host& host_;
    MailJob job_;
    Phase phase_ = Phase::Smtp;
    PopStep popStep_ = PopStep::Greeting;
    SmtpStep smtpStep_ = SmtpStep::Greeting;
    MailStage stage_ = MailStage::SmtpConnecting;
    std::unique_ptr<StreamSocket> socket_;
    std::uint64_t connectionEpoch_ = 0;  // changes when buffered replies no longer count
    std::string serverHost_;
    bool implicitTls_ = false;
    bool secured_ = false;
    ReplyReader replies_{ReplyReader::Protocol::Smtp};
    std::vector<std::uint8_t> outgoing_;  // taken by the socket from outgoingSent_ on
    std::size_t outgoingSent_ = 0;
    File message_;
    std::size_t chunkBytes_ = 0;  // of the chunk in outgoing_
    long long messageTotal_ = 0;
    std::string lastReply_;
    bool closedOnce_ = false;
    bool ended_ = false;
    SessionStop stop_ = SessionStop::None;
    std::string stopDetail_;
    std::u16string status_ = u"Static";
    SessionLog log_;
    std::function<void()> statusChanged_;
    std::function<void()> endedCall_;
};

}  // namespace dorimo
