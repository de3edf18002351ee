/*
 * Tests the commands that make a JPEG copy, switch encryption on and off, and edit a GIF comment.
 * Each test writes a small painted picture into the root folder, and where the command needs it,
 * loads it as the browser's preview. Answers must be queued in the order of the questions: first
 * whether to do it, then whether to replace a file in the way. The checks cover the returned name,
 * which is the one to select next, and what is on disk.
 */
#include "filecommands/PictureCommands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "dialogs/CommentDialog.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "platform/Files.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

constexpr std::u16string_view kFolder = u"\\";
// Counted in steps of 100 ns from 1601, as Windows does: 12.7 thousand million seconds are about
// 402 years. Adding 10'000'000 is therefore one second.
constexpr std::int64_t kOldTimes = 127'000'000'000'000'000;  // some day in 2003

class PictureCommandsTest : public testing::Test {
  protected:
    // Draws one red row at y = 1, which later checks look for. The GIF writer gets a palette
    // holding the picture's two colours. The same picture is returned, so that the call can stand
    // inside that of a writer.
    static Picture& Paint(Picture& picture, bool palette) {
        picture.CreateSurface(6, 4);
        for (int x = 0; x < 6; ++x) picture.WritePixel(x, 1, MakeColour(200, 30, 30));
        if (palette) {
            picture.palette[0] = {0, 0, 0};
            picture.palette[1] = {200, 30, 30};
            picture.paletteCount = 2;
        }
        return picture;
    }
    // The file as the browser previews it.
    void Preview(std::u16string_view path) {
        ASSERT_TRUE(OpenPictureFile(preview, path, false, true));
    }

    TestPlaces places;
    ScriptedHost host;
    Picture preview;
};

TEST_F(PictureCommandsTest, TheJpegCopyTakesTheSourcesTimesAndKeepsItSelected) {
    Picture art;
    ASSERT_TRUE(WriteBmpFile(Paint(art, false), u"\\b.bmp"));
    // The two times differ by a second, so a copy that mixed up last access and last write would
    // be noticed.
    ASSERT_TRUE(SetFileTimes(u"\\b.bmp", {0, kOldTimes, kOldTimes + 10'000'000}));
    Preview(u"\\b.bmp");
    host.QueueAnswer(MessageAnswer::Yes);
    // The result is the source's name, not the copy's: the selection stays where it was.
    EXPECT_EQ(MakeJpegCopy(host, kFolder, u"b.bmp", preview), u"b.bmp");
    ASSERT_TRUE(FileExists(u"\\b.jpg"));
    // The times as they are once the source was read for the copy.
    const FileTimes source = *GetFileTimes(u"\\b.bmp");
    EXPECT_EQ(source.lastWrite, kOldTimes + 10'000'000);
    EXPECT_EQ(GetFileTimes(u"\\b.jpg")->lastWrite, source.lastWrite);
    EXPECT_EQ(GetFileTimes(u"\\b.jpg")->lastAccess, source.lastAccess);
    EXPECT_EQ(host.messages().back().text, kJpegCopyDone);
}

// "c.jpg.gif" is cut at its first dot and gives "c.jpg", which is the file already there.
TEST_F(PictureCommandsTest, TheCopyIsNamedUpToTheFirstDotAndAsksBeforeReplacing) {
    Picture art;
    ASSERT_TRUE(WriteGifFile(Paint(art, true), u"\\c.jpg.gif"));
    WriteHostFile(places.root() / "c.jpg", "another picture");
    Preview(u"\\c.jpg.gif");
    host.QueueAnswer(MessageAnswer::Yes);  // make a copy
    host.QueueAnswer(MessageAnswer::No);   // but not over c.jpg
    EXPECT_FALSE(MakeJpegCopy(host, kFolder, u"c.jpg.gif", preview));
    EXPECT_EQ(host.messages().back().text, u"c.jpgは既に存在します。上書きしますか？");
    EXPECT_EQ(ReadHostFile(places.root() / "c.jpg"), "another picture");
    EXPECT_TRUE(preview.IsLoaded());  // shown again

    host.QueueAnswer(MessageAnswer::Yes);
    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(MakeJpegCopy(host, kFolder, u"c.jpg.gif", preview), u"c.jpg.gif");
    PictureInfo info;
    ASSERT_TRUE(ReadPictureInfo(u"\\c.jpg", info, true));
    // The painted picture is 6 wide, so c.jpg now holds the copy and no longer the text.
    EXPECT_EQ(info.width, 6);
}

// The extension is compared without regard to case. No answer is queued, because these names must
// return before any question.
TEST_F(PictureCommandsTest, JpegAndEncryptedNamesAreLeftAloneWithoutAWord) {
    Picture art;
    ASSERT_TRUE(WriteBmpFile(Paint(art, false), u"\\x.bmp"));
    Preview(u"\\x.bmp");
    EXPECT_FALSE(MakeJpegCopy(host, kFolder, u"x.JPG", preview));
    EXPECT_FALSE(MakeJpegCopy(host, kFolder, u"x.gif.enc", preview));
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(PictureCommandsTest, EncryptThenDecryptGivesTheNewNamesAndAsksBeforeReplacing) {
    Picture art;
    ASSERT_TRUE(WriteBmpFile(Paint(art, false), u"\\a.bmp"));
    host.QueueAnswer(MessageAnswer::Yes);
    // Encrypting replaces the file: the new name has ".enc" added and the plain picture is gone.
    EXPECT_EQ(ToggleEncryption(host, kFolder, u"a.bmp", preview, u"secret"), u"a.bmp.enc");
    EXPECT_FALSE(FileExists(u"\\a.bmp"));

    // A file now stands where the deciphered picture would go, so a second question follows. "No"
    // must leave both files as they are.
    WriteHostFile(places.root() / "a.bmp", "a newer picture");
    host.QueueAnswer(MessageAnswer::Yes);
    host.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(ToggleEncryption(host, kFolder, u"a.bmp.enc", preview, u"secret"));
    EXPECT_EQ(ReadHostFile(places.root() / "a.bmp"), "a newer picture");
    EXPECT_TRUE(FileExists(u"\\a.bmp.enc"));

    // With the name free again, one answer is enough.
    fs::remove(places.root() / "a.bmp");
    host.QueueAnswer(MessageAnswer::Yes);
    EXPECT_EQ(ToggleEncryption(host, kFolder, u"a.bmp.enc", preview, u"secret"), u"a.bmp");
    Picture back;
    ASSERT_TRUE(OpenPictureFile(back, u"\\a.bmp", false, false));
    // A point on the red row shows that the picture survived both ways.
    EXPECT_EQ(back.ReadPixel(3, 1), MakeColour(200, 30, 30));
}

TEST_F(PictureCommandsTest, TheCommentIsEditedAndWrittenBack) {
    Picture art;
    ASSERT_TRUE(WriteGifFile(Paint(art, true), u"\\m.gif"));
    Preview(u"\\m.gif");
    host.OnDialog<CommentDialog>([](CommentDialog& dialog) {
        // The comment the GIF has from being written, before anyone edits it.
        EXPECT_EQ(dialog.comment, u"Mobile Painting dori 06:05");
        dialog.comment = u"夕焼け";
        return DialogResult::Ok;
    });
    // No name is passed: the command finds the file through the preview.
    EXPECT_TRUE(EditGifComment(host, preview));
    PictureInfo info;
    ASSERT_TRUE(ReadPictureInfo(u"\\m.gif", info, false));
    EXPECT_EQ(std::u16string_view(info.comment), u"夕焼け");

    // The preview is still loaded, but the comment is read from the file itself, so the command
    // must fail.
    fs::remove(places.root() / "m.gif");  // the information cannot be read
    EXPECT_FALSE(EditGifComment(host, preview));
    EXPECT_EQ(host.messages().back().text, kInfoFailed);
}

}  // namespace
}  // namespace dorimo
