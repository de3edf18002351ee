/*
 * Encodes bytes as base64 in groups of three, with AppendGroup producing four characters per group
 * for both public functions. EncodeBase64 gives one unbroken string, while AttachmentBase64
 * imitates a loop of file reads to place its line breaks. Empty input gives an empty string from
 * both.
 */
#include "mail/Base64.h"

#include <algorithm>

namespace dorimo {
namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::size_t kGroup = 3;
constexpr int kReadsPerLine = 100;

// The four characters of a group of one to three bytes.
void AppendGroup(std::string& out, std::span<const std::uint8_t> group) {
    // The bytes fill 24 bits from the top, and missing ones count as zero. The single byte 0x4D
    // becomes 0x4D0000, whose six-bit parts 19 and 16 give "TQ", followed by "==".
    const std::uint32_t bits = (std::uint32_t{group[0]} << 16) |
                               (group.size() > 1 ? std::uint32_t{group[1]} << 8 : 0) |
                               (group.size() > 2 ? std::uint32_t{group[2]} : 0);
    out.push_back(kAlphabet[(bits >> 18) & 63]);
    out.push_back(kAlphabet[(bits >> 12) & 63]);
    out.push_back(group.size() > 1 ? kAlphabet[(bits >> 6) & 63] : '=');
    out.push_back(group.size() > 2 ? kAlphabet[bits & 63] : '=');
}

}  // namespace

std::string EncodeBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t at = 0; at < bytes.size(); at += kGroup) {
        AppendGroup(out, bytes.subspan(at, std::min(kGroup, bytes.size() - at)));
    }
    return out;
}

std::string AttachmentBase64(std::span<const std::uint8_t> bytes) {
    std::string out;
    // A line break costs two bytes per 300 bytes of input, hence the division by 150.
    out.reserve((bytes.size() + 2) / 3 * 4 + bytes.size() / 150 + 2);
    int reads = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t count = std::min(kGroup, bytes.size() - at);
        if (count > 0) AppendGroup(out, bytes.subspan(at, count));
        at += count;
        // This test must stay before the exit below, or the final empty read could not add its
        // line break.
        if (++reads == kReadsPerLine) {
            out += "\r\n";
            reads = 0;
        }
        if (count == 0) break;
    }
    return out;
}

}  // namespace dorimo
