/*
 * Checks the rename command, which names pictures by stored rules that match their pixel size. A
 * test writes its rules to the program's settings file, creates small JPEGs of chosen sizes, runs
 * the command and looks at both the printed "old -> new" lines and the files on disk. Rules must
 * be stored before the run that should use them, since the command runs as a separate program.
 * Much of the rest concerns refusals: names that are taken, empty, lead out of the folder or hold
 * control characters.
 */
#include <algorithm>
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
using ::testing::HasSubstr;
using ::testing::MatchesRegex;
using testing::RunCli;

class RenameCommand : public ::testing::Test {
  protected:
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        return RunCli(arguments, places.top());
    }
    std::string In(const std::string& name) const { return (places.root() / name).native(); }
    // The size is written as "47x33", the form StoreRules takes, so a picture and its rule can be
    // matched by eye. The quotes keep the shell from interpreting control characters in a name.
    void MakeJpeg(const std::string& name, const std::string& size) {
        const std::string command = "convert -size " + size + " xc:white '" + In(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }
    // Replaces the whole rule list: the count goes to zero, which drops the defaults, and grows by
    // one with each rule given. Other settings keep their default values.
    void StoreRules(std::initializer_list<std::pair<std::string, std::u16string_view>> rules) {
        SettingsRecord settings;
        ResetToDefaults(settings);
        settings.ruleCount = 0;
        for (const auto& [size, pattern] : rules) {
            RenameRule& rule = settings.renameRules[static_cast<std::size_t>(settings.ruleCount++)];
            // "47x33" splits at the x into 47 and 33.
            rule.ruleWidth = std::stoi(size.substr(0, size.find('x')));
            rule.ruleHeight = std::stoi(size.substr(size.find('x') + 1));
            rule.namePattern.Assign(pattern);
        }
        // The result is true on failure. Without a path the record goes to the settings file that
        // the command reads.
        ASSERT_FALSE(SaveSettings(settings));
    }

    TestPlaces places;
};

TEST_F(RenameCommand, TheDefaultRulesNameAPictureOfTheirSizeByItsCreationTime) {
    MakeJpeg("x.jpg", "300x240");
    MakeJpeg("y.jpg", "200x200");
    const auto run = Run({"rename", In("x.jpg"), In("y.jpg")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.out, MatchesRegex(".*/x\\.jpg -> .*/B7_[0-9]{8}_[0-9]{6}\\.jpg\n"
                                      ".*/y\\.jpg -> .*/y\\.jpg\n"));
    // Takes the text between the first arrow and the first line end. In "a -> b" with a line end,
    // the arrow is at 1 and the end at 6, so one character is read from position 5.
    const std::string renamed =
        run.out.substr(run.out.find(" -> ") + 4, run.out.find('\n') - run.out.find(" -> ") - 4);
    EXPECT_TRUE(fs::exists(renamed));
    EXPECT_FALSE(fs::exists(In("x.jpg")));
    EXPECT_TRUE(fs::exists(In("y.jpg")));
}

TEST_F(RenameCommand, TheLaterRuleWinsAndADryRunMovesNothing) {
    // Both rules fit the picture, and the second must win. Its pattern comes out as "%y_later":
    // the underscore after the percent sign goes, and no year is filled in. The new name replaces
    // the old one up to the first dot, so ".b.jpg" stays.
    StoreRules({{"47x33", u"first"}, {"47x33", u"%_y_later"}});
    MakeJpeg("a.b.jpg", "47x33");
    const auto dry = Run({"rename", "--dry-run", In("a.b.jpg")});
    EXPECT_EQ(dry.exitStatus, 0) << dry.err;
    EXPECT_EQ(dry.out, In("a.b.jpg") + " -> " + In("%y_later.b.jpg") + "\n");
    EXPECT_TRUE(fs::exists(In("a.b.jpg")));

    const auto run = Run({"rename", In("a.b.jpg")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_TRUE(fs::exists(In("%y_later.b.jpg")));
}

TEST_F(RenameCommand, NeverReplacesAnotherFile) {
    StoreRules({{"47x33", u"taken"}});
    MakeJpeg("a.jpg", "47x33");
    WriteHostFile(In("taken.jpg"), "another picture");
    const auto run = Run({"rename", In("a.jpg")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("exists already"));
    EXPECT_EQ(run.out, "");  // "old -> new" only for what was renamed
    EXPECT_TRUE(fs::exists(In("a.jpg")));
    EXPECT_EQ(ReadHostFile(In("taken.jpg")), "another picture");
}

TEST_F(RenameCommand, APatternThatLeadsOutOfTheFolderIsRefused) {
    StoreRules({{"47x33", u"../out"}, {"10x10", u"a/b"}});
    MakeJpeg("a.jpg", "47x33");
    MakeJpeg("b.jpg", "10x10");
    // One run holds two refused patterns and a missing file. All three must be reported, so a
    // failure does not end the work on the files after it.
    const auto run = Run({"rename", In("a.jpg"), In("b.jpg"), In("missing.jpg")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("no plain file name: ../out.jpg"));
    EXPECT_THAT(run.err, HasSubstr("no plain file name: a/b.jpg"));
    EXPECT_THAT(run.err, HasSubstr("cannot find"));
    EXPECT_TRUE(fs::exists(In("a.jpg")));
    EXPECT_TRUE(fs::exists(In("b.jpg")));
    EXPECT_FALSE(fs::exists(places.top() / "out.jpg"));
}

TEST_F(RenameCommand, AnEmptyRuleIsRefused) {
    // With an empty pattern just the extension would be left, which would make a file called
    // ".jpg".
    StoreRules({{"47x33", u""}});
    MakeJpeg("a.jpg", "47x33");
    const auto run = Run({"rename", In("a.jpg")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("no name, only an extension: .jpg"));
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(fs::exists(In("a.jpg")));
    EXPECT_FALSE(fs::exists(In(".jpg")));
}

// Names reach the terminal escaped, the old one and the new one a stored rule made.
TEST_F(RenameCommand, ControlCharactersInNamesArePrintedEscaped) {
    StoreRules({{"47x33", u"new\x1b[2J\x7f"}});
    MakeJpeg("a\x1b]0;t\x07\r\n\t.jpg", "47x33");
    const auto run = Run({"rename", In("a\x1b]0;t\x07\r\n\t.jpg")});
    EXPECT_EQ(run.exitStatus, 1);  // a control character is no part of a plain file name
    EXPECT_THAT(run.err, HasSubstr("a<U+001B>]0;t<U+0007><CR><LF><TAB>.jpg"));
    EXPECT_THAT(run.err, HasSubstr("no plain file name: new<U+001B>[2J<U+007F>.jpg"));
    // The old name may hold control characters as long as the new one does not, so a plain rule
    // lets the same file be renamed.
    StoreRules({{"47x33", u"plain"}});
    const auto renamed = Run({"rename", In("a\x1b]0;t\x07\r\n\t.jpg")});
    EXPECT_EQ(renamed.exitStatus, 0) << renamed.err;
    EXPECT_THAT(renamed.out, HasSubstr("a<U+001B>]0;t<U+0007><CR><LF><TAB>.jpg -> "));
    EXPECT_TRUE(fs::exists(In("plain.jpg")));
    for (const std::string& text : {run.out, run.err, renamed.out, renamed.err}) {
        // The line feed is not in this list because a message ends with one; the count below
        // catches a raw one from the name.
        for (char c : {'\x1b', '\x07', '\r', '\t', '\x7f'}) {
            EXPECT_EQ(text.find(c), std::string::npos) << text;
        }
        EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 1) << text;  // one line each
    }
}

TEST_F(RenameCommand, WantsFiles) {
    // Status 2 marks wrong usage. The a.jpg of the next call was never created, so its 2 also
    // shows that options are judged before files, as a missing file gives 1.
    EXPECT_EQ(Run({"rename"}).exitStatus, 2);
    EXPECT_EQ(Run({"rename", "--force", In("a.jpg")}).exitStatus, 2);
}

}  // namespace
}  // namespace dorimo
