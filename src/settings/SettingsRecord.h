#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "settings/FixedText.h"
#include "settings/KeyAction.h"

namespace dorimo {

// Everything dorimo remembers between runs: one plain block with every field at a fixed byte
// offset. The settings file is this block enciphered, so the layout below is a file format.
static_assert(std::endian::native == std::endian::little,
              "the record's integers and texts are stored little-endian, as in memory here");

inline constexpr int kMaxFolders = 30;
inline constexpr int kMaxRenameRules = 30;
inline constexpr int kMaxKeyAssignments = 30;
inline constexpr int kMaxToHistory = 10;

inline constexpr std::u16string_view kDefaultFolder = u"\\My Documents\\";

using PathField = FixedText<260>;  // a full path, or a folder ending in "\"
using MailField = FixedText<256>;  // a server, an address, a name

struct RenameRule {
    std::int32_t ruleWidth = 0;  // pixels
    std::int32_t ruleHeight = 0;
    FixedText<64> namePattern;  // the new name without extension, with date codes
};

struct KeyAssignment {
    std::int32_t keyCode = 0;  // the platform's virtual-key code
    KeyAction action = KeyAction::None;
};

// The hardware-key assignments as the key settings dialog copies them: 248 bytes.
struct KeyTable {
    std::array<KeyAssignment, kMaxKeyAssignments> entries{};
    std::int32_t useAppButtons = 0;
    std::int32_t keyCount = 0;

    std::span<const KeyAssignment> Used() const;
    // The action of the first entry in use with this key code, if any entry has it.
    std::optional<KeyAction> ActionFor(std::int32_t keyCode) const;
};

struct SettingsRecord {
    std::array<PathField, kMaxFolders> folders{};
    std::int32_t folderCount = 0;
    std::array<RenameRule, kMaxRenameRules> renameRules{};
    std::int32_t ruleCount = 0;
    FixedText<256> dialEntry;
    FixedText<2048> mailBody;
    MailField mailSubject;
    MailField mailFrom;
    MailField mailTo;
    std::array<MailField, kMaxToHistory> toHistory{};  // most recent first
    std::int32_t toHistoryCount = 0;
    MailField mailCc;
    MailField smtpServer;
    std::int32_t viaModem = 0;
    std::int32_t noConnectionCheck = 0;
    MailField popUser;
    MailField popPassword;
    std::int32_t popBeforeSmtp = 0;
    MailField popServer;
    PathField openWithProgram;
    KeyTable keyTable;
    // Beyond the handheld, in the first word of what it reserves (zero in its files): refuse to
    // send mail over a connection without TLS.
    std::int32_t requireTls = 0;
    std::array<std::uint8_t, 64> reserved{};  // not interpreted; written back as read
    PathField penFile;
    std::int32_t penAntialias = 0;
    std::int32_t penDensity = 0;  // 0: nothing remembered for the pen
    std::int32_t penTip = 0;
    PathField eraserFile;
    std::int32_t eraserAntialias = 0;
    std::int32_t eraserDensity = 0;  // 0: nothing remembered for the eraser
    std::int32_t eraserTip = 0;
    std::int32_t jpegQuality = 0;  // 5..10; below 5: not chosen yet
    std::int32_t fillTolerance = 0;
    PathField paletteFile;
    std::int32_t penSkipGuard = 0;

    // The entries that the counts say are in use.
    std::span<const PathField> UsedFolders() const;
    std::span<const RenameRule> UsedRenameRules() const;
    std::span<const MailField> UsedToHistory() const;
};

static_assert(sizeof(RenameRule) == 136);
static_assert(sizeof(KeyTable) == 248);
static_assert(offsetof(KeyTable, useAppButtons) == 240);
static_assert(offsetof(KeyTable, keyCount) == 244);
static_assert(offsetof(SettingsRecord, folders) == 0);
static_assert(offsetof(SettingsRecord, folderCount) == 15600);
static_assert(offsetof(SettingsRecord, renameRules) == 15604);
static_assert(offsetof(SettingsRecord, ruleCount) == 19684);
static_assert(offsetof(SettingsRecord, dialEntry) == 19688);
static_assert(offsetof(SettingsRecord, mailBody) == 20200);
static_assert(offsetof(SettingsRecord, mailSubject) == 24296);
static_assert(offsetof(SettingsRecord, mailFrom) == 24808);
static_assert(offsetof(SettingsRecord, mailTo) == 25320);
static_assert(offsetof(SettingsRecord, toHistory) == 25832);
static_assert(offsetof(SettingsRecord, toHistoryCount) == 30952);
static_assert(offsetof(SettingsRecord, mailCc) == 30956);
static_assert(offsetof(SettingsRecord, smtpServer) == 31468);
static_assert(offsetof(SettingsRecord, viaModem) == 31980);
static_assert(offsetof(SettingsRecord, noConnectionCheck) == 31984);
static_assert(offsetof(SettingsRecord, popUser) == 31988);
static_assert(offsetof(SettingsRecord, popPassword) == 32500);
static_assert(offsetof(SettingsRecord, popBeforeSmtp) == 33012);
static_assert(offsetof(SettingsRecord, popServer) == 33016);
static_assert(offsetof(SettingsRecord, openWithProgram) == 33528);
static_assert(offsetof(SettingsRecord, keyTable) == 34048);
static_assert(offsetof(SettingsRecord, requireTls) == 34296);
static_assert(offsetof(SettingsRecord, reserved) == 34300);
static_assert(offsetof(SettingsRecord, penFile) == 34364);
static_assert(offsetof(SettingsRecord, penAntialias) == 34884);
static_assert(offsetof(SettingsRecord, penDensity) == 34888);
static_assert(offsetof(SettingsRecord, penTip) == 34892);
static_assert(offsetof(SettingsRecord, eraserFile) == 34896);
static_assert(offsetof(SettingsRecord, eraserAntialias) == 35416);
static_assert(offsetof(SettingsRecord, eraserDensity) == 35420);
static_assert(offsetof(SettingsRecord, eraserTip) == 35424);
static_assert(offsetof(SettingsRecord, jpegQuality) == 35428);
static_assert(offsetof(SettingsRecord, fillTolerance) == 35432);
static_assert(offsetof(SettingsRecord, paletteFile) == 35436);
static_assert(offsetof(SettingsRecord, penSkipGuard) == 35956);
static_assert(sizeof(SettingsRecord) == 35960);
static_assert(std::is_trivially_copyable_v<SettingsRecord> &&
              std::is_standard_layout_v<SettingsRecord>);

// Where one pen tool keeps what it remembers. The pen and the eraser are one tool with different
// data; these are their fields.
struct PenToolFields {
    PathField SettingsRecord::*file;
    std::int32_t SettingsRecord::*antialias;
    std::int32_t SettingsRecord::*density;
    std::int32_t SettingsRecord::*tip;
};
inline constexpr PenToolFields kPenFields{&SettingsRecord::penFile, &SettingsRecord::penAntialias,
                                          &SettingsRecord::penDensity, &SettingsRecord::penTip};
inline constexpr PenToolFields kEraserFields{
    &SettingsRecord::eraserFile, &SettingsRecord::eraserAntialias, &SettingsRecord::eraserDensity,
    &SettingsRecord::eraserTip};

// A new record: zero bytes except the folder "\My Documents\" and the three default rules.
void ResetToDefaults(SettingsRecord& record);

// Makes a record read from a file safe to use: an empty folder or rule list gets the defaults
// again, counts above their table or below zero are brought into range, and values that other
// parts use as an index or a bound (tips, densities, tolerance, quality, key actions) are clamped
// to what those parts accept.
void RepairSettings(SettingsRecord& record);

// The thirteen mail settings, as the send-mail dialog works on them.
struct MailSettings {
    std::u16string dialEntry;
    std::u16string mailBody;
    std::u16string mailSubject;
    std::u16string mailFrom;
    std::u16string mailTo;
    std::u16string mailCc;
    std::u16string smtpServer;
    bool viaModem = false;
    bool noConnectionCheck = false;
    std::u16string popUser;
    std::u16string popPassword;
    bool popBeforeSmtp = false;
    std::u16string popServer;
    bool requireTls = false;
};
MailSettings ReadMailSettings(const SettingsRecord& record);
// Each text is cut to fit its field.
void WriteMailSettings(SettingsRecord& record, const MailSettings& mail);

// The To history: a new, non-empty address goes first (the tenth falls off); one already there
// (compared exactly) is neither added nor moved.
void RememberToAddress(SettingsRecord& record, std::u16string_view to);
// Zero-fills the used history entries and empties the history.
void ClearToHistory(SettingsRecord& record);

}  // namespace dorimo
