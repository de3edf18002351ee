/*
 * Splits a typed server field into host and port, and builds the name this end gives itself in
 * EHLO and HELO. ParseServerAddress trims the field, decides from its brackets and colons where
 * the host stops, and hands a port to ParsePort. A field it can't accept gives nullopt, not a
 * guess. HeloDomain works separately, from the local address first and the machine's name second.
 */
#include "mail/ServerAddress.h"

#include <unistd.h>

#include <array>
#include <charconv>

#include "platform/Utf8.h"

namespace dorimo {
namespace {

// Takes plain decimal only: from_chars accepts no sign or leading blank for an unsigned value, and
// the check on `end` refuses trailing characters, so "25x" fails. "70000" parses but falls to the
// range check, which also makes the narrowing cast lossless.
std::optional<std::uint16_t> ParsePort(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > 65535) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

// A name of letters, digits, hyphens and dots, as a domain is written.
bool IsHostName(std::string_view name) {
    if (name.empty() || name.front() == '.' || name.front() == '-') return false;
    for (const char c : name) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit && c != '-' && c != '.') return false;
    }
    return true;
}

}  // namespace

std::optional<ServerAddress> ParseServerAddress(std::u16string_view text,
                                                std::uint16_t defaultPort) {
    std::string field = ToUtf8(text);
    // For a field of blanks only, the first erase empties the string, and the second then has
    // nothing to remove.
    const auto blank = field.find_last_not_of(" \t");
    field.erase(blank == std::string::npos ? 0 : blank + 1);
    field.erase(0, field.find_first_not_of(" \t"));
    std::string host = field;
    std::string_view port;
    if (field.starts_with('[')) {
        // "[::1]:2525" has its bracket at 4, which gives host "::1" and rest ":2525". Text after
        // the bracket that doesn't start with a colon is refused.
        const std::size_t close = field.find(']');
        if (close == std::string::npos) return std::nullopt;
        host = field.substr(1, close - 1);
        const std::string_view rest = std::string_view(field).substr(close + 1);
        if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
        // `port` is a view into `field`, so `field` must stay unchanged from here on.
        if (!rest.empty()) port = rest.substr(1);
    } else if (const std::size_t colon = field.find(':');
               colon != std::string::npos && field.find(':', colon + 1) == std::string::npos) {
        // Exactly one colon separates a port. With two or more the field is taken as a bare IPv6
        // address and stays whole in `host`.
        host = field.substr(0, colon);
        port = std::string_view(field).substr(colon + 1);
    }
    if (host.empty()) return std::nullopt;
    if (port.empty()) {
        if (field.ends_with(':')) return std::nullopt;
        return ServerAddress{host, defaultPort};
    }
    const auto number = ParsePort(port);
    if (!number) return std::nullopt;
    return ServerAddress{host, *number};
}

std::string HeloDomain(std::string_view localAddress) {
    constexpr std::string_view kMappedIpv4 = "::ffff:";
    if (localAddress.starts_with(kMappedIpv4) && localAddress.find('.') != std::string_view::npos) {
        localAddress.remove_prefix(kMappedIpv4.size());
    }
    if (!localAddress.empty()) {
        const bool ipv6 = localAddress.find(':') != std::string_view::npos;
        return (ipv6 ? "[IPv6:" : "[") + std::string(localAddress) + "]";
    }
    std::array<char, 256> name{};
    // The zeroed array is one byte longer than the size passed, so the name ends in a null even if
    // it was cut. A name with other characters, such as an underscore, gives way to "localhost".
    if (gethostname(name.data(), name.size() - 1) == 0 && IsHostName(name.data())) {
        return name.data();
    }
    return "localhost";
}

}  // namespace dorimo
