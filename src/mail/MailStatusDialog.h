#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "mail/MailJob.h"
#include "mail/MailSession.h"
#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The mail session window (title "メール送信"): it runs one MailSession from the moment it opens,
// shows its status in the "Mail Status" group, and closes when the session ends or "閉じる" is
// pressed, whatever the session was doing. The session's log stays hidden.
class MailStatusDialog final : public DialogModel, public CloseClient {
  public:
    static constexpr ScreenText kTitle = Tr(u"メール送信");
    static constexpr ScreenText kHeading = Tr(u"メール送信中・・・");
    static constexpr ScreenText kGroupLabel = Tr(u"Mail Status");
    static constexpr ScreenText kCloseButton = Tr(u"閉じる");

    MailStatusDialog(Host& host, MailJob job);
    MailStatusDialog(const MailStatusDialog&) = delete;
    MailStatusDialog& operator=(const MailStatusDialog&) = delete;

    // The window has opened: the session starts.
    void Open();
    // "閉じる", and the window's own close: ends the session and the window.
    void Close();

    // The front end closes the window when asked; it repaints on status changes.
    void SetCloseWindow(std::function<void()> closeWindow) {
        closeWindow_ = std::move(closeWindow);
    }
    void SetStatusChanged(std::function<void()> changed) {
        session_.SetStatusChanged(std::move(changed));
    }

    const MailSession& session() const { return session_; }
    const std::u16string& status() const { return session_.status(); }
    bool closed() const { return closed_; }

    // The session ended itself: the window closes once the current handler has returned.
    void OnCloseRequest() override;

  private:
    Host& host_;
    MailSession session_;
    bool closed_ = false;
    std::function<void()> closeWindow_;
};

}  // namespace dorimo
