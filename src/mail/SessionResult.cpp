/*
 * Maps the stage a mail session ended at to its status text, using the stage's number as index, so
 * the table must keep the order of MailStage; RcptCcSent, 9, gives "SMTP Cc Err".
 */
#include "mail/SessionResult.h"

#include <array>

namespace dorimo {

std::u16string_view SessionResultText(MailStage stage) {
    static constexpr std::array<ScreenText, 14> kTexts = {
        kIdle,
        Tr(u"POP Logon Err"),
        Tr(u"POP User Err"),
        Tr(u"POP Pass Err"),
        Tr(u"POP Quit Err"),
        Tr(u"SMTP Logon Err"),
        Tr(u"SMTP Conn Err"),
        Tr(u"SMTP From Err"),
        Tr(u"SMTP To Err"),
        Tr(u"SMTP Cc Err"),
        Tr(u"SMTP Data Err"),
        Tr(u"SMTP Mail Err"),
        Tr(u"SMTP Quit Err"),
        kDelivered,
    };
    // A negative stage turns into a huge index here, so it too falls back to the idle text.
    const auto index = static_cast<std::size_t>(stage);
    return index < kTexts.size() ? kTexts[index] : kIdle;
}

}  // namespace dorimo
