#pragma once

#include <string_view>

namespace dorimo {

// What a server's reply to EHLO offers of the extensions the session uses.
struct SmtpOffers {
    bool startTls = false;
    bool authPlain = false;
    bool authLogin = false;
};
SmtpOffers ParseSmtpOffers(std::string_view ehloReply);

}  // namespace dorimo
