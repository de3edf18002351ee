/*
 * Runs dorimo-cli on files whose names hold the byte 0xFF and checks exit status, output and the
 * files left behind. SetUp writes the input file and its twins and takes a snapshot of the twins;
 * TearDown compares it with the folder after each test, so a test body checks just its own file.
 * Files under test lie in places.root(), while the password file and the folder handed to RunCli
 * are in places.top(). Tests that need settings save them before the run that depends on them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "RunCli.h"
#include "settings/SettingsFile.h"
#include "support/TestPlaces.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Names whose bytes are not UTF-8 reach their own files, and the files whose names read alike
// once such bytes become U+FFFD are never touched: each command is run on "x\xFF.gif" beside its
// twin "x\uFFFD.gif", which must keep its bytes whatever happens.
class HostNames : public ::testing::Test {
  protected:
    void SetUp() override {
        WriteHostFile(In(kName), kTinyGif);
        // Twins that any command could take for its file: a picture of another size, a bitmap,
        // a container.
        const std::string make = "convert -size 2x3 xc:blue '" + In(kTwin) + "'";
        ASSERT_EQ(std::system(make.c_str()), 0);
        WriteHostFile(In("o\xEF\xBF\xBD.bmp"), "a bitmap of the user's");
        // This and the bitmap above are twins of names the commands create: o\xFF.bmp from convert
        // and x\xFF.gif.enc from encrypt. An output name with its byte replaced would hit them.
        WriteHostFile(In("x\xEF\xBF\xBD.gif.enc"), std::string(64, 'e'));
        // Taken once all the twins exist; one written later would count as a change in TearDown.
        before = Twins();
        WriteHostFile(password, "secret\n");
    }
    // The names are compared as well as the bytes, so a command that creates a new file with
    // U+FFFD in its name, say for the output of reduce, fails here too.
    void TearDown() override { EXPECT_EQ(Twins(), before); }

    // native() gives the path's bytes as they are, with no conversion that could alter the 0xFF.
    std::string In(const std::string& name) const { return (places.root() / name).native(); }
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        return testing::RunCli(arguments, places.top());
    }
    // Every file whose name has U+FFFD, with its bytes.
    std::map<std::string, std::string> Twins() const {
        std::map<std::string, std::string> twins;
        for (const auto& entry : fs::directory_iterator(places.root())) {
            const std::string name = entry.path().filename();
            if (name.find("\xEF\xBF\xBD") != std::string::npos) {
                twins[name] = ReadHostFile(entry.path());
            }
        }
        return twins;
    }
    static void ExpectPrintable(const testing::CliRun& run) {
        for (const std::string& text : {run.out, run.err}) {
            // 0xFF occurs nowhere in valid UTF-8, so finding it means the name was printed raw;
            // U+FFFD would mean the byte was replaced instead of escaped.
            EXPECT_EQ(text.find('\xFF'), std::string::npos) << text;
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << text;
        }
    }

    // The dot ends the hex escape. A letter from a to f or a digit right after \xFF would be read
    // as part of it.
    const std::string kName = "x\xFF.gif";
    const std::string kTwin = "x\xEF\xBF\xBD.gif";
    TestPlaces places;
    // Initialised from places, so it must stay declared after it.
    fs::path password = places.top() / "pw";
    std::map<std::string, std::string> before;
};

TEST_F(HostNames, InfoReadsTheFileItIsGivenAndShowsTheByteEscaped) {
    const auto run = Run({"info", In(kName)});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("x\\xFF.gif: 1 x 1, GIF"));
    ExpectPrintable(run);
    // With the file gone, only the twin is left to be found by mistake, and its size of 2 x 3
    // would show in the output.
    fs::remove(In(kName));
    const auto missing = Run({"info", In(kName)});
    EXPECT_EQ(missing.exitStatus, 1);  // not the twin's 2 x 3
    EXPECT_THAT(missing.err, HasSubstr("x\\xFF.gif"));
    ExpectPrintable(missing);
}

TEST_F(HostNames, ConvertAndReduceWriteTheNamesTheyAreGiven) {
    const auto convert = Run({"convert", In(kName), In("o\xFF.bmp"), "--force"});
    EXPECT_EQ(convert.exitStatus, 0) << convert.err;
    // A header of 54 bytes and one row: a single pixel of 3 bytes, padded to 4.
    EXPECT_EQ(fs::file_size(In("o\xFF.bmp")), 54u + 4u);
    // The same target without --force: the file just written must now be refused, and the message
    // names it with the byte escaped.
    const auto again = Run({"convert", In(kName), In("o\xFF.bmp")});
    EXPECT_EQ(again.exitStatus, 1);
    EXPECT_THAT(again.err, HasSubstr("'" + In("o\\xFF.bmp") + "' exists already"));
    const auto reduce = Run({"reduce", In(kName), In("r\xFF.gif")});
    EXPECT_EQ(reduce.exitStatus, 0) << reduce.err;
    EXPECT_TRUE(fs::exists(In("r\xFF.gif")));
    for (const auto& run : {convert, again, reduce}) ExpectPrintable(run);
}

TEST_F(HostNames, CommentIsSetAndShownOnTheFileItIsGiven) {
    EXPECT_EQ(Run({"comment", In(kName), "mine"}).exitStatus, 0);
    EXPECT_EQ(Run({"comment", In(kName)}).out, "mine\n");
}

TEST_F(HostNames, EncryptAndDecryptReplaceTheFileTheyAreGiven) {
    const auto encrypt = Run({"encrypt", In(kName), "--password-file", password});
    EXPECT_EQ(encrypt.exitStatus, 0) << encrypt.err;
    EXPECT_FALSE(fs::exists(In(kName)));
    EXPECT_EQ(fs::file_size(In(kName + ".enc")), kTinyGif.size() + 32);
    const auto decrypt = Run({"decrypt", In(kName + ".enc"), "--password-file", password});
    EXPECT_EQ(decrypt.exitStatus, 0) << decrypt.err;
    // The round trip must give back the exact bytes, and each direction removes its source.
    EXPECT_EQ(ReadHostFile(In(kName)), kTinyGif);
    EXPECT_FALSE(fs::exists(In(kName + ".enc")));
}

TEST_F(HostNames, RenameMovesTheFileItIsGivenAndPrintsItsNameEscaped) {
    SettingsRecord settings;
    ResetToDefaults(settings);
    const auto unchanged = Run({"rename", In(kName)});  // no rule for 1 × 1
    EXPECT_EQ(unchanged.exitStatus, 0) << unchanged.err;
    EXPECT_EQ(unchanged.out, In("x\\xFF.gif") + " -> " + In("x\\xFF.gif") + "\n");
    settings.ruleCount = 1;
    settings.renameRules[0].ruleWidth = 1;
    settings.renameRules[0].ruleHeight = 1;
    // The pattern has no extension; the file keeps its own, giving renamed.gif.
    settings.renameRules[0].namePattern.Assign(u"renamed");
    // SaveSettings reports an error as true, so false means the record was written and the next
    // run can read it.
    ASSERT_FALSE(SaveSettings(settings));
    const auto renamed = Run({"rename", In(kName)});
    EXPECT_EQ(renamed.exitStatus, 0) << renamed.err;
    EXPECT_EQ(renamed.out, In("x\\xFF.gif") + " -> " + In("renamed.gif") + "\n");
    EXPECT_FALSE(fs::exists(In(kName)));
    EXPECT_EQ(ReadHostFile(In("renamed.gif")), kTinyGif);
}

// Up to the attachment: the file given is the one read, and a missing one is not replaced by
// its twin.
TEST_F(HostNames, MailAttachesTheFileItIsGiven) {
    SettingsRecord settings;
    ResetToDefaults(settings);
    settings.mailFrom.Assign(u"me@example.jp");
    settings.mailTo.Assign(u"you@example.jp");
    settings.smtpServer.Assign(u"127.0.0.1:9");
    ASSERT_FALSE(SaveSettings(settings));
    // Moves the file aside so that only its twin remains; the command has to fail on the name
    // before it gets as far as SMTP.
    fs::rename(In(kName), In("kept.gif"));
    const auto missing = Run({"mail", In(kName), "--time-limit", "1"});
    EXPECT_EQ(missing.exitStatus, 1);
    EXPECT_THAT(missing.err, HasSubstr("x\\xFF.gif': No such file or directory"));
    EXPECT_THAT(missing.out, ::testing::Not(HasSubstr("SMTP")));
    fs::rename(In("kept.gif"), In(kName));
    const auto attached = Run({"mail", In(kName), "--time-limit", "1"});
    EXPECT_EQ(attached.exitStatus, 1);  // nobody listens on port 9
    EXPECT_THAT(attached.out, HasSubstr("SMTP"));
    // Getting to SMTP without this attachment message shows that the file was read and that the
    // failure came from the connection.
    EXPECT_THAT(attached.err + attached.out, ::testing::Not(HasSubstr("添付データ")));
}

}  // namespace
}  // namespace dorimo
