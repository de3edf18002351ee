#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "mail/MailMessage.h"
#include "platform/Host.h"
#include "platform/LocalTime.h"
#include "platform/Translation.h"

namespace dorimo {

inline constexpr ScreenText kMessageFileFailed = Tr(u"一時ファイルの作成に失敗しました");
inline constexpr ScreenText kAttachmentFailed = Tr(u"添付データの作成に失敗しました");
inline constexpr ScreenText kAttachmentTooLarge = Tr(u"添付ファイルが大きすぎます（16MBまで）");
inline constexpr ScreenText kLineBreakInAddress = Tr(u"アドレスに改行は使えません");

// The largest picture a mail carries: 16 MiB, some 22 MB as base64, within what mail providers
// take.
inline constexpr std::int64_t kLargestAttachment = 16 * 1024 * 1024;

// The message file of this process, "\windows\qkmltemp-PID.dat": in the private runtime folder,
// owner-only, under a name no other running copy uses.
std::u16string MessageFilePath();
// Removes the message files that runs which have ended without their cleanup (killed) left.
void RemoveDeadRunsMessageFiles();

// Writes the whole message for `content` with the picture read from `attachmentFile` into the
// message file `messageFile` (a handheld path). The picture must be a regular file of at most
// kLargestAttachment bytes that holds what its size says (a FIFO, a device or a /proc file is
// refused). It first removes the message files of dead runs. On failure it shows why and returns
// false; a failure leaves no message file behind.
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
