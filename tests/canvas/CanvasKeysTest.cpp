/*
 * Follows key bindings from the settings file through the canvas to the actions they run, and back
 * through the key settings dialog into the file. Each test fills the settings record first and
 * opens the canvas on it afterwards. The dialog tests register a script for the dialog before
 * EditKeys shows it; the result the script returns decides whether its edits reach the record and
 * the file.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "canvas/CanvasDialog.h"
#include "canvas/FileCanvas.h"
#include "dialogs/KeySettingsDialog.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "settings/SettingsFile.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

// Writes the lowest byte first: 0xC1 becomes C1 00 00 00. The cast to unsigned keeps the shift
// well defined for negative values.
void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::int32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes[offset + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> 8 * i);
    }
}

// Compares the whole table, including the flag and the entries beyond keyCount, so a leftover in
// an unused slot counts as a difference.
bool SameBytes(const KeyTable& a, const KeyTable& b) {
    return std::memcmp(&a, &b, sizeof(KeyTable)) == 0;
}

// The canvas on a JPEG in the storage root, with the record loaded from the settings file.
class CanvasKeysTest : public ::testing::Test, protected testing::FileCanvas {
  protected:
    void Open() {
        Picture art;
        testing::MakePicture(art, 100, 80, 0xC0C0C0);
        // The file must exist before the canvas opens its path. A failed ASSERT leaves only this
        // function, and the calling test goes on.
        ASSERT_TRUE(WriteJpegFile(art, u"\\photo.jpg", 8));
        picture.path = u"\\photo.jpg";
        OpenCanvas();
        ASSERT_TRUE(dialog->state().editable);
    }
    // Sends both halves, because some actions last while the key is held and others run at its
    // release.
    void Press(int keyCode) {
        dialog->KeyDown(keyCode);
        dialog->KeyUp(keyCode);
    }
};

TEST_F(CanvasKeysTest, ASettingsFileFromTheHandheldBindsTheSameKeys) {
    // The plain record as the handheld lays it out: key table at 34048, entries of {code,
    // action}, the application-buttons flag at +240 and the count at +244.
    std::vector<std::uint8_t> plain(kSettingsFileSize);
    const std::pair<int, int> entries[] = {{0xC1, 1}, {0x26, 7}, {0xC1, 2}, {0x28, 2}};
    for (int i = 0; i < 4; ++i) {
        // Entry 2 has its code at 34048 + 16 = 34064 and its action at 34068. The 240 bytes before
        // the flag hold 30 such entries.
        PutInt32(plain, 34048 + 8 * i, entries[i].first);
        PutInt32(plain, 34048 + 8 * i + 4, entries[i].second);
    }
    PutInt32(plain, 34048 + 240, 1);
    PutInt32(plain, 34048 + 244, 4);
    SettingsRecord carried;
    std::memcpy(&carried, plain.data(), plain.size());
    // The file is written in its encoded form, so the load below has to decode it as well.
    const auto file = EncodeSettingsFile(carried);
    std::filesystem::create_directories(SettingsFilePath().parent_path());
    WriteHostFile(SettingsFilePath(), std::string(file.begin(), file.end()));

    ASSERT_TRUE(LoadSettings(settings).opened);
    EXPECT_EQ(settings.keyTable.keyCount, 4);
    EXPECT_EQ(settings.keyTable.useAppButtons, 1);
    Open();
    Press(0xC1);  // the first application button: 拡大, not the later 縮小
    EXPECT_EQ(dialog->state().zoom, 2);
    Press(0x26);  // up: 次のツール
    EXPECT_EQ(dialog->state().tool, kToolPen);
    Press(0x28);  // down: 縮小
    EXPECT_EQ(dialog->state().zoom, 1);
}

TEST_F(CanvasKeysTest, OkCopiesTheTableAndPenSkipBackAndWritesTheSettingsFile) {
    settings.keyTable.entries[0] = {0x41, KeyAction::Undo};
    settings.keyTable.keyCount = 1;
    Open();
    host.OnDialog<KeySettingsDialog>([](KeySettingsDialog& keys) {
        // The code is listed in decimal with three digits: 0x41 is 65, shown as 065.
        EXPECT_EQ(keys.Lines(), std::vector<std::u16string>{u"065 : やり直し"});
        EXPECT_FALSE(keys.penSkipGuard);
        keys.keyCode = 0x20;
        keys.actionIndex = static_cast<int>(KeyAction::ZoomIn);
        keys.Add();
        keys.useAppButtons = true;
        keys.penSkipGuard = true;
        return DialogResult::Ok;
    });
    dialog->EditKeys();
    EXPECT_EQ(settings.keyTable.keyCount, 2);
    EXPECT_EQ(settings.keyTable.entries[1].keyCode, 0x20);
    EXPECT_EQ(settings.keyTable.useAppButtons, 1);
    EXPECT_EQ(settings.penSkipGuard, 1);

    // A fresh record, so its values can only come from the file.
    SettingsRecord stored;
    ASSERT_TRUE(LoadSettings(stored).opened);
    EXPECT_TRUE(SameBytes(stored.keyTable, settings.keyTable));
    EXPECT_EQ(stored.penSkipGuard, 1);

    Press(0x20);  // the new key acts at once
    EXPECT_EQ(dialog->state().zoom, 2);
}

TEST_F(CanvasKeysTest, CancelLeavesTableAppButtonsAndPenSkipAsTheyWere) {
    settings.keyTable.entries[0] = {0x41, KeyAction::Undo};
    settings.keyTable.keyCount = 1;
    settings.penSkipGuard = 1;
    // Taken before the canvas opens, so a change made by opening would be noticed too.
    const KeyTable before = settings.keyTable;
    Open();
    host.OnDialog<KeySettingsDialog>([](KeySettingsDialog& keys) {
        keys.Select(0);
        keys.Delete();
        keys.useAppButtons = true;
        keys.penSkipGuard = false;
        return DialogResult::Cancel;
    });
    dialog->EditKeys();
    EXPECT_TRUE(SameBytes(settings.keyTable, before));
    EXPECT_EQ(settings.penSkipGuard, 1);
    // Nothing else in this test writes the file, so its absence shows that Cancel saved nothing.
    EXPECT_FALSE(std::filesystem::exists(SettingsFilePath()));
}

}  // namespace
}  // namespace dorimo
