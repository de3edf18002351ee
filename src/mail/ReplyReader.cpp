/*
 * Cuts the byte stream from a mail server into whole replies and reads their outcome. Feed adds
 * new bytes to pending_, lets EndsReply judge each completed line and hands out a reply once its
 * last line is in; the rest waits for the next call.
 */
#include "mail/ReplyReader.h"

namespace dorimo {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view WithoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

}  // namespace

bool ReplyReader::EndsReply(std::string_view line, bool firstLine) const {
    line = WithoutLineEnd(line);
    if (protocol_ == Protocol::Pop) {
        if (!multiLine_) return true;
        // A refusal such as "-ERR" has no further lines, so it ends even a multi-line reply at
        // once.
        return firstLine ? !line.starts_with("+OK") : line == ".";
    }
    // "250-first" continues the reply; "250 last", "250" or anything unreadable ends it.
    return !(line.size() >= 4 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]) &&
             line[3] == '-');
}

std::vector<std::string> ReplyReader::Feed(std::string_view bytes) {
    std::vector<std::string> replies;
    pending_ += bytes;
    std::size_t lineStart = scanFrom_;
    for (std::size_t end = pending_.find('\n', lineStart); end != std::string::npos;
         end = pending_.find('\n', lineStart)) {
        const std::string_view line(pending_.data() + lineStart, end + 1 - lineStart);
        lineStart = end + 1;
        // Finished replies are erased from the front, so a line at the very start of pending_ is
        // the first of its reply.
        if (EndsReply(line, line.data() == pending_.data())) {
            replies.push_back(pending_.substr(0, lineStart));
            pending_.erase(0, lineStart);
            lineStart = 0;
            // The multi-line expectation covers one reply only and must be set again for the next.
            multiLine_ = false;
        }
    }
    // Lines already judged are skipped next time; only the unfinished one is searched again.
    scanFrom_ = lineStart;
    if (pending_.size() >= kMaxReply) {
        replies.push_back(std::move(pending_));
        pending_.clear();
        scanFrom_ = 0;
        multiLine_ = false;
    }
    return replies;
}

std::optional<int> SmtpReplyCode(std::string_view reply) {
    // The final line end has to go first, or rfind would find it and leave an empty last line.
    reply = WithoutLineEnd(reply);
    const std::size_t lastBreak = reply.rfind('\n');
    const std::string_view last =
        lastBreak == std::string_view::npos ? reply : reply.substr(lastBreak + 1);
    if (last.size() < 3 || !IsDigit(last[0]) || !IsDigit(last[1]) || !IsDigit(last[2])) {
        return std::nullopt;
    }
    // "250-first" or "2500" yields no code; "250" and "250 ok" both yield 250.
    if (last.size() > 3 && last[3] != ' ') return std::nullopt;
    return (last[0] - '0') * 100 + (last[1] - '0') * 10 + (last[2] - '0');
}

bool PopReplyIsOk(std::string_view reply) {
    return reply.starts_with("+OK");
}

}  // namespace dorimo
