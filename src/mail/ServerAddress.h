#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dorimo {

inline constexpr std::uint16_t kSmtpPort = 25;
inline constexpr std::uint16_t kPopPort = 110;

struct ServerAddress {
    std::string host;  // UTF-8, as name lookup takes it
    std::uint16_t port = 0;
    friend bool operator==(const ServerAddress&, const ServerAddress&) = default;
};

// A server field as the user typed it: "host", "host:PORT", "[v6 address]" or
// "[v6 address]:PORT"; a bare IPv6 address takes the default port. Nothing for an empty host
// or a port that is not 1 to 65535.
std::optional<ServerAddress> ParseServerAddress(std::u16string_view text,
                                                std::uint16_t defaultPort);

// What EHLO and HELO name this end by: the address literal of `localAddress` ("[192.0.2.7]",
// "[IPv6:2001:db8::7]"; an IPv4-mapped address as IPv4), or, without one, the host's name.
std::string HeloDomain(std::string_view localAddress);

}  // namespace dorimo
