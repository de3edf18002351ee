/*
 * Checks that rewriting a GIF's comment replaces its old comment blocks with one new block
 * directly behind the global colour table and copies the other blocks unchanged. The fixture tests
 * go through RewriteGifComment on real files and also check times, permissions, refusals and that
 * no extra file stays behind. The GifComment tests call WithNewGifComment on bytes in memory, then
 * look at the result directly or through ReadGifInfo. Most expected offsets follow from the fixed
 * layout that Original builds, so a change there means recounting them.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/RememberedFileTimes.h"
#include "imagefiles/gif/GifCommentRewrite.h"
#include "imagefiles/gif/GifTestFiles.h"
#include "platform/Files.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

using testing::Bytes;
using testing::GifBuilder;

const std::vector<testing::Rgb> kTwo = {{0, 0, 0}, {255, 255, 255}};
// 13 bytes of header and screen descriptor, then the two table colours at three bytes each: the
// first block starts at 19.
constexpr std::size_t kBlocksStart = 13 + 6;

// Header, two comments around a graphic control block, an application block, an image.
Bytes Original() {
    return GifBuilder()
        .Header(2, 2, kTwo)
        .Comment({"old one"})
        .GraphicControl(1, 4, 1)
        .Raw({0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 0x03, 0x01,
              0x00, 0x00, 0x00})
        .Comment({"old", "two"})
        .Image(0, 0, 2, 2, {0, 1, 1, 0})
        .Trailer()
        .bytes();
}

std::string AsText(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class GifCommentFiles : public ::testing::Test {
  protected:
    void Put(const std::string& name, const Bytes& bytes) {
        WriteHostFile(places.root() / name, AsText(bytes));
    }
    std::string Get(const std::string& name) { return ReadHostFile(places.root() / name); }
    // Tests expect 1 after writing one file, which shows that a rewrite, done or refused, leaves
    // no temporary file beside it.
    std::size_t FilesInRoot() {
        return std::distance(std::filesystem::directory_iterator(places.root()), {});
    }

    TestPlaces places;
    Picture picture;
};

TEST_F(GifCommentFiles, PutsTheOneNewCommentBehindTheTableAndKeepsEveryOtherBlock) {
    const Bytes original = Original();
    Put("a.gif", original);
    ASSERT_TRUE(RewriteGifComment(picture, u"\\a.gif", u"abc"));
    // Expected: the original with both comments cut out and the new one in front.
    Bytes expected(original.begin(), original.begin() + kBlocksStart);
    expected.insert(expected.end(), {0x21, 0xFE, 0x03, 'a', 'b', 'c', 0x00});
    // A comment block is two introducer bytes, a length byte before each sub-block and a closing
    // zero. "old one" takes 2 + 1 + 7 + 1 = 11 bytes, so the first comment covers offsets 19 to
    // 30.
    const std::size_t firstComment = kBlocksStart, firstEnd = firstComment + 2 + 1 + 7 + 1;
    // The 8-byte graphic control block and the 19-byte application block lie between the comments,
    // so the second starts at 57. Its two sub-blocks take 2 * (1 + 3) = 8 bytes, and it ends at
    // 68.
    const std::size_t secondComment = firstEnd + 8 + 19, secondEnd = secondComment + 2 + 8 + 1;
    expected.insert(expected.end(), original.begin() + firstEnd, original.begin() + secondComment);
    expected.insert(expected.end(), original.begin() + secondEnd, original.end());
    EXPECT_EQ(Get("a.gif"), AsText(expected));
    EXPECT_EQ(FilesInRoot(), 1u);
}

TEST_F(GifCommentFiles, KeepsTheFileTimesAndPermissions) {
    Put("t.gif", Original());
    // An unusual mode, so that a newly created file would not have it by chance.
    chmod((places.root() / "t.gif").c_str(), 0604);
    // Three different values, so a time put back into the wrong field is noticed.
    const FileTimes set{0, 132000000000000000, 131000000000000000};
    ASSERT_TRUE(SetFileTimes(u"\\t.gif", set));
    ASSERT_TRUE(RewriteGifComment(picture, u"\\t.gif", u"x"));
    const auto times = GetFileTimes(u"\\t.gif");
    ASSERT_TRUE(times);
    EXPECT_EQ(times->lastWrite, set.lastWrite);
    EXPECT_EQ(times->lastAccess, set.lastAccess);
    EXPECT_EQ(std::filesystem::status(places.root() / "t.gif").permissions(),
              std::filesystem::perms(0604));
}

TEST_F(GifCommentFiles, RefusesAPlainTextExtensionAndLeavesTheFileAlone) {
    Bytes gif = Original();
    const Bytes plainText = {0x21, 0x01, 0x0C, 0, 0, 0, 0, 1, 0, 1, 0, 8, 8, 0, 1, 0x00};
    // Goes in before the trailer, the last byte, so the walk meets this block only after the
    // comments and the image.
    gif.insert(gif.end() - 1, plainText.begin(), plainText.end());
    Put("p.gif", gif);
    EXPECT_FALSE(RewriteGifComment(picture, u"\\p.gif", u"abc"));
    EXPECT_EQ(Get("p.gif"), AsText(gif));
    EXPECT_EQ(FilesInRoot(), 1u);
}

TEST_F(GifCommentFiles, FailsForFilesThatAreNoGifOrMissing) {
    // Starts like a JPEG and is 14 bytes long, more than a GIF header's 13, so it is not refused
    // merely for being short.
    Put("j.gif", {0xFF, 0xD8, 0xFF, 0xE0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_FALSE(RewriteGifComment(picture, u"\\j.gif", u"abc"));
    EXPECT_FALSE(RewriteGifComment(picture, u"\\none.gif", u"abc"));
    EXPECT_EQ(FilesInRoot(), 1u);
}

TEST(GifComment, SplitsLongCommentsOverSubBlocksAndReadsThemWhole) {
    const std::u16string text = u"長い" + std::u16string(600, u'z');
    const auto gif = WithNewGifComment(Original(), text);
    ASSERT_TRUE(gif);
    // 4 + 600 bytes in CP932: sub-blocks of 255, 255 and 94.
    EXPECT_EQ((*gif)[kBlocksStart + 2], 255);
    // Each full sub-block takes 256 bytes with its length byte, so the next length byte is 256
    // further on.
    EXPECT_EQ((*gif)[kBlocksStart + 2 + 256], 255);
    EXPECT_EQ((*gif)[kBlocksStart + 2 + 2 * 256], 94);
    PictureInfo info;
    ASSERT_TRUE(ReadGifInfo(*gif, info, false));
    // The info keeps at most 511 characters: the two Japanese ones and 509 of the z's. That is 513
    // bytes, so reading has to go on into the third sub-block.
    EXPECT_EQ(std::u16string(info.comment), text.substr(0, 511));
    EXPECT_EQ(info.frameCount, 1u);
}

TEST(GifComment, AnEmptyCommentRemovesTheCommentBlocks) {
    const auto gif = WithNewGifComment(Original(), u"");
    ASSERT_TRUE(gif);
    PictureInfo info;
    ASSERT_TRUE(ReadGifInfo(*gif, info, false));
    EXPECT_EQ(info.comment[0], u'\0');
    // Both old blocks of 11 bytes are gone and no empty comment block takes their place.
    EXPECT_EQ(gif->size(), Original().size() - 11 - 11);
}

TEST(GifComment, KeepsATruncatedTailAsItIs) {
    Bytes gif = Original();
    gif.resize(gif.size() - 4);  // inside the image data
    const auto rewritten = WithNewGifComment(gif, u"");
    ASSERT_TRUE(rewritten);
    // Compared from the back, because taking out the comments moves the tail to other offsets.
    EXPECT_TRUE(std::equal(rewritten->end() - 15, rewritten->end(), gif.end() - 15));
}

TEST(FileTimesKeeping, RestoringTheTimesOfAMissingFileDoesNothing) {
    TestPlaces places;
    Picture picture;
    // Stale values, to show that a file without times clears them instead of leaving them in
    // place.
    picture.fileTimes = {1, 2, 3};
    RememberFileTimes(picture, u"\\gone.gif");
    EXPECT_EQ(picture.fileTimes, FileTimes{});
    WriteHostFile(places.root() / "later.gif", "x");
    const auto before = GetFileTimes(u"\\later.gif");
    // The times are now all zero from the failed lookup above, and restoring them must not touch
    // an existing file.
    RestoreFileTimes(picture, u"\\later.gif");
    EXPECT_EQ(GetFileTimes(u"\\later.gif"), before);
    RestoreFileTimes(picture, u"\\gone.gif");
    EXPECT_FALSE(std::filesystem::exists(places.root() / "gone.gif"));
}

}  // namespace
}  // namespace dorimo
