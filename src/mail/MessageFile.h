#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "mail/MailMessage.h"
#include "platform/Host.h"
#include "platform/LocalTime.h"

namespace dorimo {

inline constexpr std::u16string_view kMessageFileFailed = u"一時ファイルの作成に失敗しました";
inline constexpr std::u16string_view kAttachmentFailed = u"添付データの作成に失敗しました";
inline constexpr std::u16string_view kLineBreakInAddress = u"アドレスに改行は使えません";

// The message file of this process, "\windows\qkmltemp-PID.dat": in the private runtime folder,
// owner-only, under a name no other running copy uses.
std::u16string MessageFilePath();

// Writes the whole message for `content` with the picture read from `attachmentFile` into the
// message file `messageFile` (a handheld path). On failure it shows why and returns false; a
// failure leaves no message file behind.
bool ComposeMessageFile(Host& host, const MailContent& content,
                        const std::filesystem::path& attachmentFile, const LocalTime& time,
                        std::u16string_view messageFile);

// Deletes the message file when it goes, so that the message never outlives its session,
// failed ones included.
class MessageFileCleanup {
  public:
    explicit MessageFileCleanup(std::u16string path) : path_(std::move(path)) {}
    ~MessageFileCleanup();
    MessageFileCleanup(const MessageFileCleanup&) = delete;
    MessageFileCleanup& operator=(const MessageFileCleanup&) = delete;

  private:
    std::u16string path_;
};

}  // namespace dorimo
