/*
 * Works directly on the caller's settings record, so each accepted button press changes it at
 * once. Add and Replace first turn the edit texts into a local rule, and only a rule that passed
 * every check is stored. The used rules stay packed at the front of the array, so a list line's
 * number is also its rule's index.
 */
#include "dialogs/RenameRulesDialog.h"

#include <algorithm>
#include <optional>

#include "dialogs/SaveDialog.h"

namespace dorimo {
namespace {

std::u16string Decimal(int value) {
    const std::string digits = std::to_string(value);
    return {digits.begin(), digits.end()};
}

// Gives no value for empty text, a sixth character or anything but digits; "0" is accepted. Five
// digits reach 99999 at most, so the sum cannot overflow.
std::optional<int> SizeFrom(std::u16string_view text) {
    if (text.empty() || text.size() > RenameRulesDialog::kMaxSizeDigits) return std::nullopt;
    int value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}  // namespace

RenameRulesDialog::RenameRulesDialog(Host& host, SettingsRecord& settings)
    : host_(host), settings_(settings) {
    // A count from a damaged file must not make the list read past its entries.
    settings_.ruleCount = Count();
}

// Clamped on each call, so an index checked against it stays inside the array even if the record's
// count is out of range.
int RenameRulesDialog::Count() const {
    return std::clamp(settings_.ruleCount, 0, kMaxRenameRules);
}

std::vector<std::u16string> RenameRulesDialog::Lines() const {
    std::vector<std::u16string> lines;
    for (const RenameRule& rule : settings_.UsedRenameRules()) {
        lines.push_back(Decimal(rule.ruleWidth) + u"x" + Decimal(rule.ruleHeight) + u" : " +
                        std::u16string(rule.namePattern.View()));
    }
    return lines;
}

bool RenameRulesDialog::TakeEdits(RenameRule& rule) {
    const std::optional<int> width = SizeFrom(widthText);
    const std::optional<int> height = SizeFrom(heightText);
    if (!width || !height) {
        host_.ShowMessage(kBadSize, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // A longer pattern is cut to its first 32 units without a message, and the check below sees
    // only the part that will be stored.
    const std::u16string_view pattern =
        std::u16string_view(namePattern).substr(0, kMaxPatternLength);
    if (!SaveDialog::IsPlainFileName(pattern)) {
        host_.ShowMessage(pattern.empty() ? SaveDialog::kNoName : SaveDialog::kBadName,
                          MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    // Written only after both checks, so a refusal leaves the rule untouched.
    rule.ruleWidth = *width;
    rule.ruleHeight = *height;
    rule.namePattern.Assign(pattern);
    return true;
}

void RenameRulesDialog::Add() {
    // Tested before the edits are read, so a full list shows only kFull, whatever the fields hold.
    if (Count() >= kMaxRenameRules) {
        host_.ShowMessage(kFull, MessageButtons::Ok);
        return;
    }
    RenameRule rule;
    if (!TakeEdits(rule)) return;
    settings_.renameRules[static_cast<std::size_t>(Count())] = rule;
    ++settings_.ruleCount;
}

void RenameRulesDialog::Replace() {
    if (ruleIndex < 0 || ruleIndex >= Count()) return;
    RenameRule rule;
    if (TakeEdits(rule)) settings_.renameRules[static_cast<std::size_t>(ruleIndex)] = rule;
}

void RenameRulesDialog::Delete() {
    if (ruleIndex < 0 || ruleIndex >= Count()) return;
    const auto first = settings_.renameRules.begin();
    // Later rules move down one place. After the decrement, Count() is the index of the slot left
    // over at the end, which is cleared.
    std::move(first + ruleIndex + 1, first + Count(), first + ruleIndex);
    --settings_.ruleCount;
    settings_.renameRules[static_cast<std::size_t>(Count())] = {};
    // Of three rules, deleting index 1 keeps 1, now the former third; deleting index 2 gives 1.
    // Deleting the only rule gives -1, no selection.
    ruleIndex = std::min(ruleIndex, Count() - 1);
}

void RenameRulesDialog::Select(int line) {
    ruleIndex = line;
    // A line outside the list leaves the edits as they were, and Replace and Delete then do
    // nothing.
    if (ruleIndex < 0 || ruleIndex >= Count()) return;
    const RenameRule& rule = settings_.renameRules[static_cast<std::size_t>(ruleIndex)];
    namePattern = rule.namePattern.View();
    widthText = Decimal(rule.ruleWidth);
    heightText = Decimal(rule.ruleHeight);
}

void RenameRulesDialog::Help() {
    host_.ShowMessage(kHelp, MessageButtons::Ok);
}

}  // namespace dorimo
