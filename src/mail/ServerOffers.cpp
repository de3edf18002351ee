/*
 * Reads from a server's multi-line reply which extensions it offers, for SMTP and for POP3. Both
 * parsers walk the reply through ForEachLaterLine, which skips the first line, and compare in
 * upper case, so the server's spelling doesn't matter.
 */
#include "mail/ServerOffers.h"

#include <string>
#include <utility>

namespace dorimo {
namespace {

// Changes ASCII letters only, so the result doesn't depend on the locale.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Calls `take` with each line after the first (which answers), without its line end.
template <class Take>
void ForEachLaterLine(std::string_view reply, Take take) {
    bool first = true;
    while (!reply.empty()) {
        const std::size_t end = reply.find('\n');
        std::string_view line = reply.substr(0, end);
        reply = end == std::string_view::npos ? std::string_view() : reply.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!std::exchange(first, false)) take(line);
    }
}

}  // namespace

SmtpOffers ParseSmtpOffers(std::string_view reply) {
    SmtpOffers offers;
    // Each line after the greeting names an extension after "250-" or "250 ".
    ForEachLaterLine(reply, [&](std::string_view line) {
        // Guards the substr below, which throws when the line is shorter than the four characters
        // it skips.
        if (line.size() < 4) return;
        // The added space lets the last word match like the others: "250-AUTH LOGIN PLAIN" becomes
        // "AUTH LOGIN PLAIN ", where " PLAIN " is found, while a longer word such as "PLAINX" is
        // not.
        const std::string words = Upper(line.substr(4)) + " ";
        if (words == "STARTTLS ") offers.startTls = true;
        if (words.starts_with("AUTH ") || words.starts_with("AUTH=")) {
            // Or-ing keeps what an earlier AUTH line offered when the reply has several.
            offers.authPlain |= words.find(" PLAIN ") != std::string::npos ||
                                words.find("=PLAIN ") != std::string::npos;
            offers.authLogin |= words.find(" LOGIN ") != std::string::npos ||
                                words.find("=LOGIN ") != std::string::npos;
        }
    });
    return offers;
}

bool PopOffersStls(std::string_view reply) {
    if (!reply.starts_with("+OK")) return false;
    bool offered = false;
    ForEachLaterLine(reply, [&](std::string_view line) { offered |= Upper(line) == "STLS"; });
    return offered;
}

}  // namespace dorimo
