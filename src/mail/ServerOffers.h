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

// Whether a POP3 server's reply to CAPA (RFC 2449) offers STLS (RFC 2595).
bool PopOffersStls(std::string_view capaReply);

}  // namespace dorimo
