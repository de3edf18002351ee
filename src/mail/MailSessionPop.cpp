// The POP phase of POP before SMTP: a login and a logout, inside TLS when the server offers it.
#include "crypto/SecureWipe.h"
#include "mail/MailSession.h"
#include "mail/MailSessionTexts.h"
#include "mail/ServerOffers.h"

namespace dorimo {

// A reply without "+OK" is not taken: the sequence waits until the reply timer runs out, except
// for CAPA and STLS, which may be refused.
void MailSession::PopReply(const std::string& reply) {
    const bool ok = PopReplyIsOk(reply);
    switch (popStep_) {
        case PopStep::Greeting:
            if (!ok) return;
            RestartReplyTimer();
            if (secured_) {
                PopLogin();
                return;
            }
            popStep_ = PopStep::Capabilities;
            replies_.ExpectMultiLine();
            SendWithEcho("CAPA\r\n");
            return;
        case PopStep::Capabilities:
            RestartReplyTimer();
            PopCapabilities(reply);
            return;
        case PopStep::StartTls:
            RestartReplyTimer();
            if (ok) {
                StartTls();
            } else if (job_.refusePlain) {
                RefusePlain(SessionStop::TlsRefused, reply);
            } else {
                PopLogin();
            }
            return;
        case PopStep::Handshake:
            return;
        case PopStep::User: {
            if (!ok) return;
            RestartReplyTimer();
            popStep_ = PopStep::Pass;
            Advance(MailStage::PopPassSent, texts::kPopPass);
            std::string command;
            command.reserve(job_.popPassword.size() + 7);
            command.append("PASS ").append(job_.popPassword).append("\r\n");
            SendWithEcho(command,
                         u"PASS " + std::u16string(job_.popPassword.size(), u'*') + u"\r\n");
            WipeText(command);
            return;
        }
        case PopStep::Pass:
            if (!ok) return;
            RestartReplyTimer();
            popStep_ = PopStep::Quit;
            Advance(MailStage::PopQuitSent, texts::kPopQuit);
            SendWithEcho("QUIT\r\n");
            return;
        case PopStep::Quit:
            if (!ok) return;
            // The SMTP connection is made 100 ms later, on a new socket.
            host_.KillTimer(*this, kReplyTimer);
            CloseConnection();
            phase_ = Phase::Smtp;
            smtpStep_ = SmtpStep::Greeting;
            host_.SetTimer(*this, kConnectTimer, kConnectDelayMs);
            Advance(MailStage::SmtpConnecting, texts::kSmtpAfterPop);
            return;
    }
}

void MailSession::PopCapabilities(const std::string& reply) {
    if (PopOffersStls(reply)) {
        popStep_ = PopStep::StartTls;
        SendWithEcho("STLS\r\n");
        return;
    }
    PopLogin();
}

// USER and PASS go in the clear only when the settings allow it.
void MailSession::PopLogin() {
    if (!secured_ && job_.refusePlain) {
        RefusePlain(SessionStop::PlainRefused);
        return;
    }
    popStep_ = PopStep::User;
    Advance(MailStage::PopUserSent, texts::kPopUser);
    SendWithEcho("USER " + job_.popUser + "\r\n");
}

void MailSession::PopSecured() {
    if (implicitTls_) {
        popStep_ = PopStep::Greeting;  // POP3S greets inside TLS
    } else {
        PopLogin();
    }
}

}  // namespace dorimo
