#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>

#include "settings/SettingsFile.h"

namespace {

// Everything a user of the record reads, with the bounds the users rely on.
void Check(const dorimo::SettingsRecord& record) {
    std::size_t units = 0;
    for (const auto& folder : record.UsedFolders()) units += folder.View().size();
    for (const auto& rule : record.UsedRenameRules()) units += rule.namePattern.View().size();
    for (const auto& to : record.UsedToHistory()) units += to.View().size();
    units += dorimo::ReadMailSettings(record).mailBody.size();
    const bool inRange = record.folderCount >= 1 && record.folderCount <= 30 &&
                         record.ruleCount >= 1 && record.ruleCount <= 30 &&
                         record.keyTable.Used().size() <= 30 && record.penTip >= 0 &&
                         record.penTip <= 23 && record.eraserTip >= 0 && record.eraserTip <= 23 &&
                         std::all_of(record.keyTable.Used().begin(), record.keyTable.Used().end(),
                                     [](const auto& e) {
                                         const int code = static_cast<int>(e.action);
                                         return code >= 0 && code < dorimo::kKeyActionCount;
                                     });
    if (!inRange || units > sizeof record) __builtin_trap();
}

}  // namespace

// The input read both as a file's bytes and as the plain record such a file (of the input's
// length) would decipher to, so that the fuzzer steers the fields directly.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> input(data, size);
    dorimo::SettingsRecord record;
    dorimo::DecodeSettingsFile(record, input);
    Check(record);

    dorimo::SettingsRecord plain;
    std::memcpy(&plain, data, std::min(size, sizeof plain));
    const auto file = dorimo::EncodeSettingsFile(plain);
    dorimo::DecodeSettingsFile(record, std::span(file).first(std::min(size, file.size())));
    Check(record);
    return 0;
}
