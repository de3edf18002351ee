// The programs' command lines as a user meets them: help and version, mistakes, and files that
// cannot be opened, each answered on the right stream with the right exit status.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunProgram;

struct Program {
    const char* name;
    const char* path;
    bool takesFile;
    const char* fileOfAnotherKind = nullptr;  // a text file named as one the program opens
    const char* whyNotOpened = nullptr;
};

const Program kPrograms[] = {
    {"dorimo", DORIMO_PROGRAM, true, "notes.gif", "not a picture of the kind its name says"},
    {"nibwell", NIBWELL_PROGRAM, true, "notes.pen", "not a pen file"},
    {"carrow", CARROW_PROGRAM, false},
    {"dorimo-cli", DORIMO_CLI_PROGRAM, false},
};

// Each test below runs once for each program in kPrograms, with its own scratch places.
class CommandLines : public ::testing::TestWithParam<Program> {
  protected:
    ProgramRun Run(const std::vector<std::string>& arguments) {
        return RunProgram(GetParam().path, arguments, places.top());
    }
    TestPlaces places;
};

TEST_P(CommandLines, HelpAndVersionPrintAndSucceed) {
    const ProgramRun help = Run({"--help"});
    EXPECT_EQ(help.exitStatus, 0);
    // Leaving out the first letter accepts both "Usage: " and "usage: ".
    EXPECT_NE(help.out.find(std::string("sage: ") + GetParam().name), std::string::npos)
        << help.out;
    EXPECT_EQ(help.err, "");

    const ProgramRun version = Run({"--version"});
    EXPECT_EQ(version.exitStatus, 0);
    // The whole output is compared, so for carrow it must be exactly "carrow 1.0" and a line end.
    EXPECT_EQ(version.out, std::string(GetParam().name) + " 1.0\n");
}

TEST_P(CommandLines, AnUnknownOptionIsAUsageError) {
    const ProgramRun run = Run({"--frobnicate"});
    // Status 2 marks a mistake in the command line; a file that cannot be opened gives 1 in the
    // tests below.
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--frobnicate"), std::string::npos) << run.err;
}

TEST_P(CommandLines, FilesThatCannotBeReadAreNamedWithTheReason) {
    // GTEST_SKIP returns from the test, so carrow and dorimo-cli are reported as skipped, not
    // passed.
    if (!GetParam().takesFile) GTEST_SKIP() << GetParam().name << " takes no file to open";
    // This path is never created, which gives the first case its reason.
    const fs::path missing = places.top() / "missing.pen";
    const fs::path folder = places.top() / "a folder";
    fs::create_directory(folder);
    struct Case {
        fs::path file;
        const char* reason;
    };
    for (const Case& c :
         {Case{missing, "No such file or directory"}, Case{folder, "Is a directory"}}) {
        const ProgramRun run = Run({c.file.string()});
        EXPECT_EQ(run.exitStatus, 1) << c.file;
        // Comparing all of the error output also rules out extra lines. The form is "dorimo: PATH:
        // No such file or directory" with the program's own name in front.
        EXPECT_EQ(run.err,
                  std::string(GetParam().name) + ": " + c.file.string() + ": " + c.reason + "\n");
    }
}

// A file that can be read but is not of the program's kind: one line on standard error, and no
// window (the program ends at once).
TEST_P(CommandLines, FilesOfAnotherKindAreNamedWithTheReason) {
    if (!GetParam().takesFile) GTEST_SKIP() << GetParam().name << " takes no file to open";
    const fs::path notes = places.top() / GetParam().fileOfAnotherKind;
    WriteHostFile(notes, "a note, not a picture or a pen\n");
    const ProgramRun run = Run({notes.string()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_EQ(run.err, std::string(GetParam().name) + ": " + notes.string() + ": " +
                           GetParam().whyNotOpened + "\n");
    EXPECT_EQ(run.out, "");
}

TEST_P(CommandLines, AFileTheUserMayNotReadIsRefused) {
    if (!GetParam().takesFile) GTEST_SKIP() << GetParam().name << " takes no file to open";
    // The scratch folder is the child's too, which runs as an ordinary user.
    const fs::path scratch = places.top() / "scratch";
    fs::create_directory(scratch);
    chmod(places.top().c_str(), 0755);
    chmod(scratch.c_str(), 0777);
    const fs::path secret = scratch / "secret.pen";
    WriteHostFile(secret, "pen");
    chmod(secret.c_str(), 0);
    const std::optional<ProgramRun> run =
        testing::RunProgramWithoutRoot(GetParam().path, {secret.string()}, scratch);
    if (!run) GTEST_SKIP() << "cannot run as an ordinary user here";
    EXPECT_EQ(run->exitStatus, 1);
    EXPECT_EQ(run->err,
              std::string(GetParam().name) + ": " + secret.string() + ": Permission denied\n");
}

// dorimo's --scale takes a whole number from 1 to 8, and says so before any window opens.
TEST(DorimoCommandLine, AScaleThatIsNoWholeNumberFromOneToEightIsAUsageError) {
    TestPlaces places;
    for (const char* scale : {"0", "9", "1.5", "two", ""}) {
        const ProgramRun run = RunProgram(DORIMO_PROGRAM, {"--scale", scale}, places.top());
        EXPECT_EQ(run.exitStatus, 2) << scale;
        EXPECT_NE(run.err.find("--scale takes a whole number from 1 to 8"), std::string::npos)
            << scale << ": " << run.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, CommandLines, ::testing::ValuesIn(kPrograms),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "dorimo-cli" becomes "dorimocli".
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace dorimo
