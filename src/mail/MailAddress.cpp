/*
 * Checks the form of a mail address and reports the first problem found. CheckMailbox splits at
 * the last "@", then tests the local part as dot-string or quoted string and the domain as name or
 * bracketed literal. It works on ASCII bytes alone and looks nothing up.
 */
#include "mail/MailAddress.h"

namespace dorimo {
namespace {

bool IsLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsAtomCharacter(char c) {
    return IsLetterOrDigit(c) ||
           std::string_view("!#$%&'*+-/=?^_`{|}~").find(c) != std::string_view::npos;
}

// Bytes of non-ASCII characters fail here whether char is signed (negative) or unsigned (above
// 0x7E).
bool IsPrintable(char c) {
    return c >= 0x20 && c <= 0x7E;
}

// A dot-string (with dots anywhere) or a quoted string of printable characters.
bool IsLocalPart(std::string_view local) {
    if (local.empty()) return false;
    if (local.front() != '"') {
        for (const char c : local) {
            if (!IsAtomCharacter(c) && c != '.') return false;
        }
        return true;
    }
    // A lone quote is both first and last character, so the length is tested too.
    if (local.size() < 2 || local.back() != '"') return false;
    const std::string_view inside = local.substr(1, local.size() - 2);
    for (std::size_t i = 0; i < inside.size(); ++i) {
        const char c = inside[i];
        if (!IsPrintable(c)) return false;
        if (c == '"') return false;
        // The increment steps onto the escaped character, so a quote after a backslash skips the
        // test above. A backslash at the very end escapes nothing and fails before the index is
        // used.
        if (c == '\\' && (++i == inside.size() || !IsPrintable(inside[i]))) return false;
    }
    return true;
}

// Labels of letters, digits and hyphens, none empty, none beginning or ending with a hyphen.
bool IsDomainName(std::string_view domain) {
    if (domain.empty() || domain.size() > 255) return false;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = domain.find('.', start);
        const std::string_view label = domain.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // Empty labels catch "a..b" and also a trailing dot: for "a.b." the last start equals the
        // size, and substr gives an empty label there.
        if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-') {
            return false;
        }
        for (const char c : label) {
            if (!IsLetterOrDigit(c) && c != '-') return false;
        }
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

// "[192.0.2.1]" or "[IPv6:2001:db8::1]": printable characters other than "[", "]" and "\".
bool IsAddressLiteral(std::string_view domain) {
    // Three characters are the least that leaves something between the brackets; the content is
    // not parsed as an address.
    if (domain.size() < 3 || domain.front() != '[' || domain.back() != ']') return false;
    for (const char c : domain.substr(1, domain.size() - 2)) {
        if (c < 0x21 || c > 0x7E || c == '[' || c == ']' || c == '\\') return false;
    }
    return true;
}

}  // namespace

AddressProblem CheckMailbox(std::string_view address) {
    if (address.size() > kLongestMailbox) return AddressProblem::TooLong;
    // A quoted local part may hold "@": the domain follows the last one.
    const std::size_t at = address.rfind('@');
    // Testing for a final "@" here gives NoDomain instead of BadDomain.
    if (at == std::string_view::npos || at + 1 == address.size()) return AddressProblem::NoDomain;
    const std::string_view local = address.substr(0, at);
    const std::string_view domain = address.substr(at + 1);
    if (local.size() > kLongestLocalPart) return AddressProblem::TooLong;
    // An address such as "@example.com" ends here, as its local part is empty.
    if (!IsLocalPart(local)) return AddressProblem::BadLocalPart;
    if (!IsDomainName(domain) && !IsAddressLiteral(domain)) return AddressProblem::BadDomain;
    return AddressProblem::None;
}

}  // namespace dorimo
