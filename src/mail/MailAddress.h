#pragma once

#include <cstddef>
#include <string_view>

namespace dorimo {

// What keeps an address out of MAIL FROM and RCPT TO: the mailbox of an SMTP path (RFC 5321,
// 4.1.2) is a local part, "@" and a domain or an address literal, in printable ASCII, at most
// 254 characters. Anything else could add parameters to the command ("a@b> SIZE=1 <x"), carry
// control characters to the server, or make a line no server takes.
enum class AddressProblem {
    None,
    TooLong,       // more than kLongestMailbox characters, or a local part over 64
    NoDomain,      // no "@" with a domain after it
    BadLocalPart,  // a character the local part cannot hold (outside quotes: letters, digits,
                   // "!#$%&'*+-/=?^_`{|}~" and "."), or an unclosed quote
    BadDomain,     // not a domain of letters, digits and inner hyphens, nor an address literal
};

inline constexpr std::size_t kLongestMailbox = 254;
inline constexpr std::size_t kLongestLocalPart = 64;

// The address's bytes as they would go out. Dots may stand anywhere in the local part: mail
// providers have long handed out addresses such as "taro..x.@example.jp".
AddressProblem CheckMailbox(std::string_view address);

}  // namespace dorimo
