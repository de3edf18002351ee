#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mail/MailJob.h"
#include "mail/ReplyReader.h"
#include "platform/Host.h"

namespace dorimo {

// The mail session window's logic: it delivers one composed message, optionally logging in to
// a POP3 server first (POP before SMTP). It advances only on its timers and on the socket's
// notifications, walks a fixed command sequence driven by the server's replies, and ends with
// `stage` telling how far it came (13: delivered). The window around it shows the status text
// and the "閉じる" button; the log stays hidden.
//
// Beyond the handheld, so that mail reaches real providers: the SMTP phase greets with EHLO
// (HELO when the server does not know it) and, while `stage` stays 6, upgrades to TLS when the
// server offers STARTTLS and logs in with AUTH PLAIN or LOGIN when it offers that inside TLS.
class MailStatusDialog final : public DialogModel,
                               public TimerClient,
                               public CloseClient,
                               public SocketClient {
  public:
    static constexpr int kConnectTimer = 1;       // connects, 100 ms after it is set
    static constexpr int kReplyTimer = 2;         // ends the session without an accepted reply
    static constexpr int kConnectLimitTimer = 3;  // gives up on a connect that does not end
    static constexpr unsigned kConnectDelayMs = 100;
    static constexpr unsigned kReplyTimeoutMs = 7000;
    static constexpr unsigned kConnectLimitMs = 30000;
    static constexpr std::size_t kReadSize = 1023;
    static constexpr std::size_t kChunkSize = 512;
    static constexpr int kStageDelivered = 13;

    static constexpr std::u16string_view kTitle = u"メール送信";
    static constexpr std::u16string_view kHeading = u"メール送信中・・・";
    static constexpr std::u16string_view kGroupLabel = u"Mail Status";
    static constexpr std::u16string_view kCloseButton = u"閉じる";

    enum class Mode { Pop = 1, Smtp = 2 };

    MailStatusDialog(Host& host, MailJob job);
    ~MailStatusDialog() override;
    MailStatusDialog(const MailStatusDialog&) = delete;
    MailStatusDialog& operator=(const MailStatusDialog&) = delete;

    // The window has opened: the session starts.
    void Open();
    // "閉じる", and the window's own close: closes the connection (once) and ends the window.
    void Close();

    // The front end closes the window when the session ends; it repaints on status changes.
    void SetCloseWindow(std::function<void()> closeWindow) {
        closeWindow_ = std::move(closeWindow);
    }
    void SetStatusChanged(std::function<void()> changed) { statusChanged_ = std::move(changed); }

    int stage() const { return stage_; }
    Mode mode() const { return mode_; }
    int step() const { return step_; }
    const std::u16string& status() const { return status_; }
    // One entry per progress message (ending in CR LF), reply and echoed command, in order.
    const std::vector<std::u16string>& log() const { return log_; }
    bool ended() const { return ended_; }

    void OnTimer(int timerId) override;
    void OnCloseRequest() override;
    void OnSocketConnected(std::error_code error) override;
    void OnSocketReadable() override;
    void OnSocketSecured(std::error_code error) override;

  private:
    // Where the session is between the greeting and MAIL FROM.
    enum class Extension {
        None,
        Ehlo,
        Helo,
        StartTls,
        Handshake,
        AuthPlain,
        AuthLoginUser,
        AuthLoginPassword,
        AuthLoginDone
    };

    void Connect();
    void ProcessExtensionReply(const std::string& reply);
    void AfterEhlo(const std::string& reply);
    void RefusePlain();
    void ProcessReply(const std::string& reply);
    bool AcceptSmtpReply(const std::string& reply);
    bool AcceptPopReply(const std::string& reply);
    void SendNextCommand();
    void Advance(int nextStep, int stage, std::u16string_view status);
    void SendWithEcho(std::string_view command, std::u16string echo);
    void StreamMessage();
    void CloseConnection();
    void RestartReplyTimer();
    void SetStatus(std::u16string_view status);
    void LogProgress(std::u16string_view message);

    Host& host_;
    MailJob job_;
    Mode mode_ = Mode::Smtp;
    int step_ = 0;
    int stage_ = 5;
    std::unique_ptr<StreamSocket> socket_;
    std::uint64_t connectionEpoch_ = 0;  // changes when buffered replies no longer count
    std::string smtpHost_;
    Extension extension_ = Extension::None;
    bool secured_ = false;
    ReplyReader replies_{ReplyReader::Protocol::Smtp};
    bool closedOnce_ = false;
    bool ended_ = false;
    std::u16string status_ = u"Static";
    std::vector<std::u16string> log_;
    std::function<void()> closeWindow_;
    std::function<void()> statusChanged_;
};

}  // namespace dorimo
