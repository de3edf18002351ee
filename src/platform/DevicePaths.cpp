#include "platform/DevicePaths.h"

#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/NameMatch.h"
#include "platform/StorageCards.h"
#include "platform/UserDirs.h"
#include "platform/Utf8.h"

namespace dorimo::devicepaths {
namespace fs = std::filesystem;
namespace {

constexpr std::u16string_view kProgramFolder = u"\\Program Files\\dorimo\\";
constexpr std::array<std::u16string_view, 2> kProgramFolderParts = {u"Program Files", u"dorimo"};
// Subfolders of the program's own folder that hold shipped data rather than settings.
constexpr std::array<std::u16string_view, 2> kDataSubfolders = {u"pen", u"palette"};
constexpr std::u16string_view kRuntimePart = u"windows";
constexpr std::u16string_view kDocumentsPart = u"My Documents";
// No handheld name holds a ':', so this part of a path can only be ours.
constexpr std::u16string_view kAnywherePart = u":host";

std::mutex gMutex;
fs::path gRootOverride;

std::string Environment(const char* name) {
    const char* value = getenv(name);
    return value != nullptr ? value : "";
}

// An absolute, lexically normal folder path without a trailing separator.
fs::path NormalFolder(const fs::path& folder) {
    std::error_code noWorkingFolder;
    fs::path normal = fs::absolute(folder, noWorkingFolder);
    normal = (noWorkingFolder ? folder : normal).lexically_normal();
    return normal.has_filename() || normal == normal.root_path() ? normal : normal.parent_path();
}

fs::path HomeFolder() {
    if (auto home = Environment("HOME"); !home.empty()) return NormalFolder(home);
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr && entry->pw_dir != nullptr) {
        return NormalFolder(entry->pw_dir);
    }
    return "/";
}

// An XDG base folder: the variable when it holds an absolute path, else its default below home.
fs::path XdgFolder(const char* variable, const char* defaultBelowHome) {
    fs::path value = Environment(variable);
    return value.is_absolute() ? NormalFolder(value) : HomeFolder() / defaultBelowHome;
}

// Creates `folder` (and its parents) and gives the folder itself `mode` when it is new.
void EnsureFolder(const fs::path& folder, mode_t mode) {
    std::error_code ignored;
    fs::create_directories(folder.parent_path(), ignored);
    mkdir(folder.c_str(), mode);
}

bool IsSeparator(char16_t c) {
    return c == u'\\' || c == u'/' || c == u'\0';
}

// The parts of a handheld path with empty and "." parts dropped and ".." resolved; ".." at the
// top stays at the top, so no path reaches above the place it names.
std::vector<std::u16string_view> Components(std::u16string_view path) {
    std::vector<std::u16string_view> parts;
    std::size_t at = 0;
    while (at < path.size()) {
        std::size_t end = at;
        while (end < path.size() && !IsSeparator(path[end])) ++end;
        const std::u16string_view part = path.substr(at, end - at);
        if (part == u"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != u".") {
            parts.push_back(part);
        }
        at = end + 1;
    }
    return parts;
}

bool StartsWithParts(const std::vector<std::u16string_view>& parts,
                     std::span<const std::u16string_view> prefix) {
    if (parts.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (!EqualsIgnoringCase(parts[i], prefix[i])) return false;
    }
    return true;
}

// Whether the storage root holds an entry of that name itself (even a dangling link): then
// "\My Documents\" is that, as on the handheld, rather than the desktop's pictures folder.
bool RootHasDocuments(std::u16string_view name) {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(StorageRoot() / ToUtf8(name), ignored));
}

struct Place {
    fs::path base;
    std::size_t partsUsed = 0;
};

// "\windows\" is a folder prefix only: "\windows" itself is a file or folder at the root.
Place PlaceOf(std::vector<std::u16string_view>& parts, bool folder) {
    if (StartsWithParts(parts, std::span(&kAnywherePart, 1))) return {"/", 1};
    if (StartsWithParts(parts, std::span(&kRuntimePart, 1)) && (parts.size() > 1 || folder)) {
        return {RuntimeFolder(), 1};
    }
    if (StartsWithParts(parts, kProgramFolderParts)) {
        const std::size_t used = kProgramFolderParts.size();
        for (std::u16string_view data : kDataSubfolders) {
            if (parts.size() > used && EqualsIgnoringCase(parts[used], data)) {
                parts[used] = data;  // one host folder whatever case the caller wrote
                return {DataFolder(), used};
            }
        }
        return {ConfigFolder(), used};
    }
    if (!parts.empty()) {
        if (auto card = FindStorageCard(parts.front())) return {card->hostPath, 1};
    }
    if (StartsWithParts(parts, std::span(&kDocumentsPart, 1)) && !RootHasDocuments(parts.front())) {
        return {PicturesFolder(), 1};
    }
    return {StorageRoot(), 0};
}

// The part of `path` below `base` in handheld form ("a\b"), or nothing when it lies elsewhere.
std::optional<std::u16string> Below(const fs::path& path, const fs::path& base) {
    if (base.empty()) return std::nullopt;
    const fs::path relative = path.lexically_relative(base.lexically_normal());
    if (relative.empty() || *relative.begin() == "..") return std::nullopt;
    std::u16string device;
    for (const fs::path& part : relative) {
        if (part == "." || part.empty()) continue;
        if (!device.empty()) device += u'\\';
        device += FromHostName(part.native());
    }
    return device;
}

}  // namespace

void SetStorageRoot(const fs::path& root) {
    std::lock_guard lock(gMutex);
    gRootOverride = root.empty() ? root : NormalFolder(root);
}

fs::path StorageRoot() {
    {
        std::lock_guard lock(gMutex);
        if (!gRootOverride.empty()) return gRootOverride;
    }
    if (fs::path root = Environment("DORIMO_ROOT"); !root.empty()) {
        return NormalFolder(root);
    }
    return HomeFolder();
}

std::u16string ProgramFolder() {
    return std::u16string(kProgramFolder);
}

fs::path ToHost(std::u16string_view devicePath) {
    std::vector<std::u16string_view> parts = Components(devicePath);
    const bool folder = !devicePath.empty() && IsSeparator(devicePath.back());
    const Place place = PlaceOf(parts, folder);
    std::string host = place.base.native();
    for (std::size_t i = place.partsUsed; i < parts.size(); ++i) {
        const std::optional<std::string> name = ToHostName(parts[i]);
        if (!name) return {};
        if (host.empty() || host.back() != '/') host += '/';
        host += *name;
    }
    if (folder && (host.empty() || host.back() != '/')) host += '/';
    return host;
}

std::u16string ToDevice(const fs::path& hostPath) {
    std::error_code noWorkingFolder;
    const fs::path absolute = fs::absolute(hostPath, noWorkingFolder);
    if (noWorkingFolder) return {};
    const fs::path path = absolute.lexically_normal();
    const bool folder = hostPath.native().ends_with('/');
    const auto finish = [folder](std::u16string prefix, const std::u16string& rest) {
        prefix += rest;
        if (folder && !rest.empty()) prefix += u'\\';
        return prefix;
    };
    if (auto rest = Below(path, RuntimeFolder())) return finish(u"\\windows\\", *rest);
    if (auto rest = Below(path, DataFolder())) return finish(ProgramFolder(), *rest);
    if (auto rest = Below(path, ConfigFolder())) return finish(ProgramFolder(), *rest);
    if (!RootHasDocuments(kDocumentsPart)) {
        if (auto rest = Below(path, PicturesFolder())) {
            return finish(u"\\" + std::u16string(kDocumentsPart) + u"\\", *rest);
        }
    }
    for (const StorageCard& card : ListStorageCards()) {
        if (auto rest = Below(path, card.hostPath)) return finish(card.DevicePath(), *rest);
    }
    if (auto rest = Below(path, StorageRoot())) return finish(u"\\", *rest);
    return {};
}

std::u16string ToDeviceAnywhere(const fs::path& hostPath) {
    if (std::u16string device = ToDevice(hostPath); !device.empty()) return device;
    std::error_code noWorkingFolder;
    const fs::path path = fs::absolute(hostPath, noWorkingFolder).lexically_normal();
    if (noWorkingFolder) return {};
    std::u16string device = u"\\" + std::u16string(kAnywherePart);
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty()) device += u"\\" + FromHostName(part.native());
    }
    return device;
}

fs::path PicturesFolder() {
    return NormalFolder(PicturesFolderIn(HomeFolder(), XdgFolder("XDG_CONFIG_HOME", ".config")));
}

void MakeDocumentsFolder(std::u16string_view folder) {
    const std::vector<std::u16string_view> parts = Components(folder);
    if (parts.size() != 1 || !EqualsIgnoringCase(parts.front(), kDocumentsPart)) return;
    std::error_code ignored;  // a folder that cannot be made fails the save that follows
    fs::create_directories(ToHost(folder), ignored);
}

fs::path ConfigFolder() {
    fs::path folder = XdgFolder("XDG_CONFIG_HOME", ".config") / "dorimo";
    EnsureFolder(folder, 0700);
    return folder;
}

fs::path DataFolder() {
    fs::path folder = XdgFolder("XDG_DATA_HOME", ".local/share") / "dorimo";
    EnsureFolder(folder, 0755);
    return folder;
}

namespace {

// A folder only we can enter: ours, a real folder (not a link), 0700. One that has been open to
// others is not trusted: they may have left something in it.
bool IsPrivateFolder(const fs::path& folder) {
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
    return info.st_uid == geteuid() && (info.st_mode & 07777) == 0700;
}

void RemoveAtExit(const std::string& folder) {
    static std::mutex mutex;
    static std::vector<std::string> folders;
    std::lock_guard lock(mutex);
    if (folders.empty()) {
        std::atexit([] {
            std::error_code ignored;
            for (const std::string& made : folders) fs::remove_all(made, ignored);
        });
    }
    folders.push_back(folder);
}

fs::path MakeRuntimeFolder() {
    if (fs::path runtime = Environment("XDG_RUNTIME_DIR"); runtime.is_absolute()) {
        fs::path folder = NormalFolder(runtime) / "dorimo";
        mkdir(folder.c_str(), 0700);
        if (IsPrivateFolder(folder)) return folder;
    }
    fs::path temp = Environment("TMPDIR");
    temp = temp.is_absolute() ? NormalFolder(temp) : "/tmp";
    const std::string name = "dorimo-" + std::to_string(geteuid());
    fs::path folder = temp / name;
    mkdir(folder.c_str(), 0700);
    if (IsPrivateFolder(folder)) return folder;
    // Someone else holds the usual name, or it is open to others: a fresh folder of our own,
    // used for the rest of the run (RuntimeFolder keeps it) and removed when the run ends.
    std::string unique = (temp / (name + "-XXXXXX")).native();
    if (mkdtemp(unique.data()) == nullptr) return folder;
    RemoveAtExit(unique);
    return unique;
}

}  // namespace

fs::path RuntimeFolder() {
    // Made once per environment: the fallback folder must not change between calls.
    static std::mutex mutex;
    static std::string madeFor;
    static fs::path made;
    const std::string key = Environment("XDG_RUNTIME_DIR") + '\n' + Environment("TMPDIR");
    std::lock_guard lock(mutex);
    if (made.empty() || key != madeFor || !IsPrivateFolder(made)) {
        made = MakeRuntimeFolder();
        madeFor = key;
    }
    return made;
}

bool InRuntimeFolder(const fs::path& hostPath) {
    return hostPath.native().starts_with(RuntimeFolder().native() + '/');
}

}  // namespace dorimo::devicepaths
