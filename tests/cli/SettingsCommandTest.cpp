/*
 * Checks the settings command, which shows a settings file as text and resets one to the defaults,
 * together with the program's help and its handling of bad arguments. Tests write a file through
 * SaveSettings or as raw bytes, run the command, and then look at its output or read the file
 * back. When no file is named, both actions work on the program's own settings file in the
 * configuration folder. Size is what tells a settings file from another file here, and it decides
 * whether a file can be shown or needs --force to be reset.
 */
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunCli.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::RunCli;

class SettingsCommand : public ::testing::Test {
  protected:
    TestPlaces places;
    // Needs `places` to be constructed first, so it has to stay below it.
    const fs::path file = places.top() / "saved.cfg";
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        return RunCli(arguments, places.top());
    }
};

TEST_F(SettingsCommand, ShowPrintsASavedFileWithThePasswordHidden) {
    SettingsRecord record;
    ResetToDefaults(record);
    record.folders[1].Assign(u"\\Storage Card\\写真\\");
    // The defaults have one folder; the count must rise along with the new entry for it to be part
    // of the list.
    record.folderCount = 2;
    record.smtpServer.Assign(u"smtp.example.jp");
    record.popPassword.Assign(u"hunter2");
    // A line break and an escape sequence inside a value must come out as visible marks, so that
    // the value stays on one line and cannot steer the terminal.
    record.mailBody.Assign(u"line one\r\n\x1b[2Jline two");
    record.keyTable.entries[0] = {193, KeyAction::ZoomIn};
    record.keyTable.keyCount = 1;
    ASSERT_FALSE(SaveSettings(record, file));

    const auto run = Run({"settings", "show", file.string()});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    // The line end in these strings pins down where a value stops. The seven letters of the
    // password appear as eight stars, so the mask does not give away its length.
    EXPECT_THAT(run.out, AllOf(HasSubstr("folders[1]: \\Storage Card\\写真\\\n"),
                               HasSubstr("smtpServer: smtp.example.jp\n"),
                               HasSubstr("popPassword: ********\n"),
                               HasSubstr("mailBody: line one<CR><LF><U+001B>[2Jline two\n"),
                               HasSubstr("keyTable[0]: key 193 action 1\n"),
                               HasSubstr("renameRules[2]: 340x480 : A5_%y%m%d_%H%M%S\n"),
                               Not(HasSubstr("hunter2"))));
}

TEST_F(SettingsCommand, ResetWritesTheDefaultsToTheProgramsSettingsFile) {
    SettingsRecord record;
    ResetToDefaults(record);
    // Any count other than the default of 1 would do; it makes the effect of the reset visible
    // when the file is loaded again.
    record.folderCount = 5;
    ASSERT_FALSE(SaveSettings(record));

    const auto reset = Run({"settings", "reset"});
    EXPECT_EQ(reset.exitStatus, 0) << reset.err;
    SettingsRecord loaded;
    // The path is spelled out to pin down which file a reset without an argument writes.
    ASSERT_TRUE(LoadSettings(loaded, places.config() / "dorimo" / "qkdori.cfg").opened);
    EXPECT_EQ(loaded.folderCount, 1);

    const auto show = Run({"settings", "show"});
    EXPECT_EQ(show.exitStatus, 0) << show.err;
    EXPECT_THAT(show.out, HasSubstr("folderCount: 1\nfolders[0]: \\My Documents\\\n"));
}

// The settings file as our own link into the storage root: the file it names gets the defaults.
TEST_F(SettingsCommand, ResetThroughALinkWritesTheFileItNames) {
    const fs::path real = places.root() / "real.cfg";
    // The content is meaningless, but the size is that of a settings file, so the reset goes ahead
    // without --force.
    WriteHostFile(real, std::string(kSettingsFileSize, 'x'));
    fs::create_directories(places.config() / "dorimo");
    fs::create_symlink(real, places.config() / "dorimo" / "qkdori.cfg");
    const auto reset = Run({"settings", "reset"});
    EXPECT_EQ(reset.exitStatus, 0) << reset.err;
    // Replacing the path by a new file would have turned the link into a plain file; it has to
    // survive.
    EXPECT_TRUE(fs::is_symlink(places.config() / "dorimo" / "qkdori.cfg"));
    EXPECT_EQ(fs::file_size(real), kSettingsFileSize);
}

TEST_F(SettingsCommand, AFileOfAnotherSizeIsNoSettingsFileToShow) {
    // The message names the size found, which is the reason for the refusal.
    WriteHostFile(file, std::string(100, 'x'));
    const auto run = Run({"settings", "show", file.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("is not a dorimo settings file (100 bytes"));
    EXPECT_EQ(run.out, "");
}

TEST_F(SettingsCommand, ResetReplacesAnotherKindOfFileOnlyWithForce) {
    const fs::path photo = places.top() / "photo.jpg";
    // The space after \xE0 ends the escape; a letter such as "a" directly behind it would be read
    // as another hex digit.
    const std::string jpeg = "\xFF\xD8\xFF\xE0 a photo, not settings";
    WriteHostFile(photo, jpeg);
    const auto refused = Run({"settings", "reset", photo.string()});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, AllOf(HasSubstr("photo.jpg"), HasSubstr("--force")));
    // A refusal must come before anything is written, so the photo still has its bytes.
    EXPECT_EQ(ReadHostFile(photo), jpeg);

    const auto forced = Run({"settings", "reset", "--force", photo.string()});
    EXPECT_EQ(forced.exitStatus, 0) << forced.err;
    EXPECT_EQ(fs::file_size(photo), kSettingsFileSize);
    // A settings file is replaced without asking.
    EXPECT_EQ(Run({"settings", "reset", photo.string()}).exitStatus, 0);
}

TEST_F(SettingsCommand, EachCommandExplainsItselfWithHelp) {
    const auto run = Run({"settings", "--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.out, AllOf(HasSubstr("settings show [FILE]"), HasSubstr("--force")));
    EXPECT_EQ(run.err, "");
}

// A call that must fail: status 2 is for wrong arguments, 1 for a file that cannot be read or
// written, and the message is a part of what standard error must hold.
struct BadCall {
    std::vector<std::string> arguments;
    int exitStatus;
    const char* message;
};

TEST_F(SettingsCommand, BadArgumentsAndUnreadableFilesFailWithAMessage) {
    const std::string missing = (places.top() / "missing.cfg").string();
    const std::string folder = places.top().string();
    // With no arguments the usage text goes to standard error with status 2, while --help prints
    // to standard output with status 0. The last row names a file in folders that do not exist,
    // which the reset must report as unwritable.
    const BadCall calls[] = {
        {{}, 2, "Usage: dorimo-cli"},
        {{"paint"}, 2, "unknown command 'paint'"},
        {{"settings"}, 2, "say 'show' or 'reset'"},
        {{"settings", "erase"}, 2, "unknown action 'erase'"},
        {{"settings", "show", "a", "b"}, 2, "too many arguments"},
        {{"settings", "show", missing}, 1, "No such file or directory"},
        {{"settings", "show", folder}, 1, "Is a directory"},
        {{"settings", "reset", missing + "/x/qkdori.cfg"}, 1, "cannot write"},
    };
    for (const BadCall& call : calls) {
        // Adds the arguments of the current row to a failure message; otherwise the rows could not
        // be told apart.
        SCOPED_TRACE(::testing::PrintToString(call.arguments));
        const auto run = Run(call.arguments);
        EXPECT_EQ(run.exitStatus, call.exitStatus);
        EXPECT_THAT(run.err, HasSubstr(call.message));
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(SettingsCommand, HelpListsTheCommands) {
    const auto run = Run({"--help"});
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_THAT(run.out,
                AllOf(HasSubstr("settings show [FILE]"), HasSubstr("settings reset [FILE]")));
}

}  // namespace
}  // namespace dorimo
