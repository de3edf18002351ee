/*
 * Builds the mail in memory and stores it as one file for the mail session to stream.
 * ComposeMessageFile checks the addresses, reads the whole picture, composes the message and
 * writes it last, so an earlier failure creates no file. MessageFileCleanup deletes the file when
 * its scope ends.
 */
#include "mail/MessageFile.h"

#include <unistd.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "mail/MailText.h"
#include "platform/Files.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

std::optional<std::vector<std::uint8_t>> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

}  // namespace

std::u16string MessageFilePath() {
    // The process id keeps copies running at once apart; process 42 gets "qkmltemp-42.dat".
    return u"\\windows\\qkmltemp-" + FromUtf8(std::to_string(getpid())) + u".dat";
}

bool ComposeMessageFile(Host& host, const MailContent& content,
                        const std::filesystem::path& attachmentFile, const LocalTime& time,
                        std::u16string_view messageFile) {
    if (HasLineBreakOrNul(content.from) || HasLineBreakOrNul(content.to) ||
        HasLineBreakOrNul(content.cc)) {
        host.ShowMessage(kLineBreakInAddress, MessageButtons::Ok);
        return false;
    }
    std::error_code ec;
    // Opening a directory as a stream can succeed on POSIX, so it is refused first. If the query
    // itself fails, the read below decides.
    if (std::filesystem::is_directory(attachmentFile, ec)) {
        host.ShowMessage(kAttachmentFailed, MessageButtons::Ok);
        return false;
    }
    const auto attachment = ReadWholeFile(attachmentFile);
    if (!attachment) {
        host.ShowMessage(kAttachmentFailed, MessageButtons::Ok);
        return false;
    }
    const std::string message = BuildMailMessage(content, time, *attachment);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
    // A true result is an error code, so this branch is the failure.
    if (ReplaceFileContents(messageFile, bytes, ReplaceOptions::OwnerOnly())) {
        host.ShowMessage(kMessageFileFailed, MessageButtons::Ok);
        return false;
    }
    return true;
}

MessageFileCleanup::~MessageFileCleanup() {
    DeleteFile(path_);
}

}  // namespace dorimo
