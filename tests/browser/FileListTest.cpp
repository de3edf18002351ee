#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "BrowserFixtures.h"
#include "browser/FileListing.h"
#include "browser/QkListview.h"
#include "platform/Files.h"

namespace dorimo::testing {
namespace {

using FileListTest = BrowserTest;

TEST_F(FileListTest, ListsGifJpegBmpAndEncryptedFilesGroupedInThatOrder) {
    const auto folder = Folder();
    for (const char* name : {"d.jpg.enc", "c.bmp", "b.jpg", "a.gif", "notes.txt", "e.jpeg"}) {
        WriteHostFile(folder / name, "x");
    }
    std::filesystem::create_directory(folder / "f.jpg");  // a folder is no picture
    WriteHostFile(folder / "g\\h.jpg", "x");              // F + this name would be another file
    OpenBrowser();
    // ".jpeg" joins the JPEG group, as everywhere a name chooses the reader.
    const std::vector<std::u16string> names = Names();
    ASSERT_EQ(names.size(), 5u);
    EXPECT_EQ(names[0], u"a.gif");
    EXPECT_EQ(std::set<std::u16string>(names.begin() + 1, names.begin() + 3),
              (std::set<std::u16string>{u"b.jpg", u"e.jpeg"}));  // in the file system's order
    EXPECT_EQ(names[3], u"c.bmp");
    EXPECT_EQ(names[4], u"d.jpg.enc");
    EXPECT_FALSE(browser->fileList().selected());
    EXPECT_FALSE(browser->previewPicture().IsLoaded());
}

TEST_F(FileListTest, SizesShowBytesUpTo1024AndWholeKilobytesAbove) {
    const struct {
        std::uintmax_t bytes;
        std::u16string shown;
    } cases[] = {{0, u"0"},      {1024, u"1024"}, {1025, u"1kb"},
                 {2047, u"1kb"}, {2048, u"2kb"},  {5ull << 30, u"5242880kb"}};  // 5 GB, sparse
    const auto folder = Folder();
    for (const auto& c : cases) {
        std::ofstream(folder / ("s" + std::to_string(c.bytes) + ".jpg")).close();
        std::filesystem::resize_file(folder / ("s" + std::to_string(c.bytes) + ".jpg"), c.bytes);
    }
    OpenBrowser();
    for (const auto& c : cases) {
        const std::string name = "s" + std::to_string(c.bytes) + ".jpg";
        bool found = false;
        for (const auto& item : browser->fileList().items()) {
            if (item.name != std::u16string(name.begin(), name.end())) continue;
            found = true;
            EXPECT_EQ(item.size, c.shown) << name;
        }
        EXPECT_TRUE(found) << name;
    }
}

TEST_F(FileListTest, TheTimeColumnIsTheLocalLastWriteTimeToTheMinute) {
    // 2006-05-17 09:03:04 local time.
    std::tm local{};
    local.tm_year = 106, local.tm_mon = 4, local.tm_mday = 17;
    local.tm_hour = 9, local.tm_min = 3, local.tm_sec = 4, local.tm_isdst = -1;
    const std::int64_t ticks =
        (static_cast<std::int64_t>(std::mktime(&local)) * 10000000) + 116444736000000000;
    EXPECT_EQ(FormatFileTime(ticks), u"2006/05/17 09:03");
    WriteHostFile(Folder() / "a.jpg", "x");
    ASSERT_TRUE(SetFileTimes(u"\\My Documents\\a.jpg", {0, 0, ticks}));
    OpenBrowser();
    ASSERT_EQ(browser->fileList().items().size(), 1u);
    EXPECT_EQ(browser->fileList().items()[0].modified, u"2006/05/17 09:03");
}

// Half a second before 1970 is still in its last minute of 1969, not in the first one of 1970.
TEST_F(FileListTest, ATimeBefore1970ShowsTheMinuteItFallsIn) {
    places.SetEnvironment("TZ", "UTC");
    tzset();
    EXPECT_EQ(FormatFileTime(116'444'736'000'000'000 - 5'000'000), u"1969/12/31 23:59");
}

TEST_F(FileListTest, TwentyOfTwentyFiveFoldersAreOffered) {
    std::vector<std::u16string> folders;
    for (int i = 0; i < 25; ++i) folders.push_back(u"\\f" + std::u16string(1, u'a' + i) + u"\\");
    RegisterFolders(folders);
    OpenBrowser();
    ASSERT_EQ(browser->folders().size(), 20u);
    EXPECT_EQ(browser->folders().front(), u"\\fa\\");
    EXPECT_EQ(browser->folders().back(), u"\\ft\\");
    EXPECT_EQ(browser->folderIndex(), 0);
}

TEST_F(FileListTest, AMissingFolderGivesAnEmptyListAndIsNotCreated) {
    RegisterFolders({u"\\gone\\"});
    OpenBrowser();
    EXPECT_TRUE(Names().empty());
    EXPECT_EQ(browser->CurrentFolder(), u"\\gone\\");
    EXPECT_FALSE(std::filesystem::exists(places.root() / "gone"));
}

TEST(QkListviewTest, SelectionOperationsNotifyOnlyForRowsTheUserNewlySelects) {
    CQkListview list;
    int notified = 0;
    list.SetOwner([&] { ++notified; });
    EXPECT_FALSE(list.SelectNext());  // empty
    list.SetItems({{u"a.gif", u"1", u""}, {u"b.jpg", u"1", u""}, {u"B.jpg", u"1", u""}});
    EXPECT_FALSE(list.SelectPrevious());  // nothing selected
    EXPECT_TRUE(list.SelectNext());
    EXPECT_EQ(list.GetSelectedName(), u"a.gif");
    EXPECT_FALSE(list.SelectPrevious());  // first row
    list.SelectByName(u"B.jpg");          // exact, case-sensitive
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_FALSE(list.SelectNext());  // last row
    list.SelectByName(u"missing");
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_EQ(notified, 0);  // all of that was the program's own doing
    list.SetSelected(0);     // the user taps a.gif
    list.SetSelected(0);     // and again: not newly selected
    EXPECT_EQ(notified, 1);
    list.SetSelected(std::nullopt);
    EXPECT_EQ(list.GetSelectedName(), u"");
    EXPECT_EQ(notified, 1);
}

TEST(QkListviewTest, SelectedNamesAreCutAt259Characters) {
    CQkListview list;
    list.SetItems({{std::u16string(300, u'n'), u"1", u""}});
    list.SelectNext();
    EXPECT_EQ(list.GetSelectedName().size(), 259u);
}

TEST(QkListviewTest, ColumnWidthsAreSharesOfTheListWidth) {
    EXPECT_EQ(kListColumns[0].WidthIn(240), 117);
    EXPECT_EQ(kListColumns[1].WidthIn(240), 36);
    EXPECT_EQ(kListColumns[2].WidthIn(240), 67);
    EXPECT_EQ(ListFontHeight(true), 14);
    EXPECT_EQ(ListFontHeight(false), 12);
}

}  // namespace
}  // namespace dorimo::testing
