/*
 * Recognises mounted cards by device number: a directory counts when it lies on another file
 * system than the folder holding it. Nothing is cached, so a lookup by name lists the folders
 * afresh.
 */
#include "platform/StorageCards.h"

#include <dirent.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "platform/NameMatch.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace fs = std::filesystem;
namespace {

// An empty USER counts as unset; the effective user's password entry is then asked.
std::string UserName() {
    if (const char* user = getenv("USER"); user != nullptr && *user != '\0') return user;
    if (const passwd* entry = getpwuid(geteuid()); entry != nullptr) return entry->pw_name;
    return {};
}

}  // namespace

std::vector<StorageCard> ListStorageCardsIn(std::span<const fs::path> folders) {
    std::vector<StorageCard> cards;
    for (const fs::path& folder : folders) {
        struct stat folderInfo {};
        if (stat(folder.c_str(), &folderInfo) != 0) continue;
        const std::unique_ptr<DIR, int (*)(DIR*)> entries(opendir(folder.c_str()), closedir);
        if (!entries) continue;
        while (const dirent* entry = readdir(entries.get())) {
            const std::string_view name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat info {};
            // Flags of 0 follow symbolic links, so a link to a directory elsewhere is judged by
            // its target.
            if (fstatat(dirfd(entries.get()), entry->d_name, &info, 0) != 0) continue;
            // With the folder on device 40, a subfolder also on 40 is skipped and one on 41 kept.
            if (!S_ISDIR(info.st_mode) || info.st_dev == folderInfo.st_dev) continue;
            cards.push_back({FromHostName(name), folder / entry->d_name});
        }
    }
    return cards;
}

std::vector<StorageCard> ListStorageCards() {
    const std::string user = UserName();
    // An empty name would turn the first path into "/media/" itself.
    if (user.empty()) return {};
    const fs::path folders[] = {fs::path("/media") / user, fs::path("/run/media") / user};
    return ListStorageCardsIn(folders);
}

std::optional<StorageCard> FindStorageCard(std::u16string_view name) {
    for (StorageCard& card : ListStorageCards()) {
        // The first match wins, so /media goes before /run/media.
        if (EqualsIgnoringCase(card.name, name)) return std::move(card);
    }
    return std::nullopt;
}

}  // namespace dorimo
