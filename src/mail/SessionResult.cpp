/*
 * Turns the stage a mail session ended at into status text by using it as an index, so the table
 * order must follow the stage numbers; a stage such as -1 or 14 reads as idle.
 */
#include "mail/SessionResult.h"

#include <array>

namespace dorimo {

std::u16string_view SessionResultText(int stage) {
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
    return stage >= 0 && stage < static_cast<int>(kTexts.size()) ? kTexts[stage] : kIdle;
}

}  // namespace dorimo
