/*
 * Moves the settings record between memory and its enciphered file. Loading reads at most one
 * record's bytes, deciphers them in place and has RepairSettings bring the values into range;
 * saving enciphers a copy and replaces the file with it. DecodeSettingsFile and EncodeSettingsFile
 * do the conversion without touching the file, and both take the same build key.
 */
#include "settings/SettingsFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "crypto/BlowfishContext.h"
#include "platform/DevicePaths.h"
#include "platform/Files.h"
#include "platform/ReplaceFile.h"

namespace dorimo {
namespace {

// A build setting: a file written under one value can be read only under the same value.
constexpr char settingsFileKey[] = DORIMO_SETTINGS_FILE_KEY;

// read may return fewer bytes than asked, so it is repeated until the buffer is full or the file
// ends. On a failure the bytes already read still count, and error says why it stopped.
std::size_t ReadUpTo(int fd, std::span<std::uint8_t> into, std::error_code& error) {
    std::size_t total = 0;
    while (total < into.size()) {
        const ssize_t got = read(fd, into.data() + total, into.size() - total);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) error = {errno, std::generic_category()};
        if (got <= 0) break;
        total += static_cast<std::size_t>(got);
    }
    return total;
}

}  // namespace

std::filesystem::path SettingsFilePath() {
    return devicepaths::ConfigFolder() / kSettingsFileName;
}

SettingsFileRead LoadSettings(SettingsRecord& record) {
    return LoadSettings(record, SettingsFilePath());
}

SettingsFileRead LoadSettings(SettingsRecord& record, const std::filesystem::path& file) {
    SettingsFileRead result;
    const int fd = OpenHostFileForReading(file);
    if (fd < 0) {
        // errno is taken first, before another call can change it.
        result.error = {errno, std::generic_category()};
        ResetToDefaults(record);
        return result;
    }
    result.opened = true;
    std::array<std::uint8_t, kSettingsFileSize> bytes;
    result.bytesRead = ReadUpTo(fd, bytes, result.error);
    close(fd);
    // Only the bytes read are passed on, as the rest of the array is uninitialised.
    DecodeSettingsFile(record, std::span(bytes).first(result.bytesRead));
    return result;
}

std::error_code SaveSettings(const SettingsRecord& record) {
    return SaveSettings(record, SettingsFilePath());
}

std::error_code SaveSettings(const SettingsRecord& record, const std::filesystem::path& file) {
    return ReplaceHostFileContents(file, EncodeSettingsFile(record), ReplaceOptions::OwnerOnly());
}

void SaveAtSavePoint(const SettingsRecord& record) {
    static_cast<void>(SaveSettings(record));
}

void DecodeSettingsFile(SettingsRecord& record, std::span<const std::uint8_t> bytes) {
    // Zeroed first, so that fields beyond the end of a short file do not keep the caller's old
    // values.
    record = SettingsRecord{};
    const std::size_t length = std::min(bytes.size(), kSettingsFileSize);
    auto* raw = reinterpret_cast<std::uint8_t*>(&record);
    if (length > 0) std::memcpy(raw, bytes.data(), length);
    BlowfishContext cipher;
    cipher.setKey(settingsFileKey);
    // Of 20 bytes, for example, 16 are deciphered and 4 are not.
    cipher.decipherBuffer(raw, length / 8 * 8);  // a trailing part block stays as read
    RepairSettings(record);
}

std::array<std::uint8_t, kSettingsFileSize> EncodeSettingsFile(const SettingsRecord& record) {
    std::array<std::uint8_t, kSettingsFileSize> bytes;
    std::memcpy(bytes.data(), &record, kSettingsFileSize);
    BlowfishContext cipher;
    cipher.setKey(settingsFileKey);
    // The record's size is a multiple of 8, so no part block is left over here, and working on the
    // copy leaves the caller's record readable.
    cipher.encipherBuffer(bytes.data(), bytes.size());
    return bytes;
}

}  // namespace dorimo
