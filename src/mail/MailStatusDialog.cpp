/*
 * Delivers one mail job as a state machine that moves on timers and socket notifications. Open
 * sets a timer, Connect opens the socket, and each complete reply passes from OnSocketReadable
 * through ProcessReply to SendNextCommand, which picks the command by step_. With POP first, the
 * same path runs twice, on a new socket for SMTP. While extension_ is not None, SMTP replies take
 * a side path for EHLO, TLS and login. A refused reply sends nothing, so the reply timer ends the
 * session. CloseConnection moves connectionEpoch_ on, which stops replies already read from being
 * acted on.
 */
#include "mail/MailStatusDialog.h"

#include <array>
#include <string>

#include "mail/Base64.h"
#include "mail/ServerAddress.h"
#include "mail/SmtpOffers.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

// These go to the log through LogProgress, which adds the line end; the status texts below go to
// the window through SetStatus.
constexpr std::u16string_view kSocketFailed = u"ソケットの作成に失敗しました";
constexpr std::u16string_view kConnectingPop = u"POP接続中・・・";
constexpr std::u16string_view kConnectingSmtp = u"SMTP接続中・・・";
constexpr std::u16string_view kConnectFailed = u"接続に失敗しました";
constexpr std::u16string_view kConnected = u"接続しました";
constexpr std::u16string_view kSendFailed = u"データ送信エラー";
constexpr std::u16string_view kMessageUnreadable = u"メールデータ読み取りエラー";
constexpr std::u16string_view kConnectionEnded = u"接続終了";
constexpr std::u16string_view kTimedOut = u"タイムアウト";
constexpr std::u16string_view kUnsafeJob = u"改行を含む宛先やユーザー名は送信できません";
constexpr std::u16string_view kTlsFailed = u"TLSの接続に失敗しました";
constexpr std::u16string_view kTlsDone = u"TLSで接続しました";
constexpr std::u16string_view kPlainRefused = u"暗号化されない接続には送信しません";

// The status text of each stage the window shows (U+3000 pads stages 7 to 11).
constexpr std::u16string_view kPopConnecting = u"POP接続中";
constexpr std::u16string_view kPopUser = u"POPログオン中";
constexpr std::u16string_view kPopPass = u"POP認証中";
constexpr std::u16string_view kPopQuit = u"POP切断中";
constexpr std::u16string_view kSmtpConnecting = u"SMTP接続中";
constexpr std::u16string_view kSmtpAfterPop = u"SMTP 応答";
constexpr std::u16string_view kSmtpHelo = u"SMTP応答";
constexpr std::u16string_view kSmtpFrom = u"SMTP送信中　　　";
constexpr std::u16string_view kSmtpTo = u"SMTP送信中・　　";
constexpr std::u16string_view kSmtpCc = u"SMTP送信中…　　";
constexpr std::u16string_view kSmtpData = u"SMTP送信中・・　";
constexpr std::u16string_view kSmtpMail = u"SMTP送信中・・・";
constexpr std::u16string_view kSmtpQuit = u"SMTP切断中";
constexpr std::u16string_view kDone = u"完了";

// SendNextCommand has no case for this step, so a reply handled while the message is streaming
// sends no command into the middle of it.
constexpr int kStreaming = 999;

// A view without a copy: the text must live until the call that uses the bytes returns.
std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::u16string Number(long long value) {
    return FromUtf8(std::to_string(value));
}

}  // namespace

MailStatusDialog::MailStatusDialog(Host& host, MailJob job) : host_(host), job_(std::move(job)) {}

// The host holds timers by client, so none may stay set once this object is gone.
MailStatusDialog::~MailStatusDialog() {
    host_.KillTimer(*this, kConnectTimer);
    host_.KillTimer(*this, kReplyTimer);
    host_.KillTimer(*this, kConnectLimitTimer);
}

void MailStatusDialog::Open() {
    step_ = 0;
    socket_.reset();
    if (job_.popBeforeSmtp) {
        stage_ = 1;
        mode_ = Mode::Pop;
        SetStatus(kPopConnecting);
    } else {
        stage_ = 5;
        mode_ = Mode::Smtp;
        SetStatus(kSmtpConnecting);
    }
    // Checked before the connect timer is set, so a refused job never opens a socket. The mode and
    // status are already set by then, and the window closes through the same posted request as a
    // finished session.
    if (!IsSafeToSend(job_)) {
        LogProgress(kUnsafeJob);
        host_.PostClose(*this);
        return;
    }
    host_.SetTimer(*this, kConnectTimer, kConnectDelayMs);
}

void MailStatusDialog::OnTimer(int timerId) {
    // Makes each timer fire once; a handler that needs it again sets it anew.
    host_.KillTimer(*this, timerId);
    switch (timerId) {
        case kConnectTimer:
            Connect();
            break;
        case kReplyTimer:
            LogProgress(kTimedOut);
            CloseConnection();
            host_.PostClose(*this);
            break;
        case kConnectLimitTimer:
            LogProgress(kConnectFailed);
            socket_.reset();
            break;
    }
}

// Runs once per phase: the mode chooses the server, the fallback port and how replies are split.
// The reader, TLS flag and extension state start afresh, so nothing carries over from the POP
// connection to the SMTP one.
void MailStatusDialog::Connect() {
    socket_ = host_.CreateSocket(*this);
    if (!socket_) {
        LogProgress(kSocketFailed);
        return;
    }
    const bool pop = mode_ == Mode::Pop;
    replies_ = ReplyReader(pop ? ReplyReader::Protocol::Pop : ReplyReader::Protocol::Smtp);
    LogProgress(pop ? kConnectingPop : kConnectingSmtp);
    const auto server =
        ParseServerAddress(pop ? job_.popServer : job_.smtpServer, pop ? kPopPort : kSmtpPort);
    if (!server) {
        LogProgress(kConnectFailed);
        socket_.reset();
        return;
    }
    // Kept for StartTls, which needs the host name again long after the address was parsed. In the
    // POP phase it holds the POP host until the next Connect replaces it.
    smtpHost_ = server->host;
    extension_ = Extension::None;
    secured_ = false;
    socket_->Connect(server->host, server->port);
    // Covers only the connect itself; OnSocketConnected stops it and hands over to the shorter
    // reply timer.
    host_.SetTimer(*this, kConnectLimitTimer, kConnectLimitMs);
}

void MailStatusDialog::OnSocketConnected(std::error_code error) {
    host_.KillTimer(*this, kConnectLimitTimer);
    if (error) {
        LogProgress(kConnectFailed);
        socket_.reset();
        return;
    }
    LogProgress(kConnected);
    // The greeting is awaited like any reply: a server that never greets ends the session.
    RestartReplyTimer();
}

void MailStatusDialog::OnSocketReadable() {
    // A notification may arrive after the socket was let go.
    if (!socket_) return;
    std::array<std::uint8_t, kReadSize> buffer;
    const Received got = socket_->Receive(buffer);
    switch (got.kind) {
        case Received::Kind::Nothing:
            return;
        case Received::Kind::Error:
            LogProgress(u"Error " + Number(got.error));
            [[fallthrough]];
        case Received::Kind::Closed:
            CloseConnection();
            host_.PostClose(*this);
            return;
        case Received::Kind::Data:
            break;
    }
    const std::string_view bytes(reinterpret_cast<const char*>(buffer.data()), got.count);
    // Taken before any reply is processed. If Feed returns three replies and the first closes the
    // connection, the epoch differs at the second and the loop ends.
    const std::uint64_t epoch = connectionEpoch_;
    for (const std::string& reply : replies_.Feed(bytes)) {
        // A reply may close the connection or start TLS: what came after it in the clear is
        // dropped.
        if (connectionEpoch_ != epoch) break;
        ProcessReply(reply);
    }
}

void MailStatusDialog::ProcessReply(const std::string& reply) {
    // Codes such as 334 and 235 belong to the login and would stop the sequence in
    // AcceptSmtpReply, so these states judge their replies themselves.
    if (mode_ == Mode::Smtp && extension_ != Extension::None) {
        ProcessExtensionReply(reply);
        return;
    }
    const bool accepted = mode_ == Mode::Smtp ? AcceptSmtpReply(reply) : AcceptPopReply(reply);
    log_.push_back(MultiByteToWide(reply));
    if (accepted) SendNextCommand();
}

// Judged by the code of the reply's last line: 220, 250 and 354 go on, 221 ends the session,
// anything else stops the sequence until the reply timer runs out.
bool MailStatusDialog::AcceptSmtpReply(const std::string& reply) {
    // The code is empty when none could be read; an empty optional equals no number, so such a
    // reply is refused too.
    const auto code = SmtpReplyCode(reply);
    if (code == 220 || code == 250 || code == 354) {
        RestartReplyTimer();
        return true;
    }
    if (code == 221) {
        host_.KillTimer(*this, kReplyTimer);
        CloseConnection();
        stage_ = kStageDelivered;
        SetStatus(kDone);
        host_.PostClose(*this);
    }
    return false;
}

// A reply that is not OK leaves the reply timer running, which then ends the session.
bool MailStatusDialog::AcceptPopReply(const std::string& reply) {
    if (!PopReplyIsOk(reply)) return false;
    host_.KillTimer(*this, kReplyTimer);
    // Step 3 means the OK answers QUIT. The POP connection is closed and the SMTP phase begins
    // with a fresh connect timer; returning false keeps the caller from sending a command on the
    // socket just closed.
    if (step_ == 3) {
        CloseConnection();
        mode_ = Mode::Smtp;
        step_ = 0;
        host_.SetTimer(*this, kConnectTimer, kConnectDelayMs);
        stage_ = 5;
        SetStatus(kSmtpAfterPop);
        return false;
    }
    RestartReplyTimer();
    return true;
}

// step_ names the command to send now, and Advance stores the one after it. The server's greeting
// triggers step 0 in both modes. Steps without a case, such as 7 after quit, send nothing and wait
// for the closing reply.
void MailStatusDialog::SendNextCommand() {
    if (mode_ == Mode::Pop) {
        switch (step_) {
            case 0:
                Advance(1, 2, kPopUser);
                SendWithEcho("USER " + job_.popUser + "\r\n", {});
                return;
            case 1:
                Advance(2, 3, kPopPass);
                // The echo stands in for the command in the log, so the password itself is not
                // written there.
                SendWithEcho("PASS " + job_.popPassword + "\r\n",
                             u"PASS " + std::u16string(job_.popPassword.size(), u'*') + u"\r\n");
                return;
            case 2:
                Advance(3, 4, kPopQuit);
                SendWithEcho("QUIT\r\n", {});
                return;
        }
        return;
    }
    switch (step_) {
        case 0:
            Advance(1, 6, kSmtpHelo);
            // Set before sending, so the reply goes to ProcessExtensionReply. step_ is already 1,
            // so MAIL FROM follows once that path is done.
            extension_ = Extension::Ehlo;
            SendWithEcho("EHLO 127.0.0.1\r\n", {});
            return;
        case 1:
            Advance(2, 7, kSmtpFrom);
            // The envelope lines are sent as the job holds them; no line end is added here.
            SendWithEcho(job_.mailFromLine, {});
            return;
        case 2:
            // Without a Cc the steps run 2, 4, 5 and stage 9 is skipped; with one they run 2, 3,
            // 4, 5.
            Advance(job_.rcptCcLine.empty() ? 4 : 3, 8, kSmtpTo);
            SendWithEcho(job_.rcptToLine, {});
            return;
        case 3:
            Advance(4, 9, kSmtpCc);
            SendWithEcho(job_.rcptCcLine, {});
            return;
        case 4:
            Advance(5, 10, kSmtpData);
            SendWithEcho("DATA\r\n", {});
            return;
        case 5:
            StreamMessage();
            return;
        case 6:
            Advance(7, 12, kSmtpQuit);
            SendWithEcho("quit\r\n", {});
            return;
    }
}

// Between EHLO and MAIL FROM: TLS and AUTH as the server offers them, then the handheld's
// sequence goes on. Refusals stop the sequence until the reply timer runs out, as elsewhere.
void MailStatusDialog::ProcessExtensionReply(const std::string& reply) {
    const auto code = SmtpReplyCode(reply);
    log_.push_back(MultiByteToWide(reply));
    // extension_ must be None before the next command, or the reply to MAIL FROM would be taken
    // for one of this exchange. With step_ at 1, the command sent is MAIL FROM.
    const auto proceed = [this] {
        extension_ = Extension::None;
        RestartReplyTimer();
        SendNextCommand();
    };
    switch (extension_) {
        case Extension::Ehlo:
            if (code == 250) {
                RestartReplyTimer();
                AfterEhlo(reply);
            } else if (code && *code >= 500 && !secured_) {
                extension_ = Extension::Helo;
                RestartReplyTimer();
                SendWithEcho("HELO 127.0.0.1\r\n", {});
            }
            return;
        case Extension::Helo:
            if (code != 250) return;
            // A HELO reply offers no extensions, so TLS cannot follow and a job that demands it
            // ends here.
            if (job_.refusePlain) {
                RefusePlain();
                return;
            }
            proceed();
            return;
        case Extension::StartTls:
            if (code == 220) {
                host_.KillTimer(*this, kReplyTimer);
                extension_ = Extension::Handshake;
                // Clear drops a partly received reply and the epoch drops complete ones from the
                // same read. Bytes sent before the handshake must not count as replies inside TLS.
                replies_.Clear();
                ++connectionEpoch_;
                // The handshake gets its own full timeout; OnSocketSecured or the timer ends the
                // wait.
                RestartReplyTimer();
                socket_->StartTls(smtpHost_);
            } else if (code) {
                if (job_.refusePlain) {
                    RefusePlain();
                } else {
                    // Goes on in the clear and without a login, since AfterEhlo, the one place
                    // that starts AUTH, is not reached again.
                    proceed();
                }
            }
            return;
        // AUTH LOGIN takes three replies: 334 asks for the user, a second 334 for the password,
        // and 235 accepts. Each answer is a bare base64 line, so "user" goes out as "dXNlcg==".
        case Extension::AuthLoginUser:
            if (code != 334) return;
            extension_ = Extension::AuthLoginPassword;
            RestartReplyTimer();
            SendWithEcho(EncodeBase64(Bytes(job_.authUser)) + "\r\n", {});
            return;
        case Extension::AuthLoginPassword:
            if (code != 334) return;
            extension_ = Extension::AuthLoginDone;
            RestartReplyTimer();
            SendWithEcho(EncodeBase64(Bytes(job_.authPassword)) + "\r\n", u"****\r\n");
            return;
        // Both logins end alike: 235 leads to MAIL FROM, and any other code waits for the reply
        // timer.
        case Extension::AuthPlain:
        case Extension::AuthLoginDone:
            if (code == 235) proceed();
            return;
        case Extension::Handshake:
        case Extension::None:
            return;
    }
}

// Runs after each accepted EHLO, so twice when TLS is used. The first pass asks for TLS if
// offered; the second skips that because secured_ is set and goes on to the login. PLAIN is
// preferred when both logins are offered.
void MailStatusDialog::AfterEhlo(const std::string& reply) {
    const SmtpOffers offers = ParseSmtpOffers(reply);
    if (!secured_ && offers.startTls) {
        extension_ = Extension::StartTls;
        SendWithEcho("STARTTLS\r\n", {});
        return;
    }
    if (!secured_ && job_.refusePlain) {
        RefusePlain();
        return;
    }
    // The login goes only inside TLS.
    if (secured_ && !job_.authUser.empty() && offers.authPlain) {
        extension_ = Extension::AuthPlain;
        // The parts are NUL, user, NUL, password; the empty part before the first NUL means no
        // separate authorisation identity. User "ab" with password "cd" gives 6 bytes, or 8 base64
        // characters. The NUL is added as a char because a string literal would end at it.
        const std::string credentials = '\0' + job_.authUser + '\0' + job_.authPassword;
        SendWithEcho("AUTH PLAIN " + EncodeBase64(Bytes(credentials)) + "\r\n",
                     u"AUTH PLAIN ****\r\n");
        return;
    }
    if (secured_ && !job_.authUser.empty() && offers.authLogin) {
        extension_ = Extension::AuthLoginUser;
        SendWithEcho("AUTH LOGIN\r\n", {});
        return;
    }
    // Reached without a login when the job has no user, the connection is plain, or neither method
    // is offered.
    extension_ = Extension::None;
    SendNextCommand();
}

void MailStatusDialog::OnSocketSecured(std::error_code error) {
    // Accepts the notification only while a handshake is awaited on a live socket, so a late one
    // cannot restart the sequence.
    if (!socket_ || extension_ != Extension::Handshake) return;
    // A failed handshake ends the session even when plain connections are allowed; the message is
    // not retried in the clear.
    if (error) {
        LogProgress(kTlsFailed);
        CloseConnection();
        host_.PostClose(*this);
        return;
    }
    secured_ = true;
    LogProgress(kTlsDone);
    // Offers made before TLS no longer count, so the server is asked again. AUTH is often offered
    // only now.
    extension_ = Extension::Ehlo;
    RestartReplyTimer();
    SendWithEcho("EHLO 127.0.0.1\r\n", {});
}

// Called before MAIL FROM, so neither the addresses nor the message have been sent.
void MailStatusDialog::RefusePlain() {
    LogProgress(kPlainRefused);
    CloseConnection();
    host_.PostClose(*this);
}

// The step moves on before the command goes out, so a notification handled while sending
// never sends it twice.
void MailStatusDialog::Advance(int nextStep, int stage, std::u16string_view status) {
    step_ = nextStep;
    stage_ = stage;
    SetStatus(status);
}

// An empty echo logs the command itself; commands with a password pass a masked one. A failed send
// is only logged, and the missing reply then lets the timer end the session.
void MailStatusDialog::SendWithEcho(std::string_view command, std::u16string echo) {
    log_.push_back(echo.empty() ? MultiByteToWide(command) : std::move(echo));
    if (!socket_ || !socket_->Send(Bytes(command))) LogProgress(kSendFailed);
}

// The message file goes out as it is, in chunks, without echo and without the reply timer;
// dot-stuffing and line ends were settled when it was composed.
void MailStatusDialog::StreamMessage() {
    // A long message may take more than the 7 seconds allowed for a reply, so the timer starts
    // again only after the final period.
    host_.KillTimer(*this, kReplyTimer);
    step_ = kStreaming;
    File file = File::OpenForReading(job_.messageFile);
    if (!file.IsOpen()) {
        LogProgress(kMessageUnreadable);
    } else {
        std::array<std::uint8_t, kChunkSize> chunk;
        long long total = 0;
        for (;;) {
            const std::size_t count = file.Read(chunk.data(), chunk.size());
            // The empty read at the end skips the send but still updates the status. With full
            // reads, a 1200-byte file goes out as 512, 512 and 176 bytes, and the status shows
            // 512, 1024, 1200 and 1200 again.
            if (count > 0 && (!socket_ || !socket_->Send({chunk.data(), count}))) {
                LogProgress(kSendFailed);
                break;
            }
            total += static_cast<long long>(count);
            SetStatus(u"SMTP送信中 " + Number(total));
            if (count == 0) break;
        }
    }
    // The leading CR LF puts the period on a line of its own even when the message does not end
    // with a line end.
    SendWithEcho("\r\n.\r\n", {});
    step_ = 6;
    RestartReplyTimer();
    stage_ = 11;
    SetStatus(kSmtpMail);
}

// Shuts down the sending side and reads what the peer still had to say before letting go.
void MailStatusDialog::CloseConnection() {
    if (socket_) {
        socket_->ShutdownSending();
        std::array<std::uint8_t, 50> discard;
        // Stops at the first result that is not data, whether nothing is waiting, the peer has
        // closed or an error occurred.
        while (socket_->Receive(discard).kind == Received::Kind::Data) {
        }
        socket_.reset();
    }
    // Also done without a socket, so a later connection starts with an empty reader and a new
    // epoch.
    replies_.Clear();
    ++connectionEpoch_;
    LogProgress(kConnectionEnded);
}

void MailStatusDialog::Close() {
    // Both flags are set before the calls they guard: a nested Close neither shuts the connection
    // down twice nor calls the callback twice. The callback comes last, when no timer is left.
    if (ended_) return;
    if (!closedOnce_) {
        closedOnce_ = true;
        CloseConnection();
    }
    host_.KillTimer(*this, kConnectTimer);
    host_.KillTimer(*this, kReplyTimer);
    host_.KillTimer(*this, kConnectLimitTimer);
    ended_ = true;
    if (closeWindow_) closeWindow_();
}

void MailStatusDialog::OnCloseRequest() {
    Close();
}

// Gives each step its full 7 seconds, counted from the latest restart and not from the start of
// the session.
void MailStatusDialog::RestartReplyTimer() {
    host_.KillTimer(*this, kReplyTimer);
    host_.SetTimer(*this, kReplyTimer, kReplyTimeoutMs);
}

void MailStatusDialog::SetStatus(std::u16string_view status) {
    status_ = status;
    if (statusChanged_) statusChanged_();
}

void MailStatusDialog::LogProgress(std::u16string_view message) {
    log_.push_back(std::u16string(message) + u"\r\n");
}

}  // namespace dorimo
