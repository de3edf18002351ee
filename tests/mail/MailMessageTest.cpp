/*
 * Checks the bytes of the finished mail message, from the header lines to the closing boundary.
 * Most tests change one field of the content from Plain, build the message for the fixed time
 * kSunday and search the result for a run of bytes. The text is ISO-2022-JP, which switches
 * between ASCII and kanji by escape sequences, so several cases watch where it switches back. For
 * the folded subject, two small decoders turn the encoded words back into UTF-8 without using the
 * code under test.
 */
#include <iconv.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mail/Base64.h"
#include "mail/MailMessage.h"

namespace dorimo {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Sunday, 5 March 2006, 09:05:07 in Tokyo.
constexpr LocalTime kSunday{2006, 3, 5, 0, 9, 5, 7, 9 * 3600};

std::vector<std::uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The body begins and ends with a line that starts with a dot, and the subject is a date pattern,
// so both are processed even in the basic layout test.
MailContent Plain() {
    return {.attachmentName = u"\\My Documents\\photo.jpg",
            .subject = u"%y%m%d",
            .body = u".top\r\nmid\r\n.end",
            .from = u"me@example.jp",
            .to = u"you@example.jp",
            .cc = u"cc@example.jp"};
}

// The subject's Base64 is 200635: %y gives four digits, while %m and %d are not padded. Both lines
// that begin with a dot get a second one, as SMTP requires, since a dot alone on a line ends the
// data.
TEST(MailMessage, IsLaidOutLineByLine) {
    EXPECT_EQ(BuildMailMessage(Plain(), kSunday, Bytes("abc")),
              "Date: Sun, 05 Mar 2006 09:05:07 +0900\r\n"
              "From: me@example.jp\r\n"
              "To: you@example.jp\r\n"
              "Cc: cc@example.jp\r\n"
              "Subject: =?ISO-2022-JP?B?MjAwNjM1?=\r\n"
              "Mime-Version: 1.0\r\n"
              "Content-Type: multipart/mixed; boundary=\"QKCANVASBOUNDARYUNIQUE\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "--QKCANVASBOUNDARYUNIQUE\r\n"
              "Content-Type: text/plain; charset=\"ISO-2022-JP\"\r\n"
              "Content-Transfer-Encoding: 7bit\r\n"
              "\r\n"
              "..top\r\nmid\r\n..end\r\n"
              "\r\n"
              "--QKCANVASBOUNDARYUNIQUE\r\n"
              "Content-Type: image/jpeg; name=\"\\My Documents\\photo.jpg\"\r\n"
              "Content-Disposition: attachment;\r\n"
              " filename=\"\\My Documents\\photo.jpg\"\r\n"
              "Content-Transfer-Encoding: base64\r\n"
              "\r\n"
              "YWJj\r\n"
              "\r\n"
              "--QKCANVASBOUNDARYUNIQUE--\r\n");
}

struct LineCase {
    const char* name;
    MailContent content;
    std::string present;  // a run of bytes the message holds
    std::string absent;   // and one it must not hold (empty: none)
};

// Takes a plain function pointer, so the lambdas in the table cannot capture anything; each one
// changes its own copy of Plain.
MailContent With(void (*change)(MailContent&)) {
    MailContent content = Plain();
    change(content);
    return content;
}

class MailMessageLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(MailMessageLines, Hold) {
    const std::string message = BuildMailMessage(GetParam().content, kSunday, Bytes("abc"));
    EXPECT_THAT(message, HasSubstr(GetParam().present));
    // An empty string is part of every string, so without this test the cases that leave `absent`
    // empty would fail.
    if (!GetParam().absent.empty()) {
        EXPECT_THAT(message, Not(HasSubstr(GetParam().absent)));
    }
}

// In the kanji cases \x1b$B switches to kanji and \x1b(B back to ASCII, which must happen before
// the line ends. %D becomes 日, the bytes F|, for kSunday. Tm8gU3ViamVjdA== is "No Subject". In the
// body, lone LF and CR become CRLF first, so the dot is seen at the start of a line and doubled.
// In the file name the quote, CR and LF give one underscore each.
INSTANTIATE_TEST_SUITE_P(
    Cases, MailMessageLines,
    ::testing::Values(
        LineCase{"TwoKanjiToReturnsToAsciiBeforeTheLineEnd",
                 With([](MailContent& c) { c.to = u"山田"; }),
                 "\r\nTo: \x1b$B;3ED\x1b(B\r\nCc: ", ""},
        LineCase{"NoCcNoCcLine", With([](MailContent& c) { c.cc.clear(); }),
                 "To: you@example.jp\r\nSubject: ", "Cc:"},
        LineCase{"EmptySubjectIsNoSubject", With([](MailContent& c) { c.subject.clear(); }),
                 "\r\nSubject: =?ISO-2022-JP?B?Tm8gU3ViamVjdA==?=\r\n", ""},
        LineCase{
            "KanjiSubjectIsOneEncodedWord", With([](MailContent& c) { c.subject = u"写真%D"; }),
            "\r\nSubject: =?ISO-2022-JP?B?" + EncodeBase64(Bytes("\x1b$B<L??F|\x1b(B")) + "?=\r\n",
            ""},
        LineCase{"BareLineFeedsBecomeCrLfBeforeDotStuffing",
                 With([](MailContent& c) { c.body = u"a\n.\nb\rc"; }),
                 "\r\n\r\na\r\n..\r\nb\r\nc\r\n\r\n--", "\n.\n"},
        LineCase{"KanjiBodyReturnsToAscii", With([](MailContent& c) { c.body = u"本文"; }),
                 "\r\n\r\n\x1b$BK\\J8\x1b(B\r\n\r\n--QKCANVASBOUNDARYUNIQUE\r\n", ""},
        LineCase{"QuotesAndControlsInTheNameAreReplaced",
                 With([](MailContent& c) { c.attachmentName = u"\\a\"b\r\nc.gif"; }),
                 "Content-Type: image/gif; name=\"\\a_b__c.gif\"\r\n"
                 "Content-Disposition: attachment;\r\n filename=\"\\a_b__c.gif\"\r\n",
                 ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MailMessage, DateCarriesTheLocalOffset) {
    LocalTime newYork = kSunday;
    // Minus 16200 seconds must come out as -0430, hours and minutes apart. The clock time stays
    // 09:05:07, because the fields already hold local time.
    newYork.utcOffsetSeconds = -(4 * 3600 + 30 * 60);
    EXPECT_THAT(BuildMailMessage(Plain(), newYork, Bytes("")),
                HasSubstr("Date: Sun, 05 Mar 2006 09:05:07 -0430\r\n"));
}

TEST(AttachmentType, ComesFromTheLastFiveCharacters) {
    // Only the end of the name counts, in either case: .jpg before .enc is ignored, .jpeg is not
    // taken for .jpg, and jpg without a dot is no extension.
    const std::pair<std::u16string, std::string_view> cases[] = {
        {u"\\photo.jpg", "image/jpeg"},      {u"\\PHOTO.JPG", "image/jpeg"},
        {u"\\photo.jpeg", "image/encoded"},  {u"\\anim.gif", "image/gif"},
        {u"\\picture.bmp", "image/encoded"}, {u"\\photo.jpg.enc", "image/encoded"},
        {u"jpg", "image/encoded"},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(AttachmentType(name), type);
}

// 300 bytes are 100 groups, one line of 400 characters; 297 bytes are 99 groups and the
// final empty read is the hundredth, so both end in a line break before the closing lines.
TEST(MailMessage, AttachmentLinesEndAsTheReadsFall) {
    const auto tail = [](std::size_t bytes) {
        const std::string message =
            BuildMailMessage(Plain(), kSunday, std::vector<std::uint8_t>(bytes, 0));
        // The marker is 10 characters long, so `start` is the first character of the data. The
        // text part says 7bit, so the first match is the attachment's header.
        const std::size_t start = message.find("base64\r\n\r\n") + 10;
        return message.substr(start);
    };
    // Zero bytes encode as A. The first CRLF here is the break of the hundredth read; the other
    // two end the data and make the blank line before the boundary.
    EXPECT_EQ(tail(300), std::string(400, 'A') + "\r\n\r\n\r\n--QKCANVASBOUNDARYUNIQUE--\r\n");
    EXPECT_EQ(tail(297), std::string(396, 'A') + "\r\n\r\n\r\n--QKCANVASBOUNDARYUNIQUE--\r\n");
    // Four bytes need too few reads for a break of their own, so only the last two CRLFs remain.
    EXPECT_EQ(tail(4), "AAAAAA==\r\n\r\n--QKCANVASBOUNDARYUNIQUE--\r\n");
}

std::string DecodeJis(std::string_view jis) {
    iconv_t cd = iconv_open("UTF-8", "ISO-2022-JP");
    // Three bytes of output for each byte of input is ample: a kanji takes two bytes in JIS and
    // three in UTF-8.
    std::string out(jis.size() * 3 + 8, '\0');
    char* in = const_cast<char*>(jis.data());
    std::size_t inLeft = jis.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    iconv(cd, &in, &inLeft, &at, &outLeft);
    iconv_close(cd);
    // iconv lowers outLeft by what it writes, so the difference is the length of the result.
    out.resize(out.size() - outLeft);
    return out;
}

std::string DecodeBase64(std::string_view text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        if (c == '=') break;
        // Each character adds six bits at the bottom. For YWJj, Y and W make 12 bits; the upper
        // eight are the letter a and four stay for the next round. Old bits drift upwards and are
        // masked off when a byte is taken. The text may hold only characters of the alphabet and
        // the padding.
        bits = (bits << 6) | static_cast<unsigned>(alphabet.find(c));
        if ((count += 6) >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
        }
    }
    return out;
}

// A subject of 254 characters, kanji and ASCII alternating, does not fit one line: it is folded
// into encoded words of at most 75 characters that decode to the whole subject again.
TEST(MailMessage, LongSubjectIsFoldedIntoEncodedWords) {
    MailContent content = Plain();
    std::u16string subject;
    for (int i = 0; i < 126; ++i) subject += u"a写";
    // A half-width kana and its separate voicing mark, two characters that must come back as the
    // single ガ.
    subject += u"ｶﾞ";
    content.subject = subject;
    const std::string message = BuildMailMessage(content, kSunday, Bytes(""));
    const std::size_t start = message.find("Subject:");
    const std::size_t end = message.find("\r\nMime-Version");
    std::string decoded;
    std::size_t words = 0;
    for (std::size_t at = message.find("=?", start); at < end; at = message.find("=?", at)) {
        // The prefix =?ISO-2022-JP?B? is 16 characters long. Base64 has no question mark, so the
        // next ?= closes the word.
        const std::size_t close = message.find("?=", at + 16);
        EXPECT_LE(close + 2 - at, 75u);
        // Each word is decoded on its own, with a fresh converter, so it has to begin in ASCII and
        // carry its own escape sequences.
        decoded += DecodeJis(DecodeBase64(message.substr(at + 16, close - at - 16)));
        at = close + 2;
        ++words;
        // After a word comes either a fold, CRLF and a blank, or the end of the subject.
        EXPECT_TRUE(message.compare(at, 3, "\r\n ") == 0 || at == end);
    }
    // Each pair takes 9 bytes with its two escapes, about 1140 in all, and a word of 75 characters
    // holds at most 42 bytes. A correct folding therefore needs well over 10 words.
    EXPECT_GT(words, 10u);
    std::string expected;
    for (int i = 0; i < 126; ++i) expected += "a写";
    expected += "ガ";
    EXPECT_EQ(decoded, expected);
}

}  // namespace
}  // namespace dorimo
