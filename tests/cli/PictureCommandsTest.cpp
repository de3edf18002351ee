/*
 * Runs the picture commands of the command-line program on small files and checks exit status,
 * both output streams and the bytes on disk. Inputs come from ImageMagick, from a tiny built-in
 * GIF or from plain text that is no picture. Pictures lie in the root folder; password files and
 * the targets of outward links lie outside it, so that scans of the root see only what a command
 * made or left there. Exit status 2 stands for a wrong command line and 1 for work that failed.
 * Many tests chain commands, so a later check relies on the file an earlier one wrote.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "RunCli.h"
#include "support/TestPlaces.h"
#include "support/TinyGif.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using testing::RunCli;

class PictureCommands : public ::testing::Test {
  protected:
    testing::CliRun Run(const std::vector<std::string>& arguments) {
        return RunCli(arguments, places.top());
    }
    // Builds the path only; the file need not exist.
    std::string In(const std::string& name) const { return (places.root() / name).native(); }
    // "convert" here is ImageMagick's program, not the command under test. The name goes into
    // single quotes for the shell, so it must not contain one. A failed assertion leaves just this
    // helper, and the calling test goes on.
    void MakeJpeg(const std::string& name) {
        const std::string command = "convert -size 47x33 gradient:red-blue '" + In(name) + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
    }

    TestPlaces places;
};

TEST_F(PictureCommands, InfoDescribesEachFile) {
    MakeJpeg("a.jpg");
    WriteHostFile(In("t.gif"), kTinyGif);
    // Forty equal letters are no real container, so the type that info reports for these two can
    // only come from the ending before ".enc".
    WriteHostFile(In("s.jpg.enc"), std::string(40, 'x'));
    WriteHostFile(In("n.txt.enc"), std::string(40, 'x'));
    const auto run = Run({"info", In("a.jpg"), In("t.gif"), In("s.jpg.enc"), In("n.txt.enc")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("a.jpg: 47 x 33, JPEG, 1 frame\n"));
    EXPECT_THAT(run.out, HasSubstr("t.gif: 1 x 1, GIF, 1 frame\n"));
    EXPECT_THAT(run.out, HasSubstr("s.jpg.enc: encrypted picture (JPEG)\n"));
    EXPECT_THAT(run.out, HasSubstr("n.txt.enc: encrypted picture of unknown type\n"));
}

TEST_F(PictureCommands, InfoFailsForAFileThatIsNoPicture) {
    // The ending says GIF but the contents do not, so the name alone must not be enough.
    WriteHostFile(In("x.gif"), "not a picture");
    const auto run = Run({"info", In("x.gif")});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("is not a picture dorimo can read"));
    EXPECT_EQ(run.out, "");  // results alone go to standard output
}

TEST_F(PictureCommands, FilesThatCannotBeReadAreNamedWithTheSystemsReason) {
    // A directory can be opened for reading on POSIX systems and fails only when read, which is a
    // different path from the missing file.
    fs::create_directory(In("folder.gif"));
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const Case cases[] = {
        {{"info", In("gone.gif")}, "info: '" + In("gone.gif") + "': No such file or directory\n"},
        {{"info", In("folder.gif")}, "info: '" + In("folder.gif") + "': Is a directory\n"},
        {{"convert", In("gone.gif"), In("o.bmp")},
         "convert: '" + In("gone.gif") + "': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto run = Run(c.arguments);
        EXPECT_EQ(run.exitStatus, 1);
        // Compared whole, so the reason is printed once and nothing is added to it.
        EXPECT_EQ(run.err, "dorimo-cli: " + c.message);
        EXPECT_EQ(run.out, "");
    }
}

TEST_F(PictureCommands, ATruncatedPictureConvertsWithAWarningNamingIt) {
    MakeJpeg("whole.jpg");
    // kTinyGif is a single pixel, so a larger GIF is made here to give the cut something to fall
    // into.
    ASSERT_EQ(
        std::system(("convert -size 40x30 plasma: -colors 64 '" + In("whole.gif") + "'").c_str()),
        0);
    struct Case {
        const char* whole;
        const char* cut;
        const char* warning;
    };
    for (const Case& c : {Case{"whole.jpg", "cut.jpg", "Premature end of JPEG file"},
                          Case{"whole.gif", "cut.gif", "the picture is cut short"}}) {
        const std::string whole = ReadHostFile(In(c.whole));
        // Keeps the first two thirds. Multiplying first matters: 2 / 3 alone would be 0 in
        // integers, while 3000 * 2 / 3 gives 2000.
        WriteHostFile(In(c.cut), whole.substr(0, whole.size() * 2 / 3));
        const auto run = Run({"convert", In(c.cut), In(std::string(c.cut) + ".bmp")});
        // A damaged picture still counts as converted; the warning on standard error is the only
        // sign.
        EXPECT_EQ(run.exitStatus, 0) << run.err;
        EXPECT_THAT(run.err, HasSubstr("convert: '" + In(c.cut) + "': "));
        EXPECT_THAT(run.err, HasSubstr(c.warning));
        EXPECT_TRUE(fs::exists(In(std::string(c.cut) + ".bmp")));
        // A whole picture converts without a word.
        EXPECT_EQ(Run({"convert", In(c.whole), In(std::string(c.whole) + ".bmp")}).err, "");
    }
}

TEST_F(PictureCommands, ConvertWritesEachType) {
    MakeJpeg("a.jpg");
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.bmp")}).exitStatus, 0);
    // 54 bytes of headers, then 33 rows. A row of 47 pixels takes 141 bytes and is padded to a
    // multiple of four, 144, so the file has 54 + 4752 = 4806 bytes.
    EXPECT_EQ(fs::file_size(In("b.bmp")), 54u + 144u * 33u);
    EXPECT_EQ(Run({"info", In("b.bmp")}).out, In("b.bmp") + ": 47 x 33, BMP, 1 frame\n");
    // 5 is the lowest quality accepted, as 4 is refused in a later test. The value may follow as
    // its own argument or after an equals sign.
    EXPECT_EQ(Run({"convert", In("b.bmp"), In("c.jpg"), "--quality", "5"}).exitStatus, 0);
    EXPECT_EQ(Run({"info", In("c.jpg")}).out, In("c.jpg") + ": 47 x 33, JPEG, 1 frame\n");
    EXPECT_EQ(Run({"convert", In("b.bmp"), In("d.jpeg"), "--quality=7"}).exitStatus, 0);
    EXPECT_EQ(Run({"info", In("d.jpeg")}).out, In("d.jpeg") + ": 47 x 33, JPEG, 1 frame\n");
    WriteHostFile(In("t.gif"), kTinyGif);
    EXPECT_EQ(Run({"convert", In("t.gif"), In("u.gif")}).exitStatus, 0);
    EXPECT_THAT(Run({"comment", In("u.gif")}).out, HasSubstr("Mobile Painting dori 06:05"));
    for (const auto& entry : fs::directory_iterator(places.root())) {
        // Looks for temporary files by a part of their name, after all the writes above.
        EXPECT_THAT(entry.path().filename().native(), ::testing::Not(HasSubstr("partial")));
    }
}

// PNG both ways: a full-colour picture as 24-bit RGB, a palette one keeping its palette, each as
// ImageMagick sees the picture it came from.
TEST_F(PictureCommands, ConvertWritesAndReadsPng) {
    MakeJpeg("a.jpg");
    // Everything below is compared with this BMP and not with the JPEG, since two JPEG decoders
    // may round the same pixels differently.
    ASSERT_EQ(Run({"convert", In("a.jpg"), In("a.bmp")}).exitStatus, 0);
    ASSERT_EQ(Run({"convert", In("a.bmp"), In("a.png")}).exitStatus, 0);
    EXPECT_EQ(Run({"info", In("a.png")}).out, In("a.png") + ": 47 x 33, PNG, 1 frame\n");
    // Gives the number of differing pixels as text. ImageMagick prints it on standard error, hence
    // the redirection, and "null:" drops the difference image. The exit status is ignored because
    // the text decides: if the tool is missing, the text is not "0" and the check fails.
    const auto compare = [&](const std::string& a, const std::string& b) {
        const std::string out = In("ae.txt");
        std::system(
            ("compare -metric AE '" + In(a) + "' '" + In(b) + "' null: 2> '" + out + "'").c_str());
        return ReadHostFile(out);
    };
    EXPECT_EQ(compare("a.bmp", "a.png"), "0");
    ASSERT_EQ(Run({"convert", In("a.png"), In("b.bmp")}).exitStatus, 0);
    // BMP to PNG and back must give the same file byte for byte, headers included.
    EXPECT_EQ(ReadHostFile(In("b.bmp")), ReadHostFile(In("a.bmp")));

    WriteHostFile(In("t.gif"), kTinyGif);
    ASSERT_EQ(Run({"convert", In("t.gif"), In("t.png")}).exitStatus, 0);
    const std::string type = In("type.txt");
    // The format has no line end, so the file holds the bare word.
    std::system(("identify -format %[type] '" + In("t.png") + "' > '" + type + "'").c_str());
    EXPECT_EQ(ReadHostFile(type), "Palette");
    // Writing a GIF is refused for a full-colour picture, so success here shows that reading the
    // PNG kept its palette.
    ASSERT_EQ(Run({"convert", In("t.png"), In("u.gif")}).exitStatus, 0);  // still a palette
    EXPECT_EQ(compare("t.gif", "u.gif"), "0");
}

TEST_F(PictureCommands, ConvertRefusesWhatItCannotDo) {
    MakeJpeg("a.jpg");
    // Status 1, not 2: the command line is valid, and only the contents of IN rule out a GIF.
    const auto gif = Run({"convert", In("a.jpg"), In("a.gif")});
    EXPECT_EQ(gif.exitStatus, 1);
    EXPECT_THAT(gif.err, HasSubstr("full-colour picture"));
    EXPECT_FALSE(fs::exists(In("a.gif")));
    // An ending that names no supported type is an error of the command line.
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("a.tif")}).exitStatus, 2);
    // Above the range, below it, and without a value: each is refused as a wrong command line.
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.jpg"), "--quality", "11"}).exitStatus, 2);
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.jpg"), "--quality=4"}).exitStatus, 2);
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.jpg"), "--quality"}).exitStatus, 2);
    // 8 is a fine quality for a JPEG, but the option does not go with a BMP.
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.bmp"), "--quality", "8"}).exitStatus, 2);
    EXPECT_EQ(Run({"convert", In("missing.jpg"), In("b.bmp")}).exitStatus, 1);
    // Covers both attempts above, since both name this file as OUT.
    EXPECT_FALSE(fs::exists(In("b.bmp")));
}

// A full disk and a read-only OUT: the old OUT stays as it was, and nothing else is left.
TEST_F(PictureCommands, ConvertThatCannotWriteKeepsTheOldOut) {
    MakeJpeg("a.jpg");
    const std::string old(3000, 'o');
    WriteHostFile(In("b.bmp"), old);
    // Declared outside because the lambda runs the command but hands nothing back.
    testing::CliRun full;
    // The BMP needs 4806 bytes, so writing stops at the limit of 1024 as it would on a full disk.
    WithFileSizeLimit(1024, [&] { full = Run({"convert", In("a.jpg"), In("b.bmp"), "--force"}); });
    EXPECT_EQ(full.exitStatus, 1);
    EXPECT_THAT(full.err, HasSubstr("cannot write"));
    // Renaming a new file over OUT needs write permission on the folder alone. This check
    // therefore holds the command to the mode of OUT itself, even with --force.
    fs::permissions(In("b.bmp"), fs::perms(0444));
    const auto readOnly = Run({"convert", In("a.jpg"), In("b.bmp"), "--force"});
    EXPECT_EQ(readOnly.exitStatus, 1);
    EXPECT_EQ(ReadHostFile(In("b.bmp")), old);
    // Just a.jpg and b.bmp; a temporary file from either failed run would make it more.
    EXPECT_EQ(std::distance(fs::directory_iterator(places.root()), {}), 2);
}

TEST_F(PictureCommands, CommentIsShownAndSet) {
    WriteHostFile(In("t.gif"), kTinyGif);
    // With a text the command sets the comment, without one it prints it.
    EXPECT_EQ(Run({"comment", In("t.gif"), "メモ one"}).exitStatus, 0);
    EXPECT_EQ(Run({"comment", In("t.gif")}).out, "メモ one\n");
    MakeJpeg("a.jpg");
    EXPECT_EQ(Run({"comment", In("a.jpg"), "x"}).exitStatus, 1);
}

// Our own link to a picture beside it: the picture gets the comment and the link stays a link.
// A link out of the folder is refused.
TEST_F(PictureCommands, CommentOnALinkEditsThePictureItNames) {
    WriteHostFile(In("t.gif"), kTinyGif);
    // The relative target is looked up from the folder of the link, so it names the t.gif beside
    // it.
    fs::create_symlink("t.gif", In("link.gif"));
    EXPECT_EQ(Run({"comment", In("link.gif"), "through the link"}).exitStatus, 0);
    // Putting a new file in place under the link's own name would have turned the link into a
    // regular file.
    EXPECT_TRUE(fs::is_symlink(In("link.gif")));
    EXPECT_EQ(Run({"comment", In("t.gif")}).out, "through the link\n");
    WriteHostFile(places.top() / "outside.gif", kTinyGif);
    fs::create_symlink(places.top() / "outside.gif", In("out.gif"));
    EXPECT_EQ(Run({"comment", In("out.gif"), "x"}).exitStatus, 1);
    EXPECT_EQ(ReadHostFile(places.top() / "outside.gif"), kTinyGif);
}

// The container names JPEG, GIF and BMP pictures only: a PNG stays as it was.
TEST_F(PictureCommands, EncryptRefusesAPng) {
    MakeJpeg("a.jpg");
    ASSERT_EQ(Run({"convert", In("a.jpg"), In("a.png")}).exitStatus, 0);
    const std::string png = ReadHostFile(In("a.png"));
    WriteHostFile(places.top() / "pw", "ひみつ\n");
    const auto run =
        Run({"encrypt", In("a.png"), "--password-file", (places.top() / "pw").native()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("holds JPEG, GIF and BMP pictures only"));
    // A successful encrypt removes the original, so a refusal has to show both that the picture is
    // intact and that no container appeared.
    EXPECT_EQ(ReadHostFile(In("a.png")), png);
    EXPECT_FALSE(fs::exists(In("a.png.enc")));
}

TEST_F(PictureCommands, EncryptAndDecryptWithAPasswordFile) {
    MakeJpeg("a.jpg");
    const std::string original = ReadHostFile(In("a.jpg"));
    WriteHostFile(places.top() / "pw", "ひみつ\n");
    WriteHostFile(places.top() / "wrong", "other\r\n");
    const std::string pw = (places.top() / "pw").native();
    EXPECT_EQ(Run({"encrypt", In("a.jpg"), "--password-file", pw}).exitStatus, 0);
    EXPECT_FALSE(fs::exists(In("a.jpg")));
    // The container adds 32 bytes to the picture: 1000 bytes would become 1032.
    EXPECT_EQ(fs::file_size(In("a.jpg.enc")), original.size() + 32);

    const auto wrong =
        Run({"decrypt", In("a.jpg.enc"), "--password-file", (places.top() / "wrong").native()});
    EXPECT_EQ(wrong.exitStatus, 1);
    EXPECT_THAT(wrong.err, HasSubstr("wrong password"));  // in the command line's own words
    // Only the first 72 bytes of a password count: a longer one is used, with a warning.
    WriteHostFile(places.top() / "long", std::string(80, 'k') + "\n");
    // The file holds 81 bytes but the warning says 80, so the line end is not counted as part of
    // the password.
    const auto longer =
        Run({"decrypt", In("a.jpg.enc"), "--password-file", (places.top() / "long").native()});
    EXPECT_THAT(longer.err, HasSubstr("is 80 bytes; only its first 72 count"));
    EXPECT_FALSE(fs::exists(In("a.jpg")));

    // Works on the same container as the two attempts above, which shows that a wrong password
    // leaves it usable.
    EXPECT_EQ(Run({"decrypt", In("a.jpg.enc"), "--password-file", pw}).exitStatus, 0);
    EXPECT_EQ(ReadHostFile(In("a.jpg")), original);
    EXPECT_FALSE(fs::exists(In("a.jpg.enc")));
}

TEST_F(PictureCommands, EncryptNeedsAPasswordFileAndKeepsExistingFiles) {
    MakeJpeg("a.jpg");
    // Leaving out the option is a wrong command line, status 2; a password file with nothing but a
    // line end is a failure of the work, status 1.
    EXPECT_EQ(Run({"encrypt", In("a.jpg")}).exitStatus, 2);
    WriteHostFile(places.top() / "pw", "\n");
    EXPECT_EQ(
        Run({"encrypt", In("a.jpg"), "--password-file", (places.top() / "pw").native()}).exitStatus,
        1);
    WriteHostFile(places.top() / "pw", "secret");
    // Stands where the new container would go. It must survive, and the picture must not be
    // removed when its container could not be written.
    WriteHostFile(In("a.jpg.enc"), "an older container");
    const auto run =
        Run({"encrypt", In("a.jpg"), "--password-file", (places.top() / "pw").native()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("exists already"));
    EXPECT_EQ(ReadHostFile(In("a.jpg.enc")), "an older container");
    EXPECT_TRUE(fs::exists(In("a.jpg")));
}

TEST_F(PictureCommands, ConvertReplacesAnExistingOutOnlyWithForce) {
    MakeJpeg("a.jpg");
    WriteHostFile(In("b.bmp"), "older");
    const auto refused = Run({"convert", In("a.jpg"), In("b.bmp")});
    EXPECT_EQ(refused.exitStatus, 1);
    EXPECT_THAT(refused.err, HasSubstr("exists already (--force replaces it)"));
    EXPECT_EQ(ReadHostFile(In("b.bmp")), "older");
    EXPECT_EQ(Run({"convert", In("a.jpg"), In("b.bmp"), "--force"}).exitStatus, 0);
    // The full size of a 47 x 33 BMP, so the five old bytes were really replaced.
    EXPECT_EQ(fs::file_size(In("b.bmp")), 54u + 144u * 33u);
    WriteHostFile(In("t.gif"), kTinyGif);
    // The reduce command follows the same rule for an existing OUT.
    EXPECT_EQ(Run({"reduce", In("t.gif"), In("b.bmp")}).exitStatus, 1);
    EXPECT_EQ(Run({"reduce", In("t.gif"), In("b.bmp"), "--force"}).exitStatus, 0);
}

// Reading an animation and writing it back would keep one frame and replace the comment.
TEST_F(PictureCommands, ConvertRefusesInAsOutAlsoThroughALink) {
    WriteHostFile(In("t.gif"), kTinyGif);
    fs::create_symlink("t.gif", In("link.gif"));
    // The second name reaches IN through a link, so comparing the two paths as text would miss it.
    // --force does not lift this refusal.
    for (const char* out : {"t.gif", "link.gif"}) {
        const auto run = Run({"convert", In("t.gif"), In(out), "--force"});
        EXPECT_EQ(run.exitStatus, 2) << out;
        EXPECT_THAT(run.err, HasSubstr("OUT must not be IN"));
    }
    EXPECT_EQ(ReadHostFile(In("t.gif")), kTinyGif);
    WriteHostFile(places.top() / "victim.bmp", "victim");
    fs::create_symlink(places.top() / "victim.bmp", In("out.bmp"));
    // Here OUT is a link that leads out of the folder. --force permits replacing an existing OUT
    // but not writing through such a link.
    const auto outside = Run({"convert", In("t.gif"), In("out.bmp"), "--force"});
    EXPECT_EQ(outside.exitStatus, 1);
    EXPECT_THAT(outside.err, HasSubstr("is a symbolic link that is not yours or names no file"));
    EXPECT_EQ(ReadHostFile(places.top() / "victim.bmp"), "victim");
}

TEST_F(PictureCommands, CutContainerIsRefusedAndKept) {
    MakeJpeg("a.jpg");
    WriteHostFile(places.top() / "pw", "secret\n");
    const std::string pw = (places.top() / "pw").native();
    ASSERT_EQ(Run({"encrypt", In("a.jpg"), "--password-file", pw}).exitStatus, 0);
    const std::string container = ReadHostFile(In("a.jpg.enc"));
    // Relies on the container being longer than 100 bytes: with a shorter one the unsigned
    // subtraction would wrap around and nothing would be cut.
    const std::string cut = container.substr(0, container.size() - 100);
    WriteHostFile(In("a.jpg.enc"), cut);
    const auto run = Run({"decrypt", In("a.jpg.enc"), "--password-file", pw});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("is left as it was"));
    EXPECT_EQ(ReadHostFile(In("a.jpg.enc")), cut);
    EXPECT_FALSE(fs::exists(In("a.jpg")));
}

TEST_F(PictureCommands, ModesCarryThroughEncryptAndDecrypt) {
    MakeJpeg("a.jpg");
    // Narrower than what a new file usually gets, so a container or picture created with default
    // permissions would show up. Both steps write a new file and remove the old one.
    fs::permissions(In("a.jpg"), fs::perms(0600));
    WriteHostFile(places.top() / "pw", "secret\n");
    const std::string pw = (places.top() / "pw").native();
    ASSERT_EQ(Run({"encrypt", In("a.jpg"), "--password-file", pw}).exitStatus, 0);
    EXPECT_EQ(PermissionsOf(In("a.jpg.enc")), 0600u);
    ASSERT_EQ(Run({"decrypt", In("a.jpg.enc"), "--password-file", pw}).exitStatus, 0);
    EXPECT_EQ(PermissionsOf(In("a.jpg")), 0600u);
}

TEST_F(PictureCommands, PasswordTheCodePageCannotHoldIsRefused) {
    MakeJpeg("a.jpg");
    // CP932 has no é, so this password cannot be turned into the bytes the container works with.
    WriteHostFile(places.top() / "pw", "été\n");
    const auto run =
        Run({"encrypt", In("a.jpg"), "--password-file", (places.top() / "pw").native()});
    EXPECT_EQ(run.exitStatus, 1);
    EXPECT_THAT(run.err, HasSubstr("CP932"));
    EXPECT_FALSE(fs::exists(In("a.jpg.enc")));
}

// Refused at once rather than waiting for a writer that never comes.
TEST_F(PictureCommands, FifoIsRefusedAtOnce) {
    ASSERT_EQ(mkfifo(In("f.gif").c_str(), 0600), 0);
    EXPECT_EQ(Run({"info", In("f.gif")}).exitStatus, 1);
    EXPECT_EQ(Run({"convert", In("f.gif"), In("o.bmp")}).exitStatus, 1);
    // A settings file named on the command line has to be refused in the same way as a picture.
    EXPECT_EQ(Run({"settings", "show", In("f.gif")}).exitStatus, 1);
}

// "\windows\" is the private folder only as a folder prefix.
TEST_F(PictureCommands, FileNamedWindowsIsRead) {
    // Has no ending at all, so the GIF is recognised by its contents.
    WriteHostFile(In("windows"), kTinyGif);
    const auto run = Run({"info", In("windows")});
    EXPECT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("1 x 1, GIF"));
}

TEST_F(PictureCommands, EscapeSequencesInNamesArePrintedEscaped) {
    // The first sequence sets the title of a terminal and ends with the bell character; the second
    // clears the screen.
    const std::string name = "a\x1b]0;owned\x07\x1b[2J.gif";
    WriteHostFile(In(name), kTinyGif);
    WriteHostFile(In("x\x1b[31m.gif"), "no picture");
    const auto good = Run({"info", In(name)});
    const auto bad = Run({"info", In("x\x1b[31m.gif")});
    EXPECT_EQ(good.exitStatus, 0);
    EXPECT_EQ(bad.exitStatus, 1);
    // Names can appear in results as well as in error messages, so both streams of the good and
    // the bad run are searched.
    for (const std::string& text : {good.out, good.err, bad.out, bad.err}) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_EQ(text.find('\x07'), std::string::npos) << text;
    }
    // Each control character becomes its code point in angle brackets, while the printable rest of
    // the sequence stays as it is.
    EXPECT_THAT(good.out, HasSubstr("a<U+001B>]0;owned<U+0007><U+001B>[2J.gif: 1 x 1"));
}

}  // namespace
}  // namespace dorimo
