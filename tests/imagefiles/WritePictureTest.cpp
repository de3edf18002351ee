/*
 * Checks how a format is chosen for writing and which comment a rewritten GIF carries. The format
 * is taken either from a file name or from the state of a picture: its path, kind, decryption and
 * palette. The comment test goes through real files: it writes a GIF, opens it, writes it again
 * and reads the comment out of the result.
 */
#include "imagefiles/WritePicture.h"

#include <gtest/gtest.h>

#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/PictureTestSupport.h"
#include "imagefiles/gif/GifWriter.h"

namespace dorimo {
namespace {

TEST(WritePicture, TheFormatComesFromTheExtension) {
    // Letter case does not matter and only the last extension counts. A name without a dot has no
    // format, nor does one whose only dot is in a folder's name.
    const std::pair<std::u16string_view, std::optional<PictureFormat>> cases[] = {
        {u"a.jpg", PictureFormat::Jpeg}, {u"a.JPEG", PictureFormat::Jpeg},
        {u"a.Jpe", PictureFormat::Jpeg}, {u"b.gif", PictureFormat::Gif},
        {u"c.BMP", PictureFormat::Bmp},  {u"d.png", PictureFormat::Png},
        {u"e.png.txt", std::nullopt},    {u"png", std::nullopt},
        {u"f.tif", std::nullopt},        {u"\\\\a.b\\\\c", std::nullopt},
    };
    // The message gives the name's length because a UTF-16 view cannot be streamed to a narrow
    // stream.
    for (const auto& [name, format] : cases) EXPECT_EQ(FormatOfName(name), format) << name.size();
}

// Only what goes back to its file as it is has a format of its own.
TEST(WritePicture, APicturesOwnFormatIsItsFilesWhereItCanGoBack) {
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(2, 2));
    EXPECT_EQ(OwnFormatOf(picture), std::nullopt);  // no file
    // With a path set, the outcomes below depend on the three fields of the table alone.
    picture.path = u"\\\\a.x";
    const struct {
        PictureKind kind;
        bool decrypted;
        int paletteCount;
        std::optional<PictureFormat> own;
    } cases[] = {
        {PictureKind::Jpeg, false, 0, PictureFormat::Jpeg},
        {PictureKind::Jpeg, true, 0, std::nullopt},
        {PictureKind::Bmp, false, 0, PictureFormat::Bmp},
        {PictureKind::Png, false, 4, PictureFormat::Png},
        {PictureKind::Gif, false, 4, PictureFormat::Gif},
        {PictureKind::Gif, false, 0, std::nullopt},  // turned into full colour
        {PictureKind::None, false, 0, std::nullopt},
    };
    // One picture serves all rows, so each row sets all three fields and nothing carries over from
    // the row before.
    for (const auto& c : cases) {
        picture.kind = c.kind;
        picture.decrypted = c.decrypted;
        picture.paletteCount = c.paletteCount;
        EXPECT_EQ(OwnFormatOf(picture), c.own) << int(c.kind) << c.decrypted << c.paletteCount;
    }
}

class KeepingCommentTest : public PictureFileTest {
  protected:
    std::u16string CommentOf(const std::string& name) {
        PictureInfo info;
        // EXPECT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(ReadPictureInfo(DevicePath(name), info, false));
        return info.comment;
    }
};

// A GIF written from a picture read from a GIF keeps that file's comment, none when it had none;
// from anything else it gets the program's own.
TEST_F(KeepingCommentTest, AGifKeepsTheCommentOfTheGifItCameFrom) {
    Picture picture;
    FillPattern(picture, 5, 4);
    // The GIF writer takes only a picture with a palette.
    picture.paletteCount = 2;
    // An empty comment differs from an omitted one: passed explicitly it must stay empty, while
    // the call without it further down yields the program's own text.
    for (const std::u16string_view comment :
         {std::u16string_view(u"メモ"), std::u16string_view()}) {
        ASSERT_TRUE(WriteGifFile(picture, DevicePath("from.gif"), comment));
        Picture read;
        ASSERT_TRUE(OpenPictureFile(read, DevicePath("from.gif"), false, false));
        // Written from `read`, which was opened from a GIF, and not from `picture`, which was only
        // painted.
        ASSERT_TRUE(WritePictureKeepingComment(read, DevicePath("to.gif"), PictureFormat::Gif, 8));
        EXPECT_EQ(CommentOf("to.gif"), comment);
    }
    ASSERT_TRUE(WriteGifFile(picture, DevicePath("plain.gif")));
    EXPECT_EQ(CommentOf("plain.gif"), u"Mobile Painting dori 06:05");
    // Kind and path are set by hand to pose as an opened PNG. No x.png exists, so the write has to
    // succeed without that file.
    picture.kind = PictureKind::Png;
    picture.path = DevicePath("x.png");
    ASSERT_TRUE(WritePictureKeepingComment(picture, DevicePath("png.gif"), PictureFormat::Gif, 8));
    EXPECT_EQ(CommentOf("png.gif"), u"Mobile Painting dori 06:05");
}

}  // namespace
}  // namespace dorimo
