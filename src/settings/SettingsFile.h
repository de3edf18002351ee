#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

#include "settings/SettingsRecord.h"

namespace dorimo {

// The settings file is the record enciphered whole with Blowfish under the build's settings key:
// 4495 blocks, no header, no checksum. It is recognised only by its place and name.
inline constexpr std::size_t kSettingsFileSize = sizeof(SettingsRecord);
inline constexpr char kSettingsFileName[] = "qkdori.cfg";

// qkdori.cfg in the program's own folder ($XDG_CONFIG_HOME/dorimo/).
std::filesystem::path SettingsFilePath();

// What loading found. The record is usable whatever happened.
struct SettingsFileRead {
    bool opened = false;        // false: there was no file to read; the record holds the defaults
    std::size_t bytesRead = 0;  // fewer than kSettingsFileSize: a short file, the rest zero
    std::error_code error;      // why the file could not be opened or read to its end
};

// Fills the record from the settings file, or with the defaults when there is none. Whatever a
// short or damaged file held is used after deciphering and repaired (RepairSettings).
SettingsFileRead LoadSettings(SettingsRecord& record);
SettingsFileRead LoadSettings(SettingsRecord& record, const std::filesystem::path& file);

// Writes the record to the settings file, replacing the old one only once the new one is
// complete (owner-only: it holds the POP password). On failure the old file stays as it was and
// the caller's record keeps its changes for the next save.
[[nodiscard]] std::error_code SaveSettings(const SettingsRecord& record);
[[nodiscard]] std::error_code SaveSettings(const SettingsRecord& record,
                                           const std::filesystem::path& file);

// SaveSettings at one of the program's save points (after a dialog that changed settings, when
// the canvas or a mail window closes). A settings file that cannot be written is skipped without a
// message, as on the handheld: nothing the user does in that moment can help, the record keeps the
// changes, and the next save point writes them.
void SaveAtSavePoint(const SettingsRecord& record);

// The same in memory: a record from a file's bytes (any length; only the first kSettingsFileSize
// count), and the bytes of the file for a record.
void DecodeSettingsFile(SettingsRecord& record, std::span<const std::uint8_t> bytes);
std::array<std::uint8_t, kSettingsFileSize> EncodeSettingsFile(const SettingsRecord& record);

}  // namespace dorimo
