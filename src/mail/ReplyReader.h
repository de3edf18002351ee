#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorimo {

// Gathers a server's replies across reads: a read may hold part of a reply, one, or several.
// An SMTP reply ends with a line whose code is not followed by "-" (the last line of a
// multi-line reply); a POP3 reply is one line, or, when a multi-line one is expected (the
// answer to CAPA), a "+OK" line and the lines up to one that holds only ".".
class ReplyReader {
  public:
    enum class Protocol { Smtp, Pop };
    // A line that never ends is cut here and taken as a reply of its own.
    static constexpr std::size_t kMaxReply = 64 * 1024;

    explicit ReplyReader(Protocol protocol) : protocol_(protocol) {}

    // The replies that the bytes complete, in order, each with its line ends.
    std::vector<std::string> Feed(std::string_view bytes);
    void Clear() {
        pending_.clear();
        scanFrom_ = 0;
        multiLine_ = false;
    }
    // The next POP3 reply may span several lines.
    void ExpectMultiLine() { multiLine_ = true; }

  private:
    bool EndsReply(std::string_view line, bool firstLine) const;

    Protocol protocol_;
    std::string pending_;
    std::size_t scanFrom_ = 0;  // where the first line not looked at yet begins in pending_
    bool multiLine_ = false;
};

// The three-digit code at the start of the last line of an SMTP reply, or nothing.
std::optional<int> SmtpReplyCode(std::string_view reply);
// Whether a POP3 reply is positive ("+OK").
bool PopReplyIsOk(std::string_view reply);

}  // namespace dorimo
