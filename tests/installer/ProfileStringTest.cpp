/*
 * Checks how ReadProfileString finds a value in an INI file and how CutToCharacters shortens text.
 * The table of cases covers the parsing rules: a case writes its contents to test.ini in a
 * temporary folder, then reads one key back with a fixed fallback and buffer size. The separate
 * tests cover what the table leaves fixed: a file that does not exist, very small buffers and
 * bytes that are not UTF-8.
 */
#include "installer/linux/ProfileString.h"

#include <gtest/gtest.h>

#include "InstallerTestSupport.h"

namespace carrow {
namespace {

struct ProfileCase {
    // Also ends the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* contents;
    const char* section;
    const char* key;
    const char* expected;  // with the fallback "fallback" and a buffer of 300
};

// GoogleTest finds this overload through the namespace of ProfileCase and prints a failing case by
// its name instead of as raw bytes.
void PrintTo(const ProfileCase& profileCase, std::ostream* out) {
    *out << profileCase.name;
}

class ProfileStringTest : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(ProfileStringTest, ReadsTheValue) {
    const testing::TempFolder folder;
    const auto file = folder.Path() / "test.ini";
    testing::WriteFile(file, GetParam().contents);
    EXPECT_EQ(ReadProfileString(file, GetParam().section, GetParam().key, "fallback", 300),
              GetParam().expected);
}

// FirstSectionWins finds only a=1 in the first [CARROW]; the second is not searched, so title=two
// gives the fallback. EmptyValueIsNotMissing gives an empty string, because the key is present.
// Blanks inside a pair of quotes survive, those around the value do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileStringTest,
    ::testing::Values(
        ProfileCase{"Plain", "[CARROW]\ntitle=dorimo\n", "CARROW", "title", "dorimo"},
        ProfileCase{"NamesIgnoreCase", "[Carrow]\nTITLE=dorimo\n", "CARROW", "title", "dorimo"},
        ProfileCase{"BlanksTrimmed", "  [ CARROW ]  \n  title  =  two words  \n", "CARROW", "title",
                    "two words"},
        ProfileCase{"WindowsLineEnds", "[CARROW]\r\ntitle=dorimo\r\n", "CARROW", "title", "dorimo"},
        ProfileCase{"ByteOrderMark", "\xEF\xBB\xBF[CARROW]\ntitle=dorimo\n", "CARROW", "title",
                    "dorimo"},
        ProfileCase{"DoubleQuotesRemoved", "[CARROW]\ntitle=\" quoted \"\n", "CARROW", "title",
                    " quoted "},
        ProfileCase{"SingleQuotesRemoved", "[CARROW]\ntitle='quoted'\n", "CARROW", "title",
                    "quoted"},
        ProfileCase{"UnmatchedQuoteKept", "[CARROW]\ntitle=\"quoted'\n", "CARROW", "title",
                    "\"quoted'"},
        ProfileCase{"EqualsInValue", "[CARROW]\ntitle=a=b\n", "CARROW", "title", "a=b"},
        ProfileCase{"EmptyValueIsNotMissing", "[CARROW]\ntitle=\n", "CARROW", "title", ""},
        ProfileCase{"CommentLineSkipped", "[CARROW]\n;title=old\ntitle=new\n", "CARROW", "title",
                    "new"},
        ProfileCase{"FirstKeyWins", "[CARROW]\ntitle=one\ntitle=two\n", "CARROW", "title", "one"},
        ProfileCase{"FirstSectionWins", "[CARROW]\na=1\n[CARROW]\ntitle=two\n", "CARROW", "title",
                    "fallback"},
        ProfileCase{"KeyOfAnotherSection", "[OTHER]\ntitle=other\n[CARROW]\n", "CARROW", "title",
                    "fallback"},
        ProfileCase{"KeyBeforeAnySection", "title=none\n[CARROW]\n", "CARROW", "title", "fallback"},
        ProfileCase{"MissingKey", "[CARROW]\nmessage=x\n", "CARROW", "title", "fallback"},
        ProfileCase{"LineWithoutEquals", "[CARROW]\ntitle\n", "CARROW", "title", "fallback"},
        ProfileCase{"SectionWithSpace", "[App Paths]\nCEAPPMGR.EXE=/opt/ceappmgr\n", "app paths",
                    "ceappmgr.exe", "/opt/ceappmgr"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileStringFileTest, MissingFileGivesTheFallback) {
    const testing::TempFolder folder;
    EXPECT_EQ(ReadProfileString(folder.Path() / "none.ini", "CARROW", "title", "fallback", 300),
              "fallback");
}

// The size counts a closing zero, so 4 leaves room for three characters: abcdef gives abc. The
// fallback is cut by the same rule, uvwxyz to uvw.
TEST(ProfileStringFileTest, ValueAndFallbackAreCutToTheBuffer) {
    const testing::TempFolder folder;
    const auto file = folder.Path() / "test.ini";
    testing::WriteFile(file, "[CARROW]\ntitle=abcdef\n");
    EXPECT_EQ(ReadProfileString(file, "CARROW", "title", "", 4), "abc");
    EXPECT_EQ(ReadProfileString(file, "CARROW", "message", "uvwxyz", 4), "uvw");
    // Size 1 holds the closing zero alone and size 0 not even that; both must give an empty
    // string.
    EXPECT_EQ(ReadProfileString(file, "CARROW", "title", "", 1), "");
    EXPECT_EQ(ReadProfileString(file, "CARROW", "title", "", 0), "");
}

TEST(ProfileStringFileTest, FileInTheWindowsCodePageIsReadAsCp932) {
    const testing::TempFolder folder;
    const auto file = folder.Path() / "test.ini";
    // "title=ドリモ" with the title in CP932; 0x83 0x8A is not UTF-8.
    testing::WriteFile(file, "[CARROW]\r\ntitle=\x83\x68\x83\x8A\x83\x82\r\n");
    EXPECT_EQ(ReadProfileString(file, "CARROW", "title", "", 99), "ドリモ");
}

TEST(ProfileStringFileTest, BytesThatAreNeitherUtf8NorCp932AreKept) {
    const testing::TempFolder folder;
    const auto file = folder.Path() / "test.ini";
    // The literal is split after \x80 because a hex escape takes every hex digit that follows, and
    // b is one.
    testing::WriteFile(file,
                       "[CARROW]\ntitle=a\x80"
                       "b\n");
    EXPECT_EQ(ReadProfileString(file, "CARROW", "title", "", 99),
              "a\x80"
              "b");
}

TEST(CutToCharactersTest, NeverSplitsACharacter) {
    // The limit counts characters, not bytes: a and あ are two characters but four bytes of UTF-8.
    EXPECT_EQ(CutToCharacters("aあい", 2), "aあ");
    EXPECT_EQ(CutToCharacters("ｲﾝｽﾄｰﾙ", 3), "ｲﾝｽ");
    // The emoji counts as one, although it takes four bytes in UTF-8 and two units in UTF-16.
    EXPECT_EQ(CutToCharacters("a😀b", 2), "a😀");
    EXPECT_EQ(CutToCharacters("short", 98), "short");
}

}  // namespace
}  // namespace carrow
