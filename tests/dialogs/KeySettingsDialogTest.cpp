/*
 * Drives the key settings dialog through its fields and buttons, then reads back its lines and its
 * table. The fields keyCode and actionIndex are separate from the table: Select() loads a line
 * into them, and Add() and Replace() write them into the table. CaptureKey() runs a nested
 * KeyCaptureDialog, which the scripted host answers with a function given by the test. The last
 * test feeds key presses straight to the capture dialog.
 */
#include "dialogs/KeySettingsDialog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialogs/KeyCaptureDialog.h"
#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

// Appends the entries in order, with keyCount serving as both the next free index and the final
// count. The list must fit into the table's array.
KeyTable TableOf(std::initializer_list<KeyAssignment> entries) {
    KeyTable keys;
    for (const KeyAssignment& entry : entries) keys.entries[keys.keyCount++] = entry;
    return keys;
}

// Compares the whole struct, including useAppButtons and the slots past keyCount, so a stray write
// to an unused slot is noticed too.
bool SameBytes(const KeyTable& a, const KeyTable& b) {
    return std::memcmp(&a, &b, sizeof(KeyTable)) == 0;
}

TEST(KeySettingsDialogTest, OpensWithTheTwentyActionsAndTheTablesLines) {
    ScriptedHost host;
    KeyTable keys =
        TableOf({{193, KeyAction::ZoomIn}, {9, KeyAction::Preview}, {0, KeyAction::None}});
    keys.useAppButtons = 1;
    const KeySettingsDialog dialog(host, keys, true);
    EXPECT_EQ(KeySettingsDialog::kActionNames.size(), 20u);
    EXPECT_EQ(std::u16string_view(KeySettingsDialog::kActionNames[5]), u"保存");
    EXPECT_EQ(std::u16string_view(KeySettingsDialog::kActionNames[19]),
              u"プレビュー表示（ボタン押続）");
    // Lines keep the table's order and pad the code to three digits, so 9 becomes 009. An entry
    // with code 0 and no action still gets its line.
    EXPECT_EQ(dialog.Lines(),
              (std::vector<std::u16string>{u"193 : 拡大", u"009 : プレビュー表示（ボタン押続）",
                                           u"000 : 無効"}));
    EXPECT_EQ(dialog.actionIndex, 0);
    EXPECT_EQ(dialog.keyCode, 0);
    EXPECT_EQ(dialog.selection, -1);
    EXPECT_TRUE(dialog.useAppButtons);
    EXPECT_TRUE(dialog.penSkipGuard);
}

TEST(KeySettingsDialogTest, AddReplaceAndDeleteFollowTheSelection) {
    ScriptedHost host;
    KeySettingsDialog dialog(host, TableOf({{0x26, KeyAction::ZoomIn}}), false);
    dialog.Replace();  // nothing selected: nothing happens
    dialog.Delete();
    EXPECT_EQ(dialog.Lines(), std::vector<std::u16string>{u"038 : 拡大"});

    // The dialog prints codes in decimal: 0x28 appears as 040 and 0xC1 as 193.
    dialog.keyCode = 0x28;
    dialog.actionIndex = 2;
    dialog.Add();
    dialog.keyCode = 0xC1;
    dialog.actionIndex = 5;
    dialog.Add();
    // Add() appends and selects the new line: two additions after the one entry give index 2.
    EXPECT_EQ(dialog.selection, 2);
    EXPECT_EQ(dialog.Lines(),
              (std::vector<std::u16string>{u"038 : 拡大", u"040 : 縮小", u"193 : 保存"}));

    // Selecting loads code 0x28 and action 2 into the fields. Only the action is changed before
    // Replace(), so the line keeps its code 040.
    dialog.Select(1);
    EXPECT_EQ(dialog.keyCode, 0x28);
    EXPECT_EQ(dialog.actionIndex, 2);
    dialog.actionIndex = 6;
    dialog.Replace();
    EXPECT_EQ(dialog.Lines()[1], u"040 : やり直し");

    dialog.Delete();  // the middle line: the last moves up, the line before is selected
    EXPECT_EQ(dialog.Lines(), (std::vector<std::u16string>{u"038 : 拡大", u"193 : 保存"}));
    EXPECT_EQ(dialog.selection, 0);
    dialog.Delete();  // the first line: line 0 stays selected
    EXPECT_EQ(dialog.selection, 0);
    EXPECT_EQ(dialog.Lines(), std::vector<std::u16string>{u"193 : 保存"});
    EXPECT_TRUE(host.messages().empty());
}

TEST(KeySettingsDialogTest, DeletingTheOnlyEntryLeavesAnEmptyList) {
    ScriptedHost host;
    KeySettingsDialog dialog(host, TableOf({{0x41, KeyAction::Undo}}), false);
    dialog.Select(0);
    dialog.Delete();
    EXPECT_TRUE(dialog.Lines().empty());
    EXPECT_EQ(dialog.keys.keyCount, 0);
    EXPECT_EQ(dialog.selection, -1);
    // With nothing left to delete, the count must stay at 0 and not drop below it.
    dialog.Delete();
    EXPECT_EQ(dialog.keys.keyCount, 0);
}

TEST(KeySettingsDialogTest, AThirtyFirstEntryIsRefusedWithTheMessage) {
    ScriptedHost host;
    KeySettingsDialog dialog(host, {}, false);
    // Codes 0x41 to 0x5E, all different, so the limit of 30 is the only thing the next Add() can
    // run into.
    for (int i = 0; i < 30; ++i) {
        dialog.keyCode = 0x41 + i;
        dialog.Add();
    }
    ASSERT_EQ(dialog.keys.keyCount, 30);
    EXPECT_TRUE(host.messages().empty());
    const KeyTable before = dialog.keys;
    dialog.keyCode = 0x20;
    dialog.Add();
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].text, KeySettingsDialog::kFull);
    EXPECT_EQ(host.messages()[0].buttons, MessageButtons::Ok);
    // The refused code 0x20 must not have reached any slot, not even one outside the count.
    EXPECT_TRUE(SameBytes(dialog.keys, before));
    EXPECT_EQ(dialog.Lines().size(), 30u);
}

TEST(KeySettingsDialogTest, TheKeyCodeEditTakesZeroTo65535) {
    struct Case {
        std::u16string_view text;
        bool taken;
        int keyCode;
    };
    // Leading zeros are fine, but signs, letters and full-width digits are not. 65536 is one past
    // the range, and 4294967297 is 2^32 + 1, which would turn into 1 if the value wrapped at 32
    // bits.
    const Case cases[] = {
        {u"0", true, 0},     {u"193", true, 193},  {u"65535", true, 65535},
        {u"00009", true, 9}, {u"65536", false, 7}, {u"4294967297", false, 7},
        {u"", false, 7},     {u"-1", false, 7},    {u"1a", false, 7},
        {u"１２", false, 7},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        KeySettingsDialog dialog(host, {}, false);
        // A start value that no accepted case uses, so a refused text can be seen to leave keyCode
        // alone.
        dialog.keyCode = 7;
        EXPECT_EQ(dialog.TakeKeyCodeText(c.text), c.taken);
        EXPECT_EQ(dialog.keyCode, c.keyCode);
        EXPECT_EQ(host.messages().size(), c.taken ? 0u : 1u);
    }
}

TEST(KeySettingsDialogTest, TheKeyButtonPutsTheCapturedCodeIntoTheEdit) {
    ScriptedHost host;
    KeySettingsDialog dialog(host, TableOf({{0x41, KeyAction::Undo}}), false);
    dialog.actionIndex = 3;
    // This function plays the user while CaptureKey() has the nested dialog open; the result it
    // returns decides whether the captured code is used.
    host.OnDialog<KeyCaptureDialog>([](KeyCaptureDialog& capture) {
        EXPECT_FALSE(capture.KeyDown(0x10, false));  // Shift alone
        EXPECT_TRUE(capture.KeyDown(0xC3, false));
        return DialogResult::Ok;
    });
    dialog.CaptureKey();
    // Only the edit field changes. The action and the table stay as they were until Add() or
    // Replace() is called.
    EXPECT_EQ(dialog.keyCode, 0xC3);
    EXPECT_EQ(dialog.actionIndex, 3);
    EXPECT_EQ(dialog.keys.keyCount, 1);

    // After Cancel the edit keeps the code from the capture before.
    host.OnDialog<KeyCaptureDialog>([](KeyCaptureDialog&) { return DialogResult::Cancel; });
    dialog.CaptureKey();
    EXPECT_EQ(dialog.keyCode, 0xC3);
}

TEST(KeySettingsDialogTest, TheResultCarriesTheApplicationButtonsBox) {
    ScriptedHost host;
    KeyTable keys = TableOf({{0x41, KeyAction::Undo}});
    keys.useAppButtons = 1;
    KeySettingsDialog dialog(host, keys, false);
    dialog.useAppButtons = false;
    // The box wins over the value the table came with: keys held 1, but Result() gives 0.
    EXPECT_EQ(dialog.Result().useAppButtons, 0);
    EXPECT_EQ(dialog.Result().keyCount, 1);
    dialog.useAppButtons = true;
    // Ticking the box again must give back the original table byte for byte, which shows that
    // Result() changes nothing else.
    EXPECT_TRUE(SameBytes(dialog.Result(), keys));
}

TEST(KeyCaptureDialogTest, CapturesTheFirstKeyThatIsNotAModifierOrARepeat) {
    struct Press {
        int keyCode;
        bool autoRepeat;
        bool captured;
    };
    // Each inner list is one run of the dialog, and its last press is the one that gets captured.
    // In the long list 0x84 and 0x86 are passed over but 0x85 between them is taken, so the
    // ignored codes do not form one unbroken range.
    const std::vector<std::vector<Press>> cases = {
        {{0x10, false, false}, {0x41, false, true}},                      // Shift, then A
        {{0x0D, true, false}, {0x0D, true, false}, {0x20, false, true}},  // Enter held from before
        {{0x11, false, false},
         {0x12, false, false},
         {0x5B, false, false},
         {0x5C, false, false},
         {0x84, false, false},
         {0x86, false, false},
         {0xA0, false, false},
         {0, false, false},
         {0x85, false, true}},
        {{0x1B, false, true}},  // Escape is a key like the others
    };
    for (const auto& presses : cases) {
        KeyCaptureDialog capture;
        for (const Press& press : presses) {
            EXPECT_EQ(capture.KeyDown(press.keyCode, press.autoRepeat), press.captured)
                << press.keyCode;
        }
        // captured holds no value until a key is taken, so this must stop the test before the
        // dereference below.
        ASSERT_TRUE(capture.captured);
        EXPECT_EQ(*capture.captured, presses.back().keyCode);
        EXPECT_FALSE(capture.KeyDown(0x42, false));  // closed on the first
    }
}

}  // namespace
}  // namespace dorimo
