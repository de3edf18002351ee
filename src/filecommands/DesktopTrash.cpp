#include "filecommands/DesktopTrash.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include "platform/DevicePaths.h"
#include "platform/ReplaceFile.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

struct Trash {
    fs::path folder;  // holds files/ and info/
    fs::path base;    // the paths in the records are relative to this; empty: absolute
};

std::optional<dev_t> DeviceOf(const fs::path& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0) return std::nullopt;
    return info.st_dev;
}

fs::path DataHome() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    return fs::path(home != nullptr ? home : "/") / ".local" / "share";
}

// A folder that is ours alone, made if missing (mode 0700); never a link.
bool OwnFolder(const fs::path& folder) {
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid();
}

bool UsableTrash(const fs::path& folder) {
    return OwnFolder(folder) && OwnFolder(folder / "files") && OwnFolder(folder / "info");
}

// The top folder of the file system that holds `file`.
fs::path TopOf(const fs::path& file, dev_t device) {
    fs::path top = file.parent_path();
    while (top.has_relative_path()) {
        const std::optional<dev_t> above = DeviceOf(top.parent_path());
        if (!above || *above != device) break;
        top = top.parent_path();
    }
    return top;
}

std::optional<Trash> TrashFor(const fs::path& file, dev_t device) {
    const fs::path home = DataHome();
    std::error_code ignored;
    fs::create_directories(home, ignored);  // a fresh account has no data folder yet
    const std::optional<dev_t> homeDevice = DeviceOf(home);
    if (homeDevice && *homeDevice == device && UsableTrash(home / "Trash")) {
        return Trash{home / "Trash", {}};
    }
    const fs::path top = TopOf(file, device);
    const std::string uid = std::to_string(getuid());
    // An administrator's shared trash counts only when it is a sticky folder, not a link.
    struct stat shared {};
    if (lstat((top / ".Trash").c_str(), &shared) == 0 && S_ISDIR(shared.st_mode) &&
        (shared.st_mode & S_ISVTX) != 0 && UsableTrash(top / ".Trash" / uid)) {
        return Trash{top / ".Trash" / uid, top};
    }
    if (UsableTrash(top / (".Trash-" + uid))) return Trash{top / (".Trash-" + uid), top};
    return std::nullopt;
}

// The record's Path: percent-encoded except for the characters URIs leave as they are.
std::string Encoded(const std::string& path) {
    std::string encoded;
    for (unsigned char c : path) {
        if (std::isalnum(c) || std::string_view("/-_.~!$&'()*+,;=:@").find(static_cast<char>(c)) !=
                                   std::string_view::npos) {
            encoded += static_cast<char>(c);
        } else {
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", c);
            encoded += escape;
        }
    }
    return encoded;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// Takes a name in info/ by writing the file's record there, never over another record, so that
// two deletions of files of one name never take the same place; returns the name.
std::optional<std::string> RecordUnderFreeName(const Trash& trash, const fs::path& file,
                                               std::span<const std::uint8_t> record) {
    const std::string stem = file.filename().string();
    for (int n = 1; n < 10000; ++n) {
        const std::string name = n == 1 ? stem : stem + "." + std::to_string(n);
        if (fs::exists(trash.folder / "files" / name)) continue;
        const std::error_code error =
            ReplaceHostFileContents(trash.folder / "info" / (name + ".trashinfo"), record,
                                    ReplaceOptions::OwnerOnly().NotReplacing());
        if (!error) return name;
        if (error != std::errc::file_exists) return std::nullopt;
    }
    return std::nullopt;
}

bool PutInto(const Trash& trash, const fs::path& file) {
    const std::string recorded =
        trash.base.empty() ? file.string() : file.lexically_relative(trash.base).string();
    const std::string content =
        "[Trash Info]\nPath=" + Encoded(recorded) + "\nDeletionDate=" + Now() + "\n";
    const auto bytes =
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    const std::optional<std::string> name = RecordUnderFreeName(trash, file, bytes);
    if (!name) return false;
    if (rename(file.c_str(), (trash.folder / "files" / *name).c_str()) == 0) return true;
    unlink((trash.folder / "info" / (*name + ".trashinfo")).c_str());
    return false;
}

}  // namespace

TrashOutcome MoveHostFileToTrash(const fs::path& given) {
    const fs::path file = fs::absolute(given).lexically_normal();
    const std::optional<dev_t> device = DeviceOf(file);
    if (!device) return TrashOutcome::Failed;
    if (const std::optional<Trash> trash = TrashFor(file, *device)) {
        return PutInto(*trash, file) ? TrashOutcome::Trashed : TrashOutcome::Failed;
    }
    return unlink(file.c_str()) == 0 ? TrashOutcome::Deleted : TrashOutcome::Failed;
}

TrashOutcome MoveFileToTrash(std::u16string_view devicePath) {
    return MoveHostFileToTrash(devicepaths::ToHost(devicePath));
}

}  // namespace dorimo
