#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

namespace dorimo {

// The mail session's log: one entry per progress message (ending in CR LF), reply and echoed
// command, in order. Replies are the server's to choose, so the log keeps only the latest
// kKeptReplyUnits of them, each cut at kLongestReply; kCut marks where something was left out.
class SessionLog {
  public:
    static constexpr std::size_t kKeptReplyUnits = 8 * 1024;
    static constexpr std::size_t kLongestReply = 1024;
    static constexpr std::u16string_view kCut = u"（省略）";  // not translated: never shown

    void Progress(std::u16string_view message);
    void Echo(std::u16string text);
    void Reply(std::u16string text);

    const std::deque<std::u16string>& entries() const { return entries_; }

  private:
    void DropOldReplies();

    // Dropping happens near the front, past the few entries before the first reply.
    std::deque<std::u16string> entries_;
    std::deque<bool> isReply_;  // beside entries_
    std::size_t replyUnits_ = 0;
    bool cut_ = false;  // an entry stands for dropped replies
};

}  // namespace dorimo
