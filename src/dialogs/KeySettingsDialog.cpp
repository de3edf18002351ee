/*
 * Edits a private copy of the key table. Add and Replace write the current keyCode and actionIndex
 * into an entry, while Select loads them from one; typed text and captured keys reach the table
 * only through those two buttons. The used entries stay packed at the front, with keyCount as
 * their end.
 */
#include "dialogs/KeySettingsDialog.h"

#include <algorithm>
#include <cstdio>

#include "dialogs/KeyCaptureDialog.h"

namespace dorimo {
namespace {

// Pads to three digits without cutting longer codes: 7 gives "007", 65535 stays whole.
std::u16string ThreeDigits(int value) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%.3d", value);
    return {digits, digits + std::char_traits<char>::length(digits)};
}

}  // namespace

KeySettingsDialog::KeySettingsDialog(Host& host, const KeyTable& keys, bool penSkipGuard)
    : keys(keys), useAppButtons(keys.useAppButtons != 0), penSkipGuard(penSkipGuard), host_(host) {
    // A table from a damaged file must not make the list read past its entries.
    this->keys.keyCount = std::clamp(this->keys.keyCount, 0, kMaxKeyAssignments);
}

std::vector<std::u16string> KeySettingsDialog::Lines() const {
    std::vector<std::u16string> lines;
    for (const KeyAssignment& entry : keys.Used()) {
        const int action = static_cast<int>(entry.action);
        const bool named = action >= 0 && action < kKeyActionCount;  // a damaged file's may not be
        const std::u16string_view name =
            named ? kActionNames[static_cast<std::size_t>(action)] : std::u16string_view();
        lines.push_back(ThreeDigits(entry.keyCode) + u" : " + std::u16string(name));
    }
    return lines;
}

bool KeySettingsDialog::TakeKeyCodeText(std::u16string_view text) {
    int value = 0;
    // Five characters at most keep the sum within 99999, so it cannot overflow; 70000 then fails
    // the range check, while "00065" passes as 65.
    bool valid = !text.empty() && text.size() <= 5;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') valid = false;
        if (valid) value = value * 10 + (c - u'0');
    }
    if (!valid || value > kMaxKeyCode) {
        host_.ShowMessage(kBadKeyCode, MessageButtons::Ok, MessageIcon::Warning);
        return false;
    }
    keyCode = value;
    return true;
}

void KeySettingsDialog::Add() {
    if (keys.keyCount >= kMaxKeyAssignments) {
        host_.ShowMessage(kFull, MessageButtons::Ok);
        return;
    }
    keys.entries[static_cast<std::size_t>(keys.keyCount)] = {keyCode,
                                                             static_cast<KeyAction>(actionIndex)};
    // The old count is the new entry's index: with 4 entries, the fifth goes to index 4 and is
    // selected.
    selection = keys.keyCount++;
}

void KeySettingsDialog::Replace() {
    if (!HasSelection()) return;
    keys.entries[static_cast<std::size_t>(selection)] = {keyCode,
                                                         static_cast<KeyAction>(actionIndex)};
}

void KeySettingsDialog::Delete() {
    if (!HasSelection()) return;
    const auto first = keys.entries.begin();
    std::move(first + selection + 1, first + keys.keyCount, first + selection);
    --keys.keyCount;
    keys.entries[static_cast<std::size_t>(keys.keyCount)] = {};
    selection = keys.keyCount == 0 ? -1 : std::max(selection - 1, 0);
}

void KeySettingsDialog::Select(int line) {
    selection = line;
    if (!HasSelection()) return;
    const KeyAssignment& entry = keys.entries[static_cast<std::size_t>(line)];
    const int action = static_cast<int>(entry.action);
    // An unknown action shows as the first in the list; the entry itself keeps its value until
    // Replace.
    actionIndex = action >= 0 && action < kKeyActionCount ? action : 0;
    keyCode = entry.keyCode;
}

void KeySettingsDialog::CaptureKey() {
    KeyCaptureDialog capture;
    if (host_.RunModal(capture) == DialogResult::Ok && capture.captured) {
        // A cancelled capture leaves the previous code in place.
        keyCode = *capture.captured;
    }
}

KeyTable KeySettingsDialog::Result() const {
    KeyTable result = keys;
    // The box is edited apart from the table, so it is merged in only here.
    result.useAppButtons = useAppButtons ? 1 : 0;
    return result;
}

}  // namespace dorimo
