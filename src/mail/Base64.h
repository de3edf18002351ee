#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace dorimo {

// Standard base64 (RFC 2045 alphabet, "=" padding) in one piece, without line breaks.
std::string EncodeBase64(std::span<const std::uint8_t> bytes);

// The attachment's base64 as the message file carries it: groups of three bytes, a line break
// after every hundredth read of the file, where the final empty read counts as a read too (so
// 297 bytes end with a line break, as 300 do).
std::string AttachmentBase64(std::span<const std::uint8_t> bytes);

}  // namespace dorimo
