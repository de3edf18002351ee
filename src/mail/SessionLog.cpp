/*
 * Collects a mail session's messages and bounds the space that server replies take. Progress and
 * Echo entries are kept for good. Reply shortens a long text, counts it and lets DropOldReplies
 * remove older replies until the total fits.
 */
#include "mail/SessionLog.h"

namespace dorimo {

void SessionLog::Progress(std::u16string_view message) {
    entries_.push_back(std::u16string(message) + u"\r\n");
    isReply_.push_back(false);
}

void SessionLog::Echo(std::u16string text) {
    entries_.push_back(std::move(text));
    isReply_.push_back(false);
}

void SessionLog::Reply(std::u16string text) {
    // The size is added to the total after the cut, so the total matches what is stored and
    // DropOldReplies can subtract it again.
    if (text.size() > kLongestReply) {
        text.resize(kLongestReply);
        text += kCut;
        text += u"\r\n";
    }
    replyUnits_ += text.size();
    entries_.push_back(std::move(text));
    isReply_.push_back(true);
    DropOldReplies();
}

// The oldest replies go first; the first of them leaves the cut mark in its place.
void SessionLog::DropOldReplies() {
    std::size_t at = 0;
    while (replyUnits_ > kKeptReplyUnits && at < entries_.size()) {
        if (!isReply_[at]) {
            ++at;
            continue;
        }
        replyUnits_ -= entries_[at].size();
        if (!cut_) {
            // The mark is flagged as no reply, so it is neither counted nor dropped later.
            entries_[at] = std::u16string(kCut) + u"\r\n";
            isReply_[at] = false;
            cut_ = true;
            ++at;
        } else {
            // `at` stays put, because the next entry moves into this place. Both deques are erased
            // together to keep their indexes matched.
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
            isReply_.erase(isReply_.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
}

}  // namespace dorimo
