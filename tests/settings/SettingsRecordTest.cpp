/*
 * Pins down how the settings record behaves as one block of data: its defaults, the repair of
 * values out of range, the views limited by the counts, key lookup, the To history and the
 * exchange with the mail settings. Most whole-record checks compare bytes, so a change in a field
 * the test never mentions fails too. Repair cases are kept as data: one function damages a copy of
 * a valid record, a second writes the expected outcome into another copy, and the two must match.
 */
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "settings/RecordBytes.h"
#include "settings/SettingsRecord.h"

namespace dorimo {
namespace {

using testing::SameBytes;

// Spells the defaults out as literals instead of calling ResetToDefaults, which would compare the
// function with itself. Fields not assigned here keep the values of a newly constructed record, so
// the reset has to restore those as well.
SettingsRecord ExpectedDefaults() {
    SettingsRecord record;
    record.folders[0].Assign(u"\\My Documents\\");
    record.folderCount = 1;
    record.renameRules[0] = {300, 240, {}};
    record.renameRules[0].namePattern.Assign(u"B7_%y%m%d_%H%M%S");
    record.renameRules[1] = {100, 80, {}};
    record.renameRules[1].namePattern.Assign(u"B7s_%y%m%d_%H%M%S");
    record.renameRules[2] = {340, 480, {}};
    record.renameRules[2].namePattern.Assign(u"A5_%y%m%d_%H%M%S");
    record.ruleCount = 3;
    return record;
}

TEST(SettingsRecord, DefaultsAreOneFolderAndThreeRules) {
    // Starting from random content makes a field that the reset leaves untouched show up in the
    // byte comparison.
    SettingsRecord record = testing::RandomValidRecord(1);
    ResetToDefaults(record);
    EXPECT_TRUE(SameBytes(record, ExpectedDefaults()));
}

// Both functions start from the same valid record. The expectation must describe the whole
// outcome, including side effects of the repair on neighbouring fields.
struct Repair {
    const char* name;
    std::function<void(SettingsRecord&)> damage;
    std::function<void(SettingsRecord&)> expect;  // applied to the undamaged record
};
// GoogleTest finds this overload through the namespace of Repair and prints the case name in
// failure messages instead of raw bytes.
void PrintTo(const Repair& repair, std::ostream* os) {
    *os << repair.name;
}

class SettingsRepair : public ::testing::TestWithParam<Repair> {};

TEST_P(SettingsRepair, BringsTheValueIntoRange) {
    const SettingsRecord good = testing::RandomValidRecord(2);
    SettingsRecord record = good;
    GetParam().damage(record);
    RepairSettings(record);
    SettingsRecord expected = good;
    GetParam().expect(expected);
    EXPECT_TRUE(SameBytes(record, expected));
}

// Folder slots after the first are left as they were, and the byte comparison demands the same of
// the repair.
void DefaultFolder(SettingsRecord& r) {
    r.folders[0].Assign(u"\\My Documents\\");
    r.folderCount = 1;
}
// Three rules and their count go in together; slots from index 3 on keep their old contents.
void DefaultRules(SettingsRecord& r) {
    const SettingsRecord defaults = ExpectedDefaults();
    std::copy_n(defaults.renameRules.begin(), 3, r.renameRules.begin());
    r.ruleCount = 3;
}

// Two kinds of outcome are mixed here. A folder or rule count of zero, or a negative folder count,
// brings the defaults back, while a count above the table is cut to 30 and the entries stay. The
// key count differs: -1 becomes 0 and no default keys are put in.
const Repair kRepairs[] = {
    {"FolderCountZero", [](auto& r) { r.folderCount = 0; }, DefaultFolder},
    {"FolderCountNegative", [](auto& r) { r.folderCount = -7; }, DefaultFolder},
    {"FolderCountAboveTable", [](auto& r) { r.folderCount = 31; },
     [](auto& r) { r.folderCount = 30; }},
    {"RuleCountZero", [](auto& r) { r.ruleCount = 0; }, DefaultRules},
    {"RuleCountAboveTable", [](auto& r) { r.ruleCount = 1000; }, [](auto& r) { r.ruleCount = 30; }},
    {"KeyCount45", [](auto& r) { r.keyTable.keyCount = 45; },
     [](auto& r) {
         r.keyTable.keyCount = 30;
         // A count cut from 45 to 30 puts the whole table in use, so actions in the later entries
         // are checked as well. An action of 19 stays, while 20 or -1 turns into None; the keys
         // themselves are not altered.
         for (int i = 6; i < 30; ++i) {
             auto& action = r.keyTable.entries[i].action;
             if (int(action) < 0 || int(action) > 19) action = KeyAction::None;
         }
     }},
    {"KeyCountNegative", [](auto& r) { r.keyTable.keyCount = -1; },
     [](auto& r) { r.keyTable.keyCount = 0; }},
    {"KeyActionUnknown", [](auto& r) { r.keyTable.entries[2].action = KeyAction{20}; },
     [](auto& r) { r.keyTable.entries[2].action = KeyAction::None; }},
    {"ToHistoryCountAboveTen", [](auto& r) { r.toHistoryCount = 11; },
     [](auto& r) { r.toHistoryCount = 10; }},
    {"ToHistoryCountNegative", [](auto& r) { r.toHistoryCount = -3; },
     [](auto& r) { r.toHistoryCount = 0; }},
    {"PenTipBeyondTheSet", [](auto& r) { r.penTip = 24; }, [](auto& r) { r.penTip = 23; }},
    {"EraserTipNegative", [](auto& r) { r.eraserTip = -1; }, [](auto& r) { r.eraserTip = 0; }},
    {"PenDensityAbove255", [](auto& r) { r.penDensity = 256; },
     [](auto& r) { r.penDensity = 255; }},
    {"EraserDensityNegative", [](auto& r) { r.eraserDensity = -5; },
     [](auto& r) { r.eraserDensity = 0; }},
    {"FillToleranceAbove762", [](auto& r) { r.fillTolerance = 9999; },
     [](auto& r) { r.fillTolerance = 762; }},
    {"JpegQualityAbove10", [](auto& r) { r.jpegQuality = 11; },
     [](auto& r) { r.jpegQuality = 10; }},
};
// The case name becomes part of the test name, so it must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(FromAFile, SettingsRepair, ::testing::ValuesIn(kRepairs),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRecord, UsedEntriesFollowTheCounts) {
    SettingsRecord record = ExpectedDefaults();
    EXPECT_EQ(record.UsedFolders().size(), 1u);
    EXPECT_EQ(record.UsedFolders()[0].View(), u"\\My Documents\\");
    EXPECT_EQ(record.UsedRenameRules().size(), 3u);
    record.folderCount = 99;  // never read past the table, even before a repair
    EXPECT_EQ(record.UsedFolders().size(), 30u);
    // A negative count has to give an empty view; converted straight to an unsigned size it would
    // become enormous.
    record.toHistoryCount = -1;
    EXPECT_TRUE(record.UsedToHistory().empty());
}

// The search stops at keyCount and the lowest index wins, so key 193 gives ZoomIn and not Save. A
// key that is not found gives an empty optional, which differs from finding KeyAction::None.
TEST(KeyTable, FirstEntryInUseWithTheKeyGivesTheAction) {
    KeyTable table;
    table.entries[0] = {193, KeyAction::ZoomIn};
    table.entries[1] = {193, KeyAction::Save};  // a duplicate key: only the first counts
    table.entries[2] = {9, KeyAction::Undo};
    table.keyCount = 2;
    EXPECT_EQ(table.ActionFor(193), KeyAction::ZoomIn);
    EXPECT_EQ(table.ActionFor(9), std::nullopt);  // beyond the count
    table.keyCount = 3;
    EXPECT_EQ(table.ActionFor(9), KeyAction::Undo);
}

// Copies the used entries into strings of their own, so they can be compared as one list in stored
// order.
std::vector<std::u16string> History(const SettingsRecord& record) {
    std::vector<std::u16string> entries;
    for (const MailField& entry : record.UsedToHistory()) entries.emplace_back(entry.View());
    return entries;
}

TEST(ToHistory, NewAddressGoesFirstAndAKnownOneStaysWhereItIs) {
    SettingsRecord record;
    // The list grows to a, then b a, then c b a. The empty address is ignored, and the second a@x
    // is already known, so it is not moved to the front.
    for (const char16_t* to : {u"a@x", u"b@x", u"c@x", u"", u"a@x"}) RememberToAddress(record, to);
    EXPECT_EQ(History(record), (std::vector<std::u16string>{u"c@x", u"b@x", u"a@x"}));
}

TEST(ToHistory, TheTenthEntryFallsOff) {
    SettingsRecord record;
    // Eleven different addresses, a to k, go into ten slots: k ends up first and a, the oldest, is
    // pushed out, leaving b last.
    for (int i = 0; i < 11; ++i) RememberToAddress(record, std::u16string(1, u'a' + i));
    const auto history = History(record);
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front(), u"k");
    EXPECT_EQ(history.back(), u"b");
}

TEST(ToHistory, AnOverlongAddressIsComparedAsStored) {
    SettingsRecord record;
    const std::u16string to(256, u'm');  // the To box takes one unit more than the slot
    RememberToAddress(record, to);
    // If the full 256 units were compared with the 255 stored ones, they would never match and
    // this second call would add a duplicate.
    RememberToAddress(record, to);
    ASSERT_EQ(History(record).size(), 1u);
    EXPECT_EQ(History(record)[0].size(), 255u);
}

TEST(ToHistory, ClearingZeroFillsTheUsedEntries) {
    SettingsRecord record;
    RememberToAddress(record, u"a@x");
    RememberToAddress(record, u"b@x");
    ClearToHistory(record);
    // Comparing with a new record means that resetting the count is not enough: address text left
    // behind in a slot would fail here.
    EXPECT_TRUE(SameBytes(record, SettingsRecord{}));
}

TEST(MailSettings, CopyOutAndBackCutsEachTextToItsField) {
    SettingsRecord record;
    MailSettings mail;
    mail.smtpServer = u"smtp.example.jp";
    mail.popPassword = u"pässwörd";
    // The character takes one UTF-16 unit, so the 3000 units come back as the first 2047, with no
    // error reported for the cut.
    mail.mailBody = std::u16string(3000, u'本');
    mail.viaModem = true;
    mail.popBeforeSmtp = true;
    mail.requireTls = true;
    WriteMailSettings(record, mail);
    EXPECT_EQ(record.viaModem, 1);
    EXPECT_EQ(record.requireTls, 1);  // beyond the handheld, in the first reserved word
    EXPECT_EQ(record.noConnectionCheck, 0);
    const MailSettings back = ReadMailSettings(record);
    EXPECT_EQ(back.smtpServer, mail.smtpServer);
    EXPECT_EQ(back.popPassword, mail.popPassword);
    EXPECT_EQ(back.mailBody, std::u16string(2047, u'本'));
    EXPECT_TRUE(back.viaModem && back.popBeforeSmtp && !back.noConnectionCheck);
    EXPECT_TRUE(back.requireTls);
    // A record from the handheld holds zero there: plain connections stay allowed.
    EXPECT_FALSE(ReadMailSettings(SettingsRecord{}).requireTls);
}

}  // namespace
}  // namespace dorimo
