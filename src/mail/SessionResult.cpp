#include "mail/SessionResult.h"

#include <array>

namespace dorimo {

std::u16string_view SessionResultText(MailStage stage) {
    static constexpr std::array<std::u16string_view, 14> kTexts = {
        kIdle,
        u"POP Logon Err",
        u"POP User Err",
        u"POP Pass Err",
        u"POP Quit Err",
        u"SMTP Logon Err",
        u"SMTP Conn Err",
        u"SMTP From Err",
        u"SMTP To Err",
        u"SMTP Cc Err",
        u"SMTP Data Err",
        u"SMTP Mail Err",
        u"SMTP Quit Err",
        kDelivered,
    };
    const auto index = static_cast<std::size_t>(stage);
    return index < kTexts.size() ? kTexts[index] : kIdle;
}

}  // namespace dorimo
