// The SMTP phase: the handheld's command sequence, TLS and AUTH between EHLO and MAIL FROM, and
// the message streamed as the connection takes it.
#include <array>

#include "crypto/SecureWipe.h"
#include "mail/Base64.h"
#include "mail/MailSession.h"
#include "mail/MailSessionTexts.h"
#include "mail/ServerAddress.h"
#include "mail/ServerOffers.h"
#include "platform/CodePage.h"

namespace dorimo {
namespace {

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Judged by the code of the reply's last line: 220, 250 and 354 move the sequence on, whatever
// it waits for; 221 ends the session, delivered only when it answers the quit; anything else
// stops the sequence until the reply timer runs out.
void MailSession::SmtpReply(const std::string& reply) {
    const auto code = SmtpReplyCode(reply);
    if (code == 221) {
        if (smtpStep_ != SmtpStep::Quit) {
            End(SessionStop::ServerQuit, reply);
            return;
        }
        Advance(MailStage::Delivered, texts::kDone);
        End(SessionStop::Delivered);
        return;
    }
    if (SmtpExtensionReply(reply)) return;
    if (code != 220 && code != 250 && code != 354) return;
    // Replies that arrive while the message goes out do not count for it.
    if (smtpStep_ == SmtpStep::Message) return;
    RestartReplyTimer();
    switch (smtpStep_) {
        case SmtpStep::Greeting:
            smtpStep_ = SmtpStep::Ehlo;
            Advance(MailStage::HeloSent, texts::kSmtpHelo);
            SendEhlo("EHLO");
            return;
        case SmtpStep::MailFrom:
            smtpStep_ = SmtpStep::RcptTo;
            Advance(MailStage::RcptToSent, texts::kSmtpTo);
            SendWithEcho(job_.rcptToLine);
            return;
        case SmtpStep::RcptTo:
            if (!job_.rcptCcLine.empty()) {
                smtpStep_ = SmtpStep::RcptCc;
                Advance(MailStage::RcptCcSent, texts::kSmtpCc);
                SendWithEcho(job_.rcptCcLine);
                return;
            }
            [[fallthrough]];
        case SmtpStep::RcptCc:
            smtpStep_ = SmtpStep::Data;
            Advance(MailStage::DataSent, texts::kSmtpData);
            SendWithEcho("DATA\r\n");
            return;
        case SmtpStep::Data:
            StartMessage();
            return;
        case SmtpStep::Terminator:
            smtpStep_ = SmtpStep::Quit;
            Advance(MailStage::QuitSent, texts::kSmtpQuit);
            SendWithEcho("quit\r\n");
            return;
        default:
            return;
    }
}

// Between EHLO and MAIL FROM: TLS and AUTH as the server offers them, then the handheld's
// sequence goes on. Refusals stop the sequence until the reply timer runs out, as elsewhere.
// False when the session is not between them.
bool MailSession::SmtpExtensionReply(const std::string& reply) {
    const auto code = SmtpReplyCode(reply);
    switch (smtpStep_) {
        case SmtpStep::Ehlo:
            if (code == 250) {
                RestartReplyTimer();
                AfterEhlo(reply);
            } else if (code && *code >= 500 && !secured_) {
                smtpStep_ = SmtpStep::Helo;
                RestartReplyTimer();
                SendEhlo("HELO");
            }
            return true;
        case SmtpStep::Helo:
            if (code != 250) return true;
            if (job_.refusePlain) {
                RefusePlain(SessionStop::PlainRefused);
                return true;
            }
            RestartReplyTimer();
            SendMailFrom();
            return true;
        case SmtpStep::StartTls:
            if (code == 220) {
                StartTls();
            } else if (code && job_.refusePlain) {
                RefusePlain(SessionStop::TlsRefused, reply);
            } else if (code) {
                RestartReplyTimer();
                SendMailFrom();
            }
            return true;
        case SmtpStep::AuthLoginUser:
            if (code != 334) return true;
            smtpStep_ = SmtpStep::AuthLoginPassword;
            RestartReplyTimer();
            SendWithEcho(EncodeBase64(Bytes(job_.authUser)) + "\r\n");
            return true;
        case SmtpStep::AuthLoginPassword: {
            if (code != 334) return true;
            smtpStep_ = SmtpStep::AuthLoginDone;
            RestartReplyTimer();
            std::string encoded = EncodeBase64(Bytes(job_.authPassword));
            encoded.append("\r\n");
            SendWithEcho(encoded, u"****\r\n");
            WipeText(encoded);
            return true;
        }
        case SmtpStep::AuthPlain:
        case SmtpStep::AuthLoginDone:
            if (code == 235) {
                RestartReplyTimer();
                SendMailFrom();
            }
            return true;
        case SmtpStep::Handshake:
            return true;
        default:
            return false;
    }
}

void MailSession::AfterEhlo(const std::string& reply) {
    const SmtpOffers offers = ParseSmtpOffers(reply);
    if (!secured_ && offers.startTls) {
        smtpStep_ = SmtpStep::StartTls;
        SendWithEcho("STARTTLS\r\n");
        return;
    }
    if (!secured_ && job_.refusePlain) {
        RefusePlain(SessionStop::PlainRefused);
        return;
    }
    // The login goes only inside TLS.
    const bool login = secured_ && !job_.authUser.empty();
    if (login && offers.authPlain) {
        smtpStep_ = SmtpStep::AuthPlain;
        std::string credentials;
        credentials.reserve(job_.authUser.size() + job_.authPassword.size() + 2);
        credentials.append(1, '\0').append(job_.authUser).append(1, '\0').append(job_.authPassword);
        std::string command = EncodeBase64(Bytes(credentials));
        command.insert(0, "AUTH PLAIN ").append("\r\n");
        SendWithEcho(command, u"AUTH PLAIN ****\r\n");
        WipeText(command);
        WipeText(credentials);
        return;
    }
    if (login && offers.authLogin) {
        smtpStep_ = SmtpStep::AuthLoginUser;
        SendWithEcho("AUTH LOGIN\r\n");
        return;
    }
    SendMailFrom();
}

// EHLO or HELO with this end's address in brackets, as RFC 5321 asks of a client without a
// name of its own.
void MailSession::SendEhlo(std::string_view verb) {
    SendWithEcho(std::string(verb) + " " +
                 HeloDomain(socket_ ? socket_->LocalAddress() : std::string()) + "\r\n");
}

void MailSession::SendMailFrom() {
    smtpStep_ = SmtpStep::MailFrom;
    Advance(MailStage::MailFromSent, texts::kSmtpFrom);
    SendWithEcho(job_.mailFromLine);
}

void MailSession::SmtpSecured() {
    smtpStep_ = SmtpStep::Ehlo;
    SendEhlo("EHLO");
}

// The message file goes out as it is, in chunks, without echo and without the reply timer;
// dot-stuffing and line ends were settled when it was composed. A server that stops taking it
// ends the session after kStallLimitMs.
void MailSession::StartMessage() {
    host_.KillTimer(*this, kReplyTimer);
    smtpStep_ = SmtpStep::Message;
    message_ = File::OpenForReading(job_.messageFile);
    if (!message_.IsOpen()) {
        log_.Progress(texts::kMessageUnreadable);
        FinishMessage();
        return;
    }
    messageTotal_ = 0;
    chunkBytes_ = 0;
    host_.SetTimer(*this, kStallTimer, kStallLimitMs);
    StreamMessage();
}

// As many chunks as the connection takes, at most kChunksPerWakeUp before the window's other
// events have their turn; each chunk taken shows the running total.
void MailSession::StreamMessage() {
    for (std::size_t chunks = 0;; ++chunks) {
        if (chunkBytes_ > 0) {
            switch (Flush()) {
                case Flushed::Waiting:
                    return;
                case Flushed::Failed:
                    log_.Progress(texts::kSendFailed);
                    FinishMessage();
                    return;
                case Flushed::All:
                    break;
            }
            messageTotal_ += static_cast<long long>(chunkBytes_);
            chunkBytes_ = 0;
            host_.SetTimer(*this, kStallTimer, kStallLimitMs);
            ShowMessageTotal();
        }
        if (chunks == kChunksPerWakeUp) {
            socket_->NotifyWhenWritable();
            return;
        }
        std::array<std::uint8_t, kChunkSize> chunk;
        const std::size_t count = message_.Read(chunk.data(), chunk.size());
        if (count == 0) {
            ShowMessageTotal();
            FinishMessage();
            return;
        }
        outgoing_.insert(outgoing_.end(), chunk.begin(), chunk.begin() + count);
        chunkBytes_ = count;
    }
}

// "SMTP送信中 1024"
void MailSession::ShowMessageTotal() {
    SetStatus(FillIn(texts::kSmtpSending, MultiByteToWide(std::to_string(messageTotal_))));
}

void MailSession::FinishMessage() {
    message_.Close();
    host_.KillTimer(*this, kStallTimer);
    chunkBytes_ = 0;
    smtpStep_ = SmtpStep::Terminator;
    SendWithEcho("\r\n.\r\n");
    RestartReplyTimer();
    Advance(MailStage::MessageSent, texts::kSmtpMail);
}

}  // namespace dorimo
