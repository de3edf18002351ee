/*
 * Composes the complete text of a mail with one attachment. BuildMailMessage appends the headers,
 * the text part and the base64 part to a single string in the order they are sent. Text with user
 * content goes through ToJisConverter piece by piece, while the date and the base64 data are
 * appended directly. The subject takes a longer way: its line ends are normalised, its codes
 * expanded, and SubjectLine then encodes it and folds it if necessary.
 */
#include "mail/MailMessage.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "mail/Base64.h"
#include "mail/MailText.h"
#include "mail/SubjectCodes.h"
#include "mail/ToJisConverter.h"

namespace dorimo {
namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
// The longest line a message may carry, without its CR LF; and the longest encoded word.
constexpr std::size_t kMaxLine = 998;
constexpr std::size_t kMaxEncodedWord = 75;

// The zone offset is split into a sign and a positive number of minutes, so that division works
// alike on both sides of UTC: 32400 seconds give 540 minutes and "+0900", -12600 give 210 and
// "-0330".
std::string DateLine(const LocalTime& t) {
    const long offsetMinutes = std::labs(t.utcOffsetSeconds) / 60;
    char line[96];
    // Weekdays count from 0 for Sunday and months from 1. The remainders keep both table indexes
    // in range even for odd values, as a negative one becomes a large unsigned number first.
    std::snprintf(line, sizeof line, "Date: %s, %.2d %s %.4d %.2d:%.2d:%.2d %c%.2ld%.2ld\r\n",
                  kWeekdays[static_cast<std::size_t>(t.weekday) % 7], t.day,
                  kMonths[static_cast<std::size_t>(t.month - 1) % 12], t.year, t.hour, t.minute,
                  t.second, t.utcOffsetSeconds < 0 ? '-' : '+', offsetMinutes / 60,
                  offsetMinutes % 60);
    return line;
}

// The frame around the base64 takes 18 characters, so a word of at most 75 leaves room for 56
// base64 characters, which is 42 bytes of converted text.
std::string EncodedWord(std::u16string_view text) {
    const std::string jis = ToJisConverter(text);
    return "=?ISO-2022-JP?B?" +
           EncodeBase64({reinterpret_cast<const std::uint8_t*>(jis.data()), jis.size()}) + "?=";
}

// Where the next character of `text` after `at` ends: a surrogate pair, and a half-width kana
// with its voiced or semi-voiced mark, stay together.
std::size_t CharacterEnd(std::u16string_view text, std::size_t at) {
    // For a half-width kana followed by 0xFF9E the end is at + 2. The size checks let a surrogate
    // or kana at the very end of the text stand alone.
    std::size_t end = at + 1;
    if (text[at] >= 0xD800 && text[at] <= 0xDBFF && end < text.size()) ++end;
    if (end < text.size() && (text[end] == 0xFF9E || text[end] == 0xFF9F)) ++end;
    return end;
}

std::string SubjectLine(std::u16string_view subject) {
    std::string line = "Subject: " + EncodedWord(subject) + "\r\n";
    // The two characters taken off are the CR LF, which the limit does not count.
    if (line.size() - 2 <= kMaxLine) return line;
    // Too long for one line: encoded words of at most 75 characters, each on a folded line.
    line = "Subject:";
    std::size_t start = 0;
    while (start < subject.size()) {
        // The first character is accepted without measuring it, so the outer loop advances even if
        // that character alone made too long a word.
        std::size_t end = CharacterEnd(subject, start);
        while (end < subject.size()) {
            const std::size_t next = CharacterEnd(subject, end);
            // The whole candidate is encoded to measure it, because the length after conversion
            // cannot be told from the number of UTF-16 units.
            if (EncodedWord(subject.substr(start, next - start)).size() > kMaxEncodedWord) break;
            end = next;
        }
        // The leading blank separates the first word from "Subject:" and marks the following lines
        // as continuations of the same header.
        line += " " + EncodedWord(subject.substr(start, end - start)) + "\r\n";
        start = end;
    }
    return line;
}

// A quotation mark would end the quoted name parameter and a control character could break the
// header line. Each is replaced by one underscore, so the length stays the same.
std::u16string SafeAttachmentName(std::u16string_view name) {
    std::u16string safe(name);
    std::replace_if(
        safe.begin(), safe.end(), [](char16_t c) { return c == u'"' || c < 0x20 || c == 0x7F; },
        u'_');
    return safe;
}

}  // namespace

std::string_view AttachmentType(std::u16string_view name) {
    // Taking the minimum keeps the subtraction from wrapping for names shorter than five units.
    // The extension may stand anywhere in this tail: "a.jpg1" counts as JPEG, but "a.jpeg" gives
    // ".JPEG", matches neither test and gets the last type.
    std::u16string tail(name.substr(name.size() - std::min<std::size_t>(name.size(), 5)));
    for (char16_t& c : tail) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    if (tail.find(u".JPG") != tail.npos) return "image/jpeg";
    if (tail.find(u".GIF") != tail.npos) return "image/gif";
    return "image/encoded";
}

std::string BuildMailMessage(const MailContent& content, const LocalTime& time,
                             std::span<const std::uint8_t> attachment) {
    const std::u16string boundary(kMailBoundary.begin(), kMailBoundary.end());
    const std::u16string name = SafeAttachmentName(content.attachmentName);
    // The substitute for an empty subject is used as it is, without code expansion.
    const std::u16string subject =
        content.subject.empty() ? std::u16string(kNoSubject)
                                : ExpandSubjectCodes(NormaliseLineEnds(content.subject), time);
    const std::u16string type(AttachmentType(name).begin(), AttachmentType(name).end());

    std::string out = DateLine(time);
    out += ToJisConverter(u"From: " + content.from + u"\r\n");
    out += ToJisConverter(u"To: " + content.to + u"\r\n");
    if (!content.cc.empty()) out += ToJisConverter(u"Cc: " + content.cc + u"\r\n");
    out += SubjectLine(subject);
    out += ToJisConverter(
        u"Mime-Version: 1.0\r\n"
        u"Content-Type: multipart/mixed; boundary=\"" +
        boundary +
        u"\"\r\n"
        u"Content-Transfer-Encoding: 7bit\r\n\r\n"
        u"--" +
        boundary +
        u"\r\n"
        u"Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n"
        u"Content-Transfer-Encoding: 7bit\r\n");
    // The first CR LF is the blank line that ends the part's headers; without it the body would be
    // read as more headers.
    out += ToJisConverter(u"\r\n" + DotStuffed(content.body) + u"\r\n\r\n");
    out += ToJisConverter(u"--" + boundary + u"\r\n");
    out += ToJisConverter(u"Content-Type: " + type + u"; name=\"" + name + u"\"\r\n");
    out += ToJisConverter(u"Content-Disposition: attachment;\r\n filename=\"" + name + u"\"\r\n");
    out += ToJisConverter(u"Content-Transfer-Encoding: base64\r\n\r\n");
    out += AttachmentBase64(attachment);
    // The base64 text may or may not end with a line break of its own, so one is added here before
    // the closing boundary, which the trailing "--" marks as the last.
    out += ToJisConverter(u"\r\n\r\n--" + boundary + u"--\r\n");
    return out;
}

}  // namespace dorimo
