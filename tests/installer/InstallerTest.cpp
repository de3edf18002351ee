/*
 * Runs the installer in a sandbox of real folders and checks what it shows, what it copies and how
 * it starts the manager. A test writes carrow.ini and the package files first, because the
 * constructor reads the settings that Lines() reports. Install() then copies and starts the
 * manager, and WaitForRun() waits for that process before its record is checked. Cases with a
 * failing copy expect the manager on the source ini, while unusable settings must leave Install()
 * without effect.
 */
#include "installer/Installer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "InstallerTestSupport.h"

namespace carrow {
namespace {

using ::testing::ElementsAre;
using testing::InstallerSandbox;
using ::testing::IsEmpty;
using testing::ReadFile;

// A text of `count` characters, each `character` (one UTF-8 sequence).
std::string Repeat(const std::string& character, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += character;
    return text;
}

// GoogleTest builds a new fixture for each test, so copies and records from one test are not seen
// by the next.
class InstallerTest : public ::testing::Test {
  protected:
    InstallerSandbox sandbox;
};

TEST_F(InstallerTest, IniFileAloneIsCopiedAndTheManagerGetsTheCopy) {
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\ntitle=dorimo\n");
    sandbox.WritePackageFile("dorimo.ini");
    sandbox.WritePackageFile("dorimo.ARM.CAB");  // not named in carrow.ini
    const Installer installer(sandbox.Places());
    ASSERT_TRUE(installer.Lines().installEnabled);

    installer.Install();

    const auto run = sandbox.Manager().WaitForRun();
    // A missing run has to end the test here, since the lines below dereference it.
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.TempFolder() / "dorimo.ini").string()));
    EXPECT_EQ(run->workingFolder, sandbox.TempFolder());
    EXPECT_THAT(sandbox.TempFolderNames(), ElementsAre("dorimo.ini"));
    EXPECT_EQ(ReadFile(sandbox.TempFolder() / "dorimo.ini"), "contents of dorimo.ini");
}

TEST_F(InstallerTest, CabFilesAreCopiedByKeyNumberSkippingMissingKeys) {
    // The absent cabfile1 and the empty cabfile3 do not end the search. Number 11 is beyond the
    // keys that are used, so k.cab stays behind although the package holds it.
    sandbox.WriteCarrowIni(
        "[CARROW]\ninifile=dorimo.ini\ncabfile2=b.cab\ncabfile3=\ncabfile10=j.cab\ncabfile11=k."
        "cab\n");
    for (const char* name : {"dorimo.ini", "b.cab", "j.cab", "k.cab"})
        sandbox.WritePackageFile(name);

    Installer(sandbox.Places()).Install();

    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.TempFolder() / "dorimo.ini").string()));
    EXPECT_THAT(sandbox.TempFolderNames(), ElementsAre("b.cab", "dorimo.ini", "j.cab"));
    EXPECT_EQ(ReadFile(sandbox.TempFolder() / "b.cab"), "contents of b.cab");
}

TEST_F(InstallerTest, CopiesOverwriteEarlierCopies) {
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\ncabfile1=a.cab\n");
    sandbox.WritePackageFile("dorimo.ini");
    sandbox.WritePackageFile("a.cab");
    // The old text has 25 characters and the new one 17, so a copy that did not shorten the target
    // would leave a visible tail.
    testing::WriteFile(sandbox.TempFolder() / "a.cab", "an older and longer a.cab");

    Installer(sandbox.Places()).Install();

    ASSERT_TRUE(sandbox.Manager().WaitForRun());
    EXPECT_EQ(ReadFile(sandbox.TempFolder() / "a.cab"), "contents of a.cab");
}

// How the copies end when one of them cannot be made: the manager is then started on the ini
// file in the installer's own folder, and nothing after the failing copy is copied.
struct FailingCopyCase {
    const char* name;
    const char* readOnlyTarget;  // a read-only file left in the temporary folder, or null
    const char* missingSource;   // a named file that the package lacks, or null
    // Names copied before the failure, without the read-only target, which the test adds itself.
    // The ini file goes first and the cab files follow by number, so a failure at a.cab still
    // leaves dorimo.ini here.
    std::vector<std::string> copied;
};

// GoogleTest finds this through the namespace of the type and prints the case name instead of the
// raw bytes of the struct.
void PrintTo(const FailingCopyCase& copyCase, std::ostream* out) {
    *out << copyCase.name;
}

class InstallerFailingCopyTest : public InstallerTest,
                                 public ::testing::WithParamInterface<FailingCopyCase> {};

// Each case breaks one copy of the same four-file package, either by taking away its source or by
// blocking its target. The argument and the working folder must then both point to the package,
// even when dorimo.ini itself is what the package lacks.
TEST_P(InstallerFailingCopyTest, ManagerIsStartedOnTheSourceIni) {
    const auto& param = GetParam();
    sandbox.WriteCarrowIni(
        "[CARROW]\ninifile=dorimo.ini\ncabfile1=a.cab\ncabfile2=b.cab\ncabfile3=c.cab\n");
    for (const char* name : {"dorimo.ini", "a.cab", "b.cab", "c.cab"}) {
        // The null check comes first because a std::string cannot be compared with a null pointer.
        if (!param.missingSource || std::string(name) != param.missingSource) {
            sandbox.WritePackageFile(name);
        }
    }
    if (param.readOnlyTarget) {
        const auto target = sandbox.TempFolder() / param.readOnlyTarget;
        testing::WriteFile(target, "left from before");
        // This must come after the write, which needs the permission that is taken away here. The
        // kernel does not hold root to file permissions, so the case is meant for an ordinary
        // user.
        std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    }

    Installer(sandbox.Places()).Install();

    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.Package() / "dorimo.ini").string()));
    EXPECT_EQ(run->workingFolder, sandbox.Package());
    auto expected = param.copied;
    // The blocked file was there before the run and is still listed. For ReadOnlySecondCab the
    // list becomes a.cab, dorimo.ini, b.cab, and sorting puts it in the order of
    // TempFolderNames().
    if (param.readOnlyTarget) expected.push_back(param.readOnlyTarget);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sandbox.TempFolderNames(), expected);
    if (param.readOnlyTarget) {
        EXPECT_EQ(ReadFile(sandbox.TempFolder() / param.readOnlyTarget), "left from before");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InstallerFailingCopyTest,
    ::testing::Values(
        FailingCopyCase{"ReadOnlyIniCopy", "dorimo.ini", nullptr, {}},
        FailingCopyCase{"ReadOnlySecondCab", "b.cab", nullptr, {"a.cab", "dorimo.ini"}},
        FailingCopyCase{"MissingIni", nullptr, "dorimo.ini", {}},
        FailingCopyCase{"MissingFirstCab", nullptr, "a.cab", {"dorimo.ini"}},
        FailingCopyCase{"MissingLastCab", nullptr, "c.cab", {"a.cab", "b.cab", "dorimo.ini"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InstallerTest, TitleAndMessageAreCutTo98Characters) {
    const auto title = Repeat("t", 120);
    // Each of these characters takes three bytes in UTF-8, so 98 of them are 294 bytes. A cut at
    // 98 bytes would keep 32 characters and two bytes of the next.
    const auto message = Repeat("あ", 120);
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\ntitle=" + title + "\nmessage=" + message +
                           "\n");
    const Installer installer(sandbox.Places());
    EXPECT_EQ(installer.Lines().title, Repeat("t", 98));
    EXPECT_EQ(installer.Lines().message, Repeat("あ", 98));
}

TEST_F(InstallerTest, MissingMessageShowsTheDefaultAndMissingTitleNothing) {
    // The section and key are written in the other case from the rest of the tests and must still
    // be found. The package has no dorimo.ini here, so installing is enabled by the setting alone
    // and not by the presence of the file.
    sandbox.WriteCarrowIni("[carrow]\nINIFILE=dorimo.ini\n");
    const Installer installer(sandbox.Places());
    EXPECT_TRUE(installer.Lines().installEnabled);
    EXPECT_THAT(installer.Lines().title, IsEmpty());
    EXPECT_EQ(installer.Lines().message, "インストールボタンを押すとインストールが開始します。");
}

TEST_F(InstallerTest, NoManagerDisablesInstalling) {
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\ntitle=dorimo\n");
    sandbox.WritePackageFile("dorimo.ini");
    auto places = sandbox.Places();
    // The settings and the package are complete, so the missing manager is the only reason left to
    // refuse. Its message takes the place of the usual one, and the title from carrow.ini is
    // dropped.
    places.manager.reset();
    const Installer installer(places);
    EXPECT_FALSE(installer.Lines().installEnabled);
    EXPECT_EQ(installer.Lines().message, "CeAppMgr program not found");
    EXPECT_THAT(installer.Lines().title, IsEmpty());

    // Install() is called although it is disabled, to show that it checks for itself and copies
    // nothing.
    installer.Install();
    EXPECT_FALSE(sandbox.Manager().WaitForRun());
    EXPECT_THAT(sandbox.TempFolderNames(), IsEmpty());
}

// carrow.ini contents that give no usable "inifile".
class InstallerNoIniFileTest : public InstallerTest,
                               public ::testing::WithParamInterface<const char*> {};

TEST_P(InstallerNoIniFileTest, DisablesInstalling) {
    if (*GetParam()) sandbox.WriteCarrowIni(GetParam());
    // The file is present, so a refusal comes from the setting and not from a missing source.
    sandbox.WritePackageFile("dorimo.ini");
    const Installer installer(sandbox.Places());
    EXPECT_FALSE(installer.Lines().installEnabled);
    EXPECT_EQ(installer.Lines().message, "Ini file not found");

    installer.Install();
    EXPECT_FALSE(sandbox.Manager().WaitForRun());
}

// The ini name must be a plain file name. The path through ../package leads to the real file and
// is still refused, a backslash counts as a folder separator even on Linux, and .. is refused
// although it has no separator.
INSTANTIATE_TEST_SUITE_P(Cases, InstallerNoIniFileTest,
                         ::testing::Values("",  // no carrow.ini at all
                                           "[CARROW]\ntitle=dorimo\n", "[CARROW]\ninifile=\n",
                                           "[OTHER]\ninifile=dorimo.ini\n",
                                           "[CARROW]\ninifile=../package/dorimo.ini\n",
                                           "[CARROW]\ninifile=/etc/passwd\n",
                                           "[CARROW]\ninifile=sub\\dorimo.ini\n",
                                           "[CARROW]\ninifile=..\n"));

TEST_F(InstallerTest, CabNameWithAFolderPartIsNotCopied) {
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\ncabfile1=../outside.cab\n");
    sandbox.WritePackageFile("dorimo.ini");
    // The source exists one level above the package, so the copy would succeed if the name were
    // followed. Unlike a bad ini name, a bad cab name does not disable installing: it counts as a
    // failed copy, and the manager gets the source ini.
    testing::WriteFile(sandbox.Package() / ".." / "outside.cab", "outside");

    Installer(sandbox.Places()).Install();

    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.Package() / "dorimo.ini").string()));
    EXPECT_FALSE(std::filesystem::exists(sandbox.TempFolder() / ".." / "outside.cab"));
}

TEST_F(InstallerTest, IniNameWithBlanksAndQuotesReachesTheManagerAsOneArgument) {
    // A shell would split this name at the blanks and the semicolon and run the part in
    // parentheses. One unchanged argument in the record shows that none of this happened.
    const std::string name = "my \"dorimo\" $(package);.ini";
    sandbox.WriteCarrowIni("[CARROW]\ninifile=" + name + "\n");
    sandbox.WritePackageFile(name);

    Installer(sandbox.Places()).Install();

    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.TempFolder() / name).string()));
}

TEST_F(InstallerTest, MissingTempFolderFallsBackToTheSourceIni) {
    sandbox.WriteCarrowIni("[CARROW]\ninifile=dorimo.ini\n");
    sandbox.WritePackageFile("dorimo.ini");
    // This removes only an empty folder, which it still is before Install() runs. The first copy
    // then has no place to go.
    std::filesystem::remove(sandbox.TempFolder());

    Installer(sandbox.Places()).Install();

    const auto run = sandbox.Manager().WaitForRun();
    ASSERT_TRUE(run);
    EXPECT_THAT(run->arguments, ElementsAre((sandbox.Package() / "dorimo.ini").string()));
}

}  // namespace
}  // namespace carrow
