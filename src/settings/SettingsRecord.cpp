/*
 * Fills, repairs and reads the settings record, whose fixed tables each have a count of the
 * entries in use. Reading a table goes through UsedPrefix, which bounds the count again, while
 * RepairSettings corrects the stored values themselves after a file is decoded. The mail functions
 * copy between the record's fixed fields and ordinary strings, and the history functions keep the
 * recent addresses packed at the front of their table.
 */
#include "settings/SettingsRecord.h"

#include <algorithm>

namespace dorimo {
namespace {

// Bounds of values that other parts use as an index or a limit.
constexpr std::int32_t kLastPenTip = 23;         // a pen set holds 24 tips
constexpr std::int32_t kMaxDensity = 255;        // density slider
constexpr std::int32_t kMaxFillTolerance = 762;  // 3 × 254: never reaches black to white
constexpr std::int32_t kMaxJpegQuality = 10;

// A pixel size and the name pattern for it, copied in this order to the front of the record's
// rename rules.
struct DefaultRule {
    std::int32_t width;
    std::int32_t height;
    std::u16string_view pattern;
};
constexpr DefaultRule kDefaultRules[] = {
    {300, 240, u"B7_%y%m%d_%H%M%S"},
    {100, 80, u"B7s_%y%m%d_%H%M%S"},
    {340, 480, u"A5_%y%m%d_%H%M%S"},
};

// Bounds the count to the table, so even an unrepaired record cannot lead outside it: with 30
// entries, a count of -1 gives none and 99 gives all 30.
template <typename Entry, std::size_t size>
std::span<const Entry> UsedPrefix(const std::array<Entry, size>& entries, std::int32_t count) {
    return std::span<const Entry>(entries).first(
        static_cast<std::size_t>(std::clamp<std::int32_t>(count, 0, size)));
}

void SetDefaultFolders(SettingsRecord& record) {
    record.folders[0].Assign(kDefaultFolder);
    // Later entries are not erased; the count alone puts them out of use.
    record.folderCount = 1;
}

void SetDefaultRules(SettingsRecord& record) {
    for (std::size_t i = 0; i < std::size(kDefaultRules); ++i) {
        RenameRule& rule = record.renameRules[i];
        rule.ruleWidth = kDefaultRules[i].width;
        rule.ruleHeight = kDefaultRules[i].height;
        rule.namePattern.Assign(kDefaultRules[i].pattern);
    }
    record.ruleCount = static_cast<std::int32_t>(std::size(kDefaultRules));
}

void Clamp(std::int32_t& value, std::int32_t low, std::int32_t high) {
    value = std::clamp(value, low, high);
}

}  // namespace

std::span<const KeyAssignment> KeyTable::Used() const {
    return UsedPrefix(entries, keyCount);
}

// Searches in table order, so the earlier of two entries with the same key code wins. An entry set
// to None still returns a value, unlike a key with no entry.
std::optional<KeyAction> KeyTable::ActionFor(std::int32_t keyCode) const {
    for (const KeyAssignment& entry : Used()) {
        if (entry.keyCode == keyCode) return entry.action;
    }
    return std::nullopt;
}

std::span<const PathField> SettingsRecord::UsedFolders() const {
    return UsedPrefix(folders, folderCount);
}

std::span<const RenameRule> SettingsRecord::UsedRenameRules() const {
    return UsedPrefix(renameRules, ruleCount);
}

std::span<const MailField> SettingsRecord::UsedToHistory() const {
    return UsedPrefix(toHistory, toHistoryCount);
}

void ResetToDefaults(SettingsRecord& record) {
    record = SettingsRecord{};
    SetDefaultFolders(record);
    SetDefaultRules(record);
}

void RepairSettings(SettingsRecord& record) {
    // The empty lists are filled before the clamps: clamped first, a count of 0 would become 1 and
    // leave one blank entry in place of the defaults.
    if (record.folderCount < 1) SetDefaultFolders(record);
    if (record.ruleCount < 1) SetDefaultRules(record);
    Clamp(record.folderCount, 1, kMaxFolders);
    Clamp(record.ruleCount, 1, kMaxRenameRules);
    Clamp(record.keyTable.keyCount, 0, kMaxKeyAssignments);
    Clamp(record.toHistoryCount, 0, kMaxToHistory);
    // Taking the first keyCount entries is valid only once the count has been clamped. Entries
    // beyond it are not checked.
    for (auto& entry : std::span(record.keyTable.entries).first(record.keyTable.keyCount)) {
        // The file can hold a number that has no enumerator: 19 is kept, 20 becomes None.
        const auto code = static_cast<std::int32_t>(entry.action);
        if (code < 0 || code >= kKeyActionCount) entry.action = KeyAction::None;
    }
    // The member pointers select the pen's fields, then the eraser's, so both get the same bounds.
    for (const PenToolFields& tool : {kPenFields, kEraserFields}) {
        Clamp(record.*tool.density, 0, kMaxDensity);
        Clamp(record.*tool.tip, 0, kLastPenTip);
    }
    Clamp(record.fillTolerance, 0, kMaxFillTolerance);
    // Only the top is bounded, since values below 5 mean that no quality has been chosen.
    record.jpegQuality = std::min(record.jpegQuality, kMaxJpegQuality);
}

// Each text is copied up to its first NUL. A nonzero flag reads as true, so a stored 2 becomes 1
// once the settings are written back.
MailSettings ReadMailSettings(const SettingsRecord& record) {
    const auto text = [](const auto& field) { return std::u16string(field.View()); };
    return {
        .dialEntry = text(record.dialEntry),
        .mailBody = text(record.mailBody),
        .mailSubject = text(record.mailSubject),
        .mailFrom = text(record.mailFrom),
        .mailTo = text(record.mailTo),
        .mailCc = text(record.mailCc),
        .smtpServer = text(record.smtpServer),
        .viaModem = record.viaModem != 0,
        .noConnectionCheck = record.noConnectionCheck != 0,
        .popUser = text(record.popUser),
        .popPassword = text(record.popPassword),
        .popBeforeSmtp = record.popBeforeSmtp != 0,
        .popServer = text(record.popServer),
        .requireTls = record.requireTls != 0,
    };
}

// The results of Assign are dropped, so the caller is not told of a cut: 300 units for a 256-unit
// field leave at most 255.
void WriteMailSettings(SettingsRecord& record, const MailSettings& mail) {
    record.dialEntry.Assign(mail.dialEntry);
    record.mailBody.Assign(mail.mailBody);
    record.mailSubject.Assign(mail.mailSubject);
    record.mailFrom.Assign(mail.mailFrom);
    record.mailTo.Assign(mail.mailTo);
    record.mailCc.Assign(mail.mailCc);
    record.smtpServer.Assign(mail.smtpServer);
    record.viaModem = mail.viaModem;
    record.noConnectionCheck = mail.noConnectionCheck;
    record.popUser.Assign(mail.popUser);
    record.popPassword.Assign(mail.popPassword);
    record.popBeforeSmtp = mail.popBeforeSmtp;
    record.popServer.Assign(mail.popServer);
    record.requireTls = mail.requireTls;
}

void RememberToAddress(SettingsRecord& record, std::u16string_view to) {
    MailField entry;
    entry.Assign(to);  // compared as it would be stored
    if (entry.Empty()) return;
    const auto used = record.UsedToHistory();
    if (std::any_of(used.begin(), used.end(),
                    [&](const MailField& old) { return old.View() == entry.View(); })) {
        return;
    }
    // Leaves room for the new entry: with 10 used, 9 are kept and the tenth is overwritten; with 3
    // used, all 3 stay and the count becomes 4.
    const std::size_t kept = std::min<std::size_t>(used.size(), kMaxToHistory - 1);
    // The ranges overlap by all but one place, so copying must start from the back or entries
    // would be overwritten before they move.
    std::copy_backward(record.toHistory.begin(), record.toHistory.begin() + kept,
                       record.toHistory.begin() + kept + 1);
    record.toHistory[0] = entry;
    record.toHistoryCount = static_cast<std::int32_t>(kept + 1);
}

void ClearToHistory(SettingsRecord& record) {
    // The range comes from the bounded count, so the count may be reset only after the loop.
    for (MailField& entry : std::span(record.toHistory).first(record.UsedToHistory().size())) {
        entry.Clear();
    }
    record.toHistoryCount = 0;
}

}  // namespace dorimo
