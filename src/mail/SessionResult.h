#pragma once

#include <string_view>

#include "platform/Translation.h"

#include "platform/Translation.h"

namespace dorimo {

inline constexpr ScreenText kDelivered = Tr(u"送信完了");
inline constexpr ScreenText kIdle = Tr(u"待機中");

// How far a mail session came: each stage is set as its command goes out, and the last one
// reached is the session's result. The numbers are the handheld's.
enum class MailStage : int {
    PopConnecting = 1,
    PopUserSent = 2,
    PopPassSent = 3,
    PopQuitSent = 4,
    SmtpConnecting = 5,
    HeloSent = 6,
    MailFromSent = 7,
    RcptToSent = 8,
    RcptCcSent = 9,
    DataSent = 10,
    MessageSent = 11,
    QuitSent = 12,
    Delivered = 13,
};

// What the send-mail dialog's status line says after a session that ended at `stage`:
// delivered, or the step that failed ("SMTP To Err").
std::u16string_view SessionResultText(MailStage stage);

}  // namespace dorimo
