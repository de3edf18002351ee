#include "mail/MailSession.h"

#include <array>
#include <string>
#include <system_error>

#include "crypto/SecureWipe.h"
#include "mail/MailSessionTexts.h"
#include "mail/ServerAddress.h"
#include "platform/CodePage.h"

namespace dorimo {
namespace {

constexpr std::size_t kOutgoingRoom = 4096;  // the longest command, so that none moves
constexpr std::size_t kLastReplyKept = 512;
constexpr std::uint64_t kDrainMs = 50;

std::string SystemWords(int error) {
    return std::error_code(error, std::system_category()).message();
}

}  // namespace

MailSession::MailSession(Host& host, MailJob job) : host_(host), job_(std::move(job)) {
    outgoing_.reserve(kOutgoingRoom);
}

MailSession::~MailSession() {
    KillTimers();
    WipeOutgoing();
    WipeCredentials(job_);
}

void MailSession::Start() {
    socket_.reset();
    popStep_ = PopStep::Greeting;
    smtpStep_ = SmtpStep::Greeting;
    if (job_.popBeforeSmtp) {
        phase_ = Phase::Pop;
        Advance(MailStage::PopConnecting, texts::kPopConnecting);
    } else {
        phase_ = Phase::Smtp;
        Advance(MailStage::SmtpConnecting, texts::kSmtpConnecting);
    }
    switch (CheckJob(job_)) {
        case JobProblem::LineBreak:
            log_.Progress(texts::kUnsafeJob);
            End(SessionStop::LineBreak);
            return;
        case JobProblem::BadAddress:
            log_.Progress(texts::kBadAddress);
            End(SessionStop::BadAddress);
            return;
        case JobProblem::None:
            break;
    }
    host_.SetTimer(*this, kConnectTimer, kConnectDelayMs);
}

void MailSession::OnTimer(int timerId) {
    host_.KillTimer(*this, timerId);
    switch (timerId) {
        case kConnectTimer:
            Connect();
            break;
        case kReplyTimer:
            log_.Progress(texts::kTimedOut);
            End(SessionStop::TimedOut, lastReply_);
            break;
        case kConnectLimitTimer:
            log_.Progress(texts::kConnectFailed);
            socket_.reset();
            Stop(SessionStop::ConnectFailed, SystemWords(ETIMEDOUT));
            break;
        case kStallTimer:
            log_.Progress(texts::kSendFailed);
            log_.Progress(texts::kTimedOut);
            End(SessionStop::SendStalled);
            break;
    }
}

void MailSession::Connect() {
    socket_ = host_.CreateSocket(*this);
    if (!socket_) {
        log_.Progress(texts::kSocketFailed);
        Stop(SessionStop::NoSocket);
        return;
    }
    const bool pop = phase_ == Phase::Pop;
    replies_ = ReplyReader(pop ? ReplyReader::Protocol::Pop : ReplyReader::Protocol::Smtp);
    log_.Progress(pop ? texts::kConnectingPop : texts::kConnectingSmtp);
    const auto server =
        ParseServerAddress(pop ? job_.popServer : job_.smtpServer, pop ? kPopPort : kSmtpPort);
    if (!server) {
        log_.Progress(texts::kConnectFailed);
        socket_.reset();
        Stop(SessionStop::ConnectFailed, "not a server name");
        return;
    }
    serverHost_ = server->host;
    implicitTls_ = pop && server->port == kPop3sPort;
    secured_ = false;
    popStep_ = PopStep::Greeting;
    smtpStep_ = SmtpStep::Greeting;
    socket_->Connect(server->host, server->port);
    host_.SetTimer(*this, kConnectLimitTimer, kConnectLimitMs);
}

void MailSession::OnSocketConnected(std::error_code error) {
    host_.KillTimer(*this, kConnectLimitTimer);
    if (error) {
        log_.Progress(texts::kConnectFailed);
        socket_.reset();
        Stop(SessionStop::ConnectFailed, error.message());
        return;
    }
    log_.Progress(texts::kConnected);
    // The greeting is awaited like any reply: a server that never greets ends the session.
    RestartReplyTimer();
    // POP3S: TLS from the first byte, the greeting inside it.
    if (implicitTls_) StartTls();
}

void MailSession::OnSocketReadable() {
    if (!socket_) return;
    std::array<std::uint8_t, kReadSize> buffer;
    const Received got = socket_->Receive(buffer);
    switch (got.kind) {
        case Received::Kind::Nothing:
            return;
        case Received::Kind::Error:
            log_.Progress(u"Error " + MultiByteToWide(std::to_string(got.error)));
            End(SessionStop::ReceiveFailed, SystemWords(got.error));
            return;
        case Received::Kind::Closed:
            End(SessionStop::ServerClosed, lastReply_);
            return;
        case Received::Kind::Data:
            break;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), got.count);
    const std::uint64_t epoch = connectionEpoch_;
    for (const std::string& reply : replies_.Feed(bytes)) {
        // A reply may close the connection or start TLS: what came after it in the clear is
        // dropped.
        if (connectionEpoch_ != epoch) break;
        Dispatch(reply);
    }
}

void MailSession::Dispatch(const std::string& reply) {
    lastReply_ = reply.substr(0, kLastReplyKept);
    log_.Reply(MultiByteToWide(reply));
    if (phase_ == Phase::Pop) {
        PopReply(reply);
    } else {
        SmtpReply(reply);
    }
}

void MailSession::OnSocketWritable() {
    if (!socket_) return;
    if (phase_ == Phase::Smtp && smtpStep_ == SmtpStep::Message) {
        StreamMessage();
    } else if (Flush() == Flushed::Failed) {
        log_.Progress(texts::kSendFailed);
    }
}

// The command goes out as far as the connection takes it; the rest when it can take more. A
// failed send does not move the sequence: the reply timer ends it.
void MailSession::SendWithEcho(std::string_view command, std::u16string echo) {
    log_.Echo(echo.empty() ? MultiByteToWide(command) : std::move(echo));
    if (!socket_) {
        log_.Progress(texts::kSendFailed);
        return;
    }
    outgoing_.insert(outgoing_.end(), command.begin(), command.end());
    if (Flush() == Flushed::Failed) log_.Progress(texts::kSendFailed);
}

MailSession::Flushed MailSession::Flush() {
    while (outgoingSent_ < outgoing_.size()) {
        const Sent sent = socket_->Send(std::span(outgoing_).subspan(outgoingSent_));
        if (sent.error != 0) {
            WipeOutgoing();
            return Flushed::Failed;
        }
        if (sent.count == 0) {
            socket_->NotifyWhenWritable();
            return Flushed::Waiting;
        }
        outgoingSent_ += sent.count;
    }
    WipeOutgoing();
    return Flushed::All;
}

// What was sent may have held the password.
void MailSession::WipeOutgoing() {
    if (!outgoing_.empty()) SecureWipe(outgoing_.data(), outgoing_.size());
    outgoing_.clear();
    outgoingSent_ = 0;
}

void MailSession::StartTls() {
    if (phase_ == Phase::Pop) {
        popStep_ = PopStep::Handshake;
    } else {
        smtpStep_ = SmtpStep::Handshake;
    }
    replies_.Clear();
    ++connectionEpoch_;
    RestartReplyTimer();
    socket_->StartTls(serverHost_);
}

void MailSession::OnSocketSecured(std::error_code error) {
    const bool handshaking =
        phase_ == Phase::Pop ? popStep_ == PopStep::Handshake : smtpStep_ == SmtpStep::Handshake;
    if (!socket_ || !handshaking) return;
    if (error) {
        log_.Progress(texts::kTlsFailed);
        End(error == std::errc::permission_denied ? SessionStop::CertificateRejected
                                                  : SessionStop::TlsFailed,
            error.message());
        return;
    }
    secured_ = true;
    log_.Progress(texts::kTlsDone);
    RestartReplyTimer();
    if (phase_ == Phase::Pop) {
        PopSecured();
    } else {
        SmtpSecured();
    }
}

void MailSession::RefusePlain(SessionStop why, std::string detail) {
    log_.Progress(texts::kPlainRefused);
    End(why, std::move(detail));
}

// The first reason counts: what follows from it says less.
void MailSession::Stop(SessionStop why, std::string detail) {
    if (stop_ != SessionStop::None) return;
    stop_ = why;
    stopDetail_ = std::move(detail);
}

// The session ends itself: its owner hears it.
void MailSession::End(SessionStop why, std::string detail) {
    if (ended_) return;
    CloseConnection();
    Finish(why, std::move(detail));
    if (endedCall_) endedCall_();
}

// Closed from outside, which knows; the connection is closed once, as the window's close does.
void MailSession::Close() {
    if (!closedOnce_) {
        closedOnce_ = true;
        CloseConnection();
    }
    if (!ended_) Finish(SessionStop::Closed, {});
}

void MailSession::Finish(SessionStop why, std::string detail) {
    Stop(why, std::move(detail));
    KillTimers();
    WipeCredentials(job_);
    ended_ = true;
}

void MailSession::KillTimers() {
    for (int timer : {kConnectTimer, kReplyTimer, kConnectLimitTimer, kStallTimer}) {
        host_.KillTimer(*this, timer);
    }
}

// Shuts down the sending side and reads what the peer still had to say, within bounds: a
// server that floods never holds the close.
void MailSession::CloseConnection() {
    if (socket_) {
        socket_->ShutdownSending();
        std::array<std::uint8_t, 50> discard;
        const std::uint64_t until = host_.TickCount() + kDrainMs;
        for (std::size_t drained = 0; drained < kDrainBytes && host_.TickCount() < until;) {
            const Received got = socket_->Receive(discard);
            if (got.kind != Received::Kind::Data) break;
            drained += got.count;
        }
        socket_.reset();
    }
    WipeOutgoing();
    message_.Close();
    replies_.Clear();
    ++connectionEpoch_;
    log_.Progress(texts::kConnectionEnded);
}

void MailSession::RestartReplyTimer() {
    host_.KillTimer(*this, kReplyTimer);
    host_.SetTimer(*this, kReplyTimer, kReplyTimeoutMs);
}

// The stage moves on before the command goes out, so a notification handled meanwhile never
// sends it twice.
void MailSession::Advance(MailStage stage, std::u16string_view status) {
    stage_ = stage;
    SetStatus(status);
}

void MailSession::SetStatus(std::u16string_view status) {
    status_ = status;
    if (statusChanged_) statusChanged_();
}

}  // namespace dorimo
