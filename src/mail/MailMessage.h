#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/LocalTime.h"

namespace dorimo {

inline constexpr std::string_view kMailBoundary = "QKCANVASBOUNDARYUNIQUE";
inline constexpr std::u16string_view kNoSubject = u"No Subject";

// What one message says, as the send-mail dialog holds it.
struct MailContent {
    std::u16string attachmentName;  // the picture's path as the message names it
    std::u16string subject;         // with date codes
    std::u16string body;
    std::u16string from;
    std::u16string to;
    std::u16string cc;  // empty: no Cc line
};

// The message exactly as it follows the SMTP DATA command (without the terminating "." line):
// the headers, the ISO-2022-JP text part and the base64 picture. From, To and Cc must not hold
// line breaks (HasLineBreakOrNul); quotes and control characters in the attachment's name are
// replaced by "_".
std::string BuildMailMessage(const MailContent& content, const LocalTime& time,
                             std::span<const std::uint8_t> attachment);

// The MIME type of the attachment, from the last five characters of its name.
std::string_view AttachmentType(std::u16string_view name);

}  // namespace dorimo
