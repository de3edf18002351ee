/*
 * Checks how a picture is handed to another program: how an Exec line is split into arguments, how
 * an executable or a desktop file is started, and how programs are listed and found again by their
 * short names. The splitting is tested as a plain table. The starting is tested with a real
 * script, which reports its arguments in a file that the test waits for. The picture names hold
 * spaces, quotes and "$(...)", so a path that was split or run by a shell would show.
 */
#include "filecommands/OpenWith.h"

#include <gtest/gtest.h>

#include "filecommands/DesktopPrograms.h"
#include "support/TestPlaces.h"
#include "support/Waits.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using Arguments = std::vector<std::string>;

// The expected list begins with the program itself; nullopt means that the line is refused.
struct ExecCase {
    const char* exec;
    std::optional<Arguments> arguments;
};

// A field code becomes the plain path, which stays one argument in spite of its space, even inside
// "--open=%u". "%i" and "%c" vanish without leaving empty arguments. A quoted "%f" is literal text
// and does not count as naming the file, so the path is still added at the end.
TEST(ExecArguments, SplitsAsTheDesktopEntryQuotesWithoutAShell) {
    const std::string file = "/home/u/My Documents/a;$(b).jpg";
    const ExecCase cases[] = {
        {"viewer %f", Arguments{"viewer", file}},
        {"viewer %F", Arguments{"viewer", file}},
        {"viewer --open=%u", Arguments{"viewer", "--open=" + file}},
        {"viewer %U %i %c", Arguments{"viewer", file}},
        {"viewer", Arguments{"viewer", file}},  // names no file: the path goes last
        {"\"/opt/My App/run\" -x %f", Arguments{"/opt/My App/run", "-x", file}},
        {"sh -c \"echo \\\"\\$HOME\\\"\" %f", Arguments{"sh", "-c", "echo \"$HOME\"", file}},
        {"viewer 100%% %f", Arguments{"viewer", "100%", file}},
        {"viewer \"%f\"", Arguments{"viewer", "%f", file}},  // quoted: no field code
        {"viewer \"unclosed %f", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const ExecCase& c : cases) EXPECT_EQ(ExecArguments(c.exec, file), c.arguments) << c.exec;
}

// A stand-in program that writes how many arguments it got and each on a line of its own. The
// test runs in a folder of its own: the program starts there, and there a shell would run what the
// picture's name injects.
class OpenWithTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(workingFolder);
        fs::current_path(workingFolder);
        program = places.top() / "bin" / "stand-in";
        fs::create_directories(program.parent_path());
        // The script writes to "got.tmp" and renames it when done, so a test waiting for "got"
        // never reads a half-written report. For one argument the report is "1", then the path on
        // the next line.
        WriteHostFile(program, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" +
                                   (places.top() / "got.tmp").string() + "\"\nmv \"" +
                                   (places.top() / "got.tmp").string() + "\" \"" +
                                   (places.top() / "got").string() + "\"\n");
        fs::permissions(program, fs::perms(0755));
    }
    // The current folder belongs to the whole process, so the next test would otherwise start in
    // this one's folder.
    void TearDown() override { fs::current_path(ourFolder); }
    // The started program runs on its own, so its report has to be waited for. If none comes, the
    // empty text fails the comparison.
    std::string Received() {
        const fs::path got = places.top() / "got";
        return testing::WaitForFile(got) ? ReadHostFile(got) : "";
    }
    // A shell that ran the "touch x" in the picture's name would leave this file.
    bool Injected() const { return fs::exists(workingFolder / "x"); }

    // Read while the fixture is built, before SetUp changes the folder. The initialiser of
    // workingFolder uses places, so it must stay declared after it.
    const fs::path ourFolder = fs::current_path();
    TestPlaces places;
    const fs::path workingFolder = places.top() / "working folder";
    fs::path program;
    const std::string picture = "a b;$(touch x) 'c'.jpg";
};

TEST_F(OpenWithTest, AnExecutableGetsTheAbsolutePathAsItsOneArgument) {
    const fs::path file = places.root() / picture;
    WriteHostFile(file, "x");
    // The path goes in relative and must arrive absolute.
    ASSERT_TRUE(OpenWithProgram(program, fs::relative(file)));
    EXPECT_EQ(Received(), "1\n" + file.string() + "\n");
    EXPECT_FALSE(Injected());
}

TEST_F(OpenWithTest, ADesktopFileStartsItsExecLine) {
    const fs::path file = places.root() / picture;
    WriteHostFile(file, "x");
    const fs::path desktop = places.data() / "applications" / "stand-in.desktop";
    fs::create_directories(desktop.parent_path());
    // The second group has an Exec line too; only the one under "[Desktop Entry]" may be used.
    WriteHostFile(desktop, "[Desktop Entry]\nType=Application\nName=Stand-in\nExec=" +
                               program.string() + " %U\n[Desktop Action other]\nExec=false\n");
    ASSERT_TRUE(OpenWithProgram(desktop, file));
    EXPECT_EQ(Received(), "1\n" + file.string() + "\n");
    EXPECT_FALSE(Injected());
}

TEST_F(OpenWithTest, ProgramsOfTheApplicationFoldersAreListedUnderStAndFoundAgain) {
    places.SetEnvironment("XDG_DATA_DIRS", (places.top() / "system").string());
    const std::vector<fs::path> folders = ApplicationFolders();
    // The user's own folder comes first, then those of XDG_DATA_DIRS.
    ASSERT_EQ(folders, (std::vector<fs::path>{places.data() / "applications",
                                              places.top() / "system" / "applications"}));
    fs::create_directories(folders[0] / "graphics");
    fs::create_directories(folders[1]);
    // Two files share a name, but the subfolder is part of the short name, which keeps them apart.
    WriteHostFile(folders[0] / "graphics" / "paint.desktop", "[Desktop Entry]\n");
    WriteHostFile(folders[1] / "paint.desktop", "[Desktop Entry]\n");
    WriteHostFile(folders[1] / "readme.txt", "not a program");
    // copy_file takes the permissions along, so "tool" is executable and gets listed, while
    // readme.txt is not.
    fs::copy_file(program, folders[1] / "tool");
    EXPECT_EQ(ScanPrograms(folders),
              (std::vector<std::u16string>{u"ST:/graphics/paint.desktop", u"ST:/paint.desktop",
                                           u"ST:/tool"}));
    const auto full = [&](const fs::path& path) {
        const std::string text = path.string();
        return std::u16string(text.begin(), text.end());
    };
    EXPECT_EQ(ProgramPath(u"ST:/tool", folders), full(folders[1] / "tool"));
    EXPECT_EQ(ProgramPath(u"ST:/graphics/paint.desktop", folders),
              full(folders[0] / "graphics" / "paint.desktop"));
    // A path without the "ST:/" prefix comes back unchanged.
    EXPECT_EQ(ProgramPath(u"/usr/bin/gimp", folders), u"/usr/bin/gimp");
}

}  // namespace
}  // namespace dorimo
