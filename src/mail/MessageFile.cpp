/*
 * Turns a mail and its picture into one message file named after this process, and clears such
 * files away again. ComposeMessageFile works in a fixed order: leftovers of dead runs go first,
 * then the addresses are checked, the picture is read and the message is built in memory. Writing
 * comes last, so an earlier refusal has not touched the message file.
 */
#include "mail/MessageFile.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>
#include <vector>

#include "mail/MailText.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/ReplaceFile.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

enum class AttachmentProblem { None, Unreadable, TooLarge };

// The file's bytes, as many as its size says and no more: a file that holds more (one being
// written, or a /proc file, whose size says 0) or cannot be read to its end is refused.
std::vector<std::uint8_t> ReadAttachment(const std::filesystem::path& file,
                                         AttachmentProblem& problem) {
    // Unreadable is the assumption until the last step, so every early return reports a failure
    // without setting it again.
    problem = AttachmentProblem::Unreadable;
    const int fd = OpenHostFileForReading(file);
    if (fd < 0) return {};
    // Closes the descriptor on every way out of the function, early returns included.
    const struct Closing {
        int fd;
        ~Closing() { close(fd); }
    } closing{fd};
    struct stat info {};
    if (fstat(fd, &info) != 0) return {};
    if (info.st_size > kLargestAttachment) {
        problem = AttachmentProblem::TooLarge;
        return {};
    }
    // One byte more than the size, to notice a file that holds more. With a size of 100 the buffer
    // has 101 bytes: reading 100 and then 0 is accepted, while a 101st byte fills the buffer and
    // is refused. For size 0 it also keeps read from being asked for no bytes, which would look
    // like the end.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(info.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
        const ssize_t count = read(fd, bytes.data() + got, bytes.size() - got);
        // A signal interrupted the read before any data came, so it is tried again and not taken
        // as a failure.
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return {};
        if (count == 0) break;
        got += static_cast<std::size_t>(count);
        if (got == bytes.size()) return {};  // more than its size: not a file at rest
    }
    // Drops the spare byte, which must not reach the message.
    bytes.resize(got);
    problem = AttachmentProblem::None;
    return bytes;
}

// "qkmltemp-PID.dat": the process that wrote it.
std::optional<pid_t> WriterOf(const std::string& name) {
    constexpr std::string_view kPrefix = "qkmltemp-";
    constexpr std::string_view kSuffix = ".dat";
    if (!name.starts_with(kPrefix) || !name.ends_with(kSuffix)) return std::nullopt;
    // For "qkmltemp-412.dat" this takes 16 - 9 - 4 = 3 characters from offset 9, "412". Prefix and
    // suffix cannot overlap, so the subtraction never goes below zero.
    const std::string_view digits = std::string_view(name).substr(
        kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    pid_t pid = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
    // The number must fill the whole gap and be positive: "41x" stops early, and kill() would take
    // 0 or a negative value as a process group.
    if (error != std::errc() || end != digits.data() + digits.size() || pid <= 0) {
        return std::nullopt;
    }
    return pid;
}

}  // namespace

std::u16string MessageFilePath() {
    // WriterOf parses this name back, so prefix, number and suffix must change in both places
    // together.
    return u"\\windows\\qkmltemp-" + FromUtf8(std::to_string(getpid())) + u".dat";
}

void RemoveDeadRunsMessageFiles() {
    std::error_code ec;
    // With the error code passed in, a folder that cannot be opened gives an empty loop and no
    // exception.
    for (const auto& entry :
         std::filesystem::directory_iterator(devicepaths::RuntimeFolder(), ec)) {
        const auto writer = WriterOf(entry.path().filename().string());
        if (!writer || !entry.is_regular_file(ec)) continue;
        // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH proves it
        // gone; EPERM means it runs under another user, so its file stays. A file whose number has
        // since passed to another running process stays as well.
        if (kill(*writer, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
    }
}

bool ComposeMessageFile(Host& host, const MailContent& content,
                        const std::filesystem::path& attachmentFile, const LocalTime& time,
                        std::u16string_view messageFile) {
    RemoveDeadRunsMessageFiles();
    if (HasLineBreakOrNul(content.from) || HasLineBreakOrNul(content.to) ||
        HasLineBreakOrNul(content.cc)) {
        host.ShowMessage(kLineBreakInAddress, MessageButtons::Ok);
        return false;
    }
    AttachmentProblem problem = AttachmentProblem::None;
    const std::vector<std::uint8_t> attachment = ReadAttachment(attachmentFile, problem);
    if (problem != AttachmentProblem::None) {
        host.ShowMessage(
            problem == AttachmentProblem::TooLarge ? kAttachmentTooLarge : kAttachmentFailed,
            MessageButtons::Ok);
        return false;
    }
    const std::string message = BuildMailMessage(content, time, attachment);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(message.data()), message.size());
    // A result that tests true is the failure here, not the success.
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
