/*
 * Checks saving and loading of the settings record against a real folder. The fixture gives each
 * test an empty settings folder, and Load and LoadBytes read the file into a record already full
 * of random bytes. Expected contents come from Enciphered, which builds the file image without
 * going through SaveSettings. The tests cover the round trip, repair of bad counts, short and
 * random files, permissions, and saves that fail at different stages. SaveSettings returns an
 * error code, so ASSERT_FALSE on it means that the save worked.
 */
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "crypto/BlowfishContext.h"
#include "settings/RecordBytes.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using testing::BytesOf;
using testing::RandomValidRecord;
using testing::SameBytes;

// The iterator promises no order, so the result suits a comparison only while a single name is
// expected, as in the tests here.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    return names;
}

// Works on a copy, since encipherBuffer changes the buffer in place. The record's 35960 bytes make
// 4495 blocks of 8, so no bytes are left over at the end.
std::string Enciphered(const SettingsRecord& record) {
    std::string bytes(reinterpret_cast<const char*>(&record), sizeof record);
    BlowfishContext cipher;
    cipher.setKey(DORIMO_SETTINGS_FILE_KEY);
    cipher.encipherBuffer(bytes.data(), bytes.size());
    return bytes;
}

class SettingsFile : public ::testing::Test {
  protected:
    // Must stay the first member: folder and file are initialised from it, in the order of
    // declaration.
    TestPlaces places;
    const fs::path folder = places.top() / "settings";
    const fs::path file = folder / "qkdori.cfg";

    void SetUp() override { fs::create_directory(folder); }

    SettingsRecord Load() {
        // A field that LoadSettings forgot to set would keep its random value here and show up in
        // the comparisons.
        SettingsRecord record = RandomValidRecord(99);  // whatever was there before
        LoadSettings(record, file);
        return record;
    }
    SettingsRecord LoadBytes(std::string_view bytes) {
        WriteHostFile(file, bytes);
        return Load();
    }
};

TEST_F(SettingsFile, NoFileGivesTheDefaults) {
    SettingsRecord record = RandomValidRecord(3);
    const SettingsFileRead read = LoadSettings(record, file);
    EXPECT_FALSE(read.opened);
    SettingsRecord defaults;
    ResetToDefaults(defaults);
    EXPECT_TRUE(SameBytes(record, defaults));
}

TEST_F(SettingsFile, SavingThenLoadingGivesBackEveryByte) {
    const SettingsRecord saved = RandomValidRecord(4);  // reserved bytes included
    ASSERT_FALSE(SaveSettings(saved, file));
    SettingsRecord loaded;
    const SettingsFileRead read = LoadSettings(loaded, file);
    EXPECT_TRUE(read.opened);
    EXPECT_EQ(read.bytesRead, kSettingsFileSize);
    EXPECT_FALSE(read.error);
    EXPECT_TRUE(SameBytes(loaded, saved));
}

TEST_F(SettingsFile, SavingLeavesTheRecordInMemoryUnchanged) {
    // A save that enciphered the caller's record instead of a copy would leave ciphertext in
    // memory, and the program would go on working with it.
    SettingsRecord record = RandomValidRecord(5);
    const SettingsRecord before = record;
    ASSERT_FALSE(SaveSettings(record, file));
    EXPECT_TRUE(SameBytes(record, before));
}

TEST_F(SettingsFile, FileIsTheWholeRecordEncipheredInLittleEndianBlocks) {
    SettingsRecord record;
    ResetToDefaults(record);
    ASSERT_FALSE(SaveSettings(record, file));
    const std::string bytes = ReadHostFile(file);
    ASSERT_EQ(bytes.size(), 35960u);
    // Compared on its own first: a difference already in the first block points to the key or the
    // byte order, while one found only by the next check lies further along.
    EXPECT_EQ(bytes.substr(0, 8), Enciphered(record).substr(0, 8));
    EXPECT_EQ(bytes, Enciphered(record));
}

TEST_F(SettingsFile, EmptiedListsComeBackWithTheirDefaults) {
    SettingsRecord record = RandomValidRecord(6);
    // The counts are out of range on purpose. A count of 0 brings back the default list, one
    // folder and three rules, while the key count of 45 is only cut down to 30.
    record.folderCount = 0;
    record.ruleCount = 0;
    record.keyTable.keyCount = 45;
    ASSERT_FALSE(SaveSettings(record, file));
    const SettingsRecord loaded = Load();
    ASSERT_EQ(loaded.UsedFolders().size(), 1u);
    EXPECT_EQ(loaded.UsedFolders()[0].View(), u"\\My Documents\\");
    ASSERT_EQ(loaded.UsedRenameRules().size(), 3u);
    EXPECT_EQ(loaded.renameRules[2].namePattern.View(), u"A5_%y%m%d_%H%M%S");
    EXPECT_EQ(loaded.keyTable.keyCount, 30);
}

TEST_F(SettingsFile, ShortFileIsDecipheredAsFarAsItGoesAndTheTailStaysAsRead) {
    const SettingsRecord saved = RandomValidRecord(7);
    const std::string whole = Enciphered(saved);
    // 3037 blocks of 8 bytes are 24296 bytes. Those come back deciphered, the next 4 are too few
    // for a block and stay as they stand in the file, and the rest of the record must be 0,
    // although Load started from random bytes.
    constexpr std::size_t kLength = 24300;  // 3037 whole blocks, then 4 bytes
    const SettingsRecord loaded = LoadBytes(whole.substr(0, kLength));
    const auto got = BytesOf(loaded);
    const auto want = BytesOf(saved);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + 24296, want.begin()));
    EXPECT_EQ(std::string(got.begin() + 24296, got.begin() + kLength), whole.substr(24296, 4));
    EXPECT_TRUE(std::all_of(got.begin() + kLength, got.end(), [](auto b) { return b == 0; }));
}

TEST_F(SettingsFile, DamagedOrOddSizedFilesLoadIntoAUsableRecord) {
    std::mt19937 random(8);
    // The lengths sit around the edges: no bytes, less than a block, exactly one block, 1950
    // blocks and a byte, one byte short of the record, the exact size, and more than the record
    // holds.
    for (std::size_t length : {0u, 1u, 7u, 8u, 15601u, 35959u, 35960u, 40000u}) {
        SCOPED_TRACE(length);
        std::string garbage(length, '\0');
        for (char& c : garbage) c = static_cast<char>(random());
        const SettingsRecord record = LoadBytes(garbage);
        EXPECT_GE(record.folderCount, 1);
        EXPECT_LE(record.folderCount, 30);
        EXPECT_GE(record.ruleCount, 1);
        EXPECT_LE(record.ruleCount, 30);
        EXPECT_LE(record.keyTable.Used().size(), 30u);
        EXPECT_LE(record.UsedToHistory().size(), 10u);
        for (const PathField& folder : record.UsedFolders()) EXPECT_LT(folder.View().size(), 260u);
    }
}

TEST_F(SettingsFile, FileIsPrivateToItsOwner) {
    // The file already exists and is readable by others, so the test also fails if a save takes
    // over the old file's permissions.
    WriteHostFile(file, "old");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    SettingsRecord record;
    ResetToDefaults(record);
    ASSERT_FALSE(SaveSettings(record, file));
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A failed save leaves the file as it was and no temporary file behind.
class FailedSave : public SettingsFile {
  protected:
    // Different seeds, so that a file holding the changed record cannot pass for the old one.
    SettingsRecord old = RandomValidRecord(9);
    SettingsRecord changed = RandomValidRecord(10);
    void SetUp() override {
        // The base class creates the folder, which the first save needs.
        SettingsFile::SetUp();
        ASSERT_FALSE(SaveSettings(old, file));
    }
    // Checks both halves of the promise: the old contents still load, and no second name is left
    // in the folder.
    void ExpectOldFileOnly() {
        EXPECT_TRUE(SameBytes(Load(), old));
        EXPECT_EQ(Names(folder), std::vector<std::string>{"qkdori.cfg"});
    }
};

TEST_F(FailedSave, UnwritableFolderKeepsTheOldFile) {
    // Without write permission on the folder no new name can be made in it, though the old file
    // can still be reached. Root is not bound by this, hence RunWithoutRoot below.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const std::optional<bool> failed =
        RunWithoutRoot([&] { return static_cast<bool>(SaveSettings(changed, file)); });
    // Given back before the skip or a check can end the test, as the folder would otherwise stay
    // read-only.
    fs::permissions(folder, fs::perms::owner_all);
    if (!failed) GTEST_SKIP() << "cannot give up root here";
    EXPECT_TRUE(*failed) << "the save did not fail";
    ExpectOldFileOnly();
}

TEST_F(FailedSave, FullStorageKeepsTheOldFile) {
    std::error_code error;
    // The record needs 35960 bytes, so the limit of 4096 stops the write partway, after some data
    // has already gone out.
    WithFileSizeLimit(4096, [&] { error = SaveSettings(changed, file); });
    EXPECT_EQ(error, std::errc::file_too_large);
    ExpectOldFileOnly();
}

TEST_F(SettingsFile, FailedRenameRemovesTheTemporaryFile) {
    // A file cannot be renamed onto a folder, so this save fails at its last step, when the
    // temporary file is already complete.
    fs::create_directory(file);  // the name is taken by a folder
    SettingsRecord record;
    ResetToDefaults(record);
    EXPECT_TRUE(SaveSettings(record, file));
    EXPECT_TRUE(fs::is_directory(file));
    EXPECT_EQ(Names(folder), std::vector<std::string>{"qkdori.cfg"});
}

TEST_F(SettingsFile, DefaultPlaceIsQkdoriCfgInTheProgramsConfigFolder) {
    SettingsRecord record = RandomValidRecord(11);
    // Neither this call nor the LoadSettings below names a path, so both must arrive at the same
    // default.
    ASSERT_FALSE(SaveSettings(record));
    EXPECT_EQ(SettingsFilePath(), places.config() / "dorimo" / "qkdori.cfg");
    EXPECT_TRUE(fs::is_regular_file(places.config() / "dorimo" / "qkdori.cfg"));
    SettingsRecord loaded;
    EXPECT_TRUE(LoadSettings(loaded).opened);
    EXPECT_TRUE(SameBytes(loaded, record));
}

}  // namespace
}  // namespace dorimo
