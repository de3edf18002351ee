#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <set>

#include "BrowserFixtures.h"
#include "browser/FileListing.h"
#include "browser/QkListview.h"
#include "platform/FileTicks.h"
#include "platform/Files.h"
#include "platform/NameMatch.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeyCodes.h"
#include "settings/DesktopChoices.h"

namespace dorimo::testing {
namespace {

using FileListTest = BrowserTest;

TEST_F(FileListTest, ListsGifJpegBmpPngAndEncryptedFilesGroupedInThatOrder) {
    const auto folder = Folder();
    for (const char* name :
         {"d.jpg.enc", "c.bmp", "b.jpg", "a.gif", "notes.txt", "e.jpeg", "0.PNG"}) {
        WriteHostFile(folder / name, "x");
    }
    std::filesystem::create_directory(folder / "f.jpg");  // a folder is no picture
    WriteHostFile(folder / "g\\h.jpg", "x");              // F + this name would be another file
    OpenBrowser();
    // ".jpeg" joins the JPEG group, as everywhere a name chooses the reader.
    const std::vector<std::u16string> names = Names();
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], u"a.gif");
    EXPECT_EQ(std::set<std::u16string>(names.begin() + 1, names.begin() + 3),
              (std::set<std::u16string>{u"b.jpg", u"e.jpeg"}));  // in the file system's order
    EXPECT_EQ(names[3], u"c.bmp");
    EXPECT_EQ(names[4], u"0.PNG");
    EXPECT_EQ(names[5], u"d.jpg.enc");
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
        // Creates an empty file and closes it, so that resize_file can then set its length without
        // writing the contents.
        std::ofstream(folder / ("s" + std::to_string(c.bytes) + ".jpg")).close();
        std::filesystem::resize_file(folder / ("s" + std::to_string(c.bytes) + ".jpg"), c.bytes);
    }
    OpenBrowser();
    for (const auto& c : cases) {
        const std::string name = "s" + std::to_string(c.bytes) + ".jpg";
        // Without this flag a file that is absent from the list would skip the size check and let
        // the test pass.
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
    // std::tm counts years from 1900 and months from 0, so 106 and 4 mean May 2006. A tm_isdst of
    // -1 lets mktime work out whether daylight saving applies.
    local.tm_year = 106, local.tm_mon = 4, local.tm_mday = 17;
    local.tm_hour = 9, local.tm_min = 3, local.tm_sec = 4, local.tm_isdst = -1;
    // mktime yields seconds since 1970; they become 100-nanosecond units and are then moved to the
    // 1601 epoch of Windows file times.
    const std::int64_t ticks =
        (static_cast<std::int64_t>(std::mktime(&local)) * 10000000) + 116444736000000000;
    EXPECT_EQ(FormatFileTime(ticks), u"2006/05/17 09:03");
    WriteHostFile(Folder() / "a.jpg", "x");
    // Only the third value carries the time, and it is the one the list must show.
    ASSERT_TRUE(SetFileTimes(u"\\My Documents\\a.jpg", {0, 0, ticks}));
    OpenBrowser();
    ASSERT_EQ(browser->fileList().items().size(), 1u);
    EXPECT_EQ(browser->fileList().items()[0].modified, u"2006/05/17 09:03");
}

// The list as the plain walk of the folder gives it: every name FileFinder reports, each put in
// the first group whose patterns it matches, with its size and last-write time formatted.
std::vector<FileListItem> ListByWalking(std::u16string_view folder) {
    const std::vector<std::vector<std::u16string_view>> groups = {
        {u"*.gif"}, {u"*.jpg", u"*.jpeg", u"*.jpe"}, {u"*.bmp"}, {u"*.enc"}};
    std::vector<std::vector<FileListItem>> found(groups.size());
    FileFinder finder(std::u16string(folder) + u"*");
    while (auto file = finder.Next()) {
        if ((file->attributes & kAttributeDirectory) != 0) continue;
        if (file->name.find(u'\\') != std::u16string::npos) continue;
        for (std::size_t g = 0; g < groups.size(); ++g) {
            if (std::none_of(groups[g].begin(), groups[g].end(),
                             [&](auto p) { return MatchesWildcard(file->name, p); })) {
                continue;
            }
            found[g].push_back({file->name, FormatFileSize(file->size),
                                FormatFileTime(file->times.lastWrite), file->size,
                                file->times.lastWrite});
            break;
        }
    }
    std::vector<FileListItem> items;
    for (const auto& group : found) items.insert(items.end(), group.begin(), group.end());
    return items;
}

std::int64_t TicksOf(std::int64_t unixSeconds, int hundredNanoseconds = 0) {
    return TicksOfTime(unixSeconds, std::int64_t{hundredNanoseconds} * 100);
}

// In zones a whole number of minutes from UTC, across a change to summer time, and in zones whose
// offset held seconds (Monrovia until 1972, Abidjan until 1912), next to the walk's list.
TEST_F(FileListTest, TheListIsWhatAPlainWalkOfTheFolderFinds) {
    const auto folder = Folder();
    // Names of every group in every case, names that only look like pictures, a dotless i whose
    // capital is the I of "GIF"; times in one minute and the next, across New York's change to
    // summer time at 2023-03-12 07:00 UTC, in Monrovia's minutes of 44:30 before 1972, before
    // 1970 and in 2100. A name the device cannot address ("m\n.gif") and one that is not UTF-8
    // keep the time they were made at.
    const struct {
        const char* name;
        std::uintmax_t bytes;
        std::int64_t time;
    } files[] = {
        {"a.gif", 0, TicksOf(1700000000)},
        {"B.GIF", 1024, TicksOf(1700000059)},
        {"c.Jpg", 1025, TicksOf(1700000060)},
        {"d.JPEG", 5ull << 30, TicksOf(1700000061, 9999999)},
        {"e.jpe", 7, TicksOf(1678604399)},
        {"e2.jpe", 7, TicksOf(1678604400)},
        {"f.bmp", 2048, TicksOf(-86400 * 400 - 1)},
        {"g.jpg.enc", 3, TicksOf(4102444800)},
        {"h.enc", 4, TicksOf(31536000 + 2640)},
        {"h2.enc", 4, TicksOf(31536000 + 2690)},
        {".gif", 5, TicksOf(31536000 + 2669)},
        {"i.gif.txt", 6, TicksOf(1700000000)},
        {"j.gi", 6, TicksOf(1700000000)},
        {"noext", 6, TicksOf(1700000000)},
        {"k.jpeg.bak", 6, TicksOf(1700000000)},
        {"l.g\xc4\xb1"
         "f",
         8, TicksOf(1700000000)},
        {"\xe5\x86\x99\xe7\x9c\x9f.JPG", 11, TicksOf(1199145600)},
        {"m\\n.gif", 9, 0},
        {"\xff\xfe.gif", 10, 0},
    };
    for (const auto& file : files) {
        std::ofstream(folder / file.name).close();
        std::filesystem::resize_file(folder / file.name, file.bytes);
        if (file.time != 0) {
            ASSERT_TRUE(SetFileTimes(u"\\My Documents\\" + FromUtf8(file.name), {0, 0, file.time}))
                << file.name;
        }
    }
    // Pairs that share no minute though one time lies just before the other: Abidjan left its
    // local mean time (−0:16:08) at 1912-01-01 00:16:08 UTC, so the first minute of GMT after it
    // began under the old time; and the last second of a minute and the first of the next.
    // Twenty of each, in whatever order the folder holds them.
    for (int i = 0; i < 20; ++i) {
        const std::int64_t next = i % 2;
        for (const auto& [name, seconds] :
             {std::pair{"n" + std::to_string(i) + ".bmp", -1830383035 + 4 * next},
              std::pair{"m" + std::to_string(i) + ".gif", 1700000039 + next}}) {
            std::ofstream(folder / name).close();
            ASSERT_TRUE(
                SetFileTimes(u"\\My Documents\\" + FromUtf8(name), {0, 0, TicksOf(seconds)}));
        }
    }
    std::filesystem::create_directory(folder / "dir.gif");
    std::filesystem::create_symlink("a.gif", folder / "link.gif");
    std::filesystem::create_symlink("dir.gif", folder / "dirlink.jpg");
    std::filesystem::create_symlink("missing.bmp", folder / "broken.bmp");
    for (const char* zone :
         {"UTC", "Asia/Kolkata", "America/New_York", "Africa/Monrovia", "Africa/Abidjan"}) {
        places.SetEnvironment("TZ", zone);
        tzset();
        const std::vector<FileListItem> expected = ListByWalking(u"\\My Documents\\");
        EXPECT_EQ(expected.size(), 55u) << zone;  // "\xFF\xFE.gif" too, under its own bytes
        EXPECT_EQ(ListPictures(u"\\My Documents\\"), expected) << zone;
    }
    places.SetEnvironment("TZ", std::nullopt);
    tzset();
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
    // The name is registered without calling Folder(), so no directory stands behind it.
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
    // The last two names differ only in case, so a case-insensitive search would stop at row 1
    // instead of row 2.
    list.SetItems({{u"a.gif", u"1", u""}, {u"b.jpg", u"1", u""}, {u"B.jpg", u"1", u""}});
    EXPECT_FALSE(list.SelectPrevious());  // nothing selected
    EXPECT_TRUE(list.SelectNext());
    EXPECT_EQ(list.GetSelectedName(), u"a.gif");
    EXPECT_FALSE(list.SelectPrevious());  // first row
    list.SelectByName(u"B.jpg");          // exact, case-sensitive
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_FALSE(list.SelectNext());  // last row
    list.SelectByName(u"missing");
    // An unknown name leaves the earlier selection in place instead of clearing it.
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_EQ(notified, 0);  // all of that was the program's own doing
    list.SetSelected(0);     // the user taps a.gif
    list.SetSelected(0);     // and again: not newly selected
    EXPECT_EQ(notified, 1);
    // Clearing goes through the same call as a tap but selects no row, so the count stays at 1.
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

TEST(QkListviewTest, SizeAndTimeShowWholeWhileTheNameKeepsItsShare) {
    const struct {
        int listWidth;
        std::array<int, 3> needed, widths;
    } cases[] = {
        {225, {150, 40, 95}, {90, 40, 95}},    // the handheld's width: the name is cut short
        {1000, {150, 40, 95}, {865, 40, 95}},  // wide: the name takes the rest
        {171, {150, 40, 95}, {36, 40, 95}},    // the name keeps a fifth
        {150, {150, 40, 95}, {79, 21, 50}},    // too narrow: shares of the width, all cut
        {170, {30, 40, 95}, {35, 40, 95}},     // a short name needs less than its fifth
        {0, {150, 40, 95}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ListColumnWidths(c.listWidth, c.needed), c.widths) << c.listWidth;
    }
    EXPECT_EQ(ListFontHeight(true), 14);
    EXPECT_EQ(ListFontHeight(false), 12);
}

TEST(QkListviewTest, HomeAndEndSelectTheFirstAndTheLastRow) {
    CQkListview list;
    EXPECT_FALSE(list.SelectFirst());
    EXPECT_FALSE(list.SelectLast());
    list.SetItems({{u"a.gif", u"1", u""}, {u"b.jpg", u"1", u""}, {u"c.jpg", u"1", u""}});
    EXPECT_TRUE(list.SelectLast());
    EXPECT_EQ(list.selected(), 2u);
    EXPECT_FALSE(list.SelectLast());
    EXPECT_TRUE(list.SelectFirst());
    EXPECT_EQ(list.selected(), 0u);
    EXPECT_FALSE(list.SelectFirst());
}

TEST_F(FileListTest, HomeAndEndShowTheFirstAndTheLastPicture) {
    WritePicture("b.gif");
    WritePicture("a.jpg");
    WritePicture("c.bmp");
    OpenBrowser();
    EXPECT_TRUE(browser->KeyDown(vk::kEnd));
    EXPECT_EQ(browser->selectedName(), u"c.bmp");
    EXPECT_EQ(browser->currentPath(), u"\\My Documents\\c.bmp");
    EXPECT_TRUE(browser->previewPicture().IsLoaded());
    EXPECT_TRUE(browser->KeyDown(vk::kHome));
    EXPECT_EQ(browser->selectedName(), u"b.gif");
    EXPECT_EQ(browser->previewPicture().kind, PictureKind::Gif);
}

FileListItem Item(std::u16string name, std::int64_t bytes, std::int64_t lastWrite) {
    return {name, FormatFileSize(bytes), u"", bytes, lastWrite};
}

std::vector<std::u16string> NamesOf(const std::vector<FileListItem>& items) {
    std::vector<std::u16string> names;
    for (const FileListItem& item : items) names.push_back(item.name);
    return names;
}

TEST(SortPicturesTest, ByEachColumnThenByNameAndTurnedRound) {
    const std::vector<FileListItem> listed = {Item(u"b.gif", 300, 20), Item(u"C.jpg", 100, 30),
                                              Item(u"a.jpg", 300, 10), Item(u"c.bmp", 2000, 30),
                                              Item(u"A.jpg", 100, 10)};
    const struct {
        ListOrder order;
        std::vector<std::u16string> names;
    } cases[] = {
        {{ListSortColumn::Name, false}, {u"A.jpg", u"a.jpg", u"b.gif", u"c.bmp", u"C.jpg"}},
        {{ListSortColumn::Name, true}, {u"C.jpg", u"c.bmp", u"b.gif", u"a.jpg", u"A.jpg"}},
        {{ListSortColumn::Size, false}, {u"A.jpg", u"C.jpg", u"a.jpg", u"b.gif", u"c.bmp"}},
        {{ListSortColumn::Size, true}, {u"c.bmp", u"b.gif", u"a.jpg", u"C.jpg", u"A.jpg"}},
        {{ListSortColumn::Date, false}, {u"A.jpg", u"a.jpg", u"b.gif", u"c.bmp", u"C.jpg"}},
        {{ListSortColumn::Date, true}, {u"C.jpg", u"c.bmp", u"b.gif", u"a.jpg", u"A.jpg"}},
    };
    for (const auto& c : cases) {
        std::vector<FileListItem> items = listed;
        SortPictures(items, c.order);
        EXPECT_EQ(NamesOf(items), c.names) << ListOrderText(c.order);
        EXPECT_EQ(ParseListOrder(ListOrderText(c.order)), c.order);
    }
    EXPECT_EQ(ParseListOrder("size descending"), (ListOrder{ListSortColumn::Size, true}));
    EXPECT_EQ(ParseListOrder("colour"), std::nullopt);
    EXPECT_EQ(ParseListOrder(""), std::nullopt);
}

// A header tap sorts the list, a second one turns it round; the row shown stays selected, and
// the choice is remembered for the next browser. Without a choice the handheld's order stands.
TEST_F(FileListTest, AColumnsHeaderSortsTheListAndTheNextBrowserKeepsTheOrder) {
    WritePicture("b.gif", 20, 10);
    WritePicture("a.jpg", 300, 200);
    WritePicture("c.bmp", 10, 10);
    OpenBrowser();
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"b.gif", u"a.jpg", u"c.bmp"}));
    EXPECT_EQ(browser->listOrder(), std::nullopt);
    Select(u"b.gif");
    const int previews = front.copies;
    browser->SortBy(ListSortColumn::Name);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a.jpg", u"b.gif", u"c.bmp"}));
    EXPECT_EQ(browser->fileList().GetSelectedName(), u"b.gif");
    EXPECT_EQ(front.copies, previews);  // the preview is not read again
    browser->SortBy(ListSortColumn::Name);
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"c.bmp", u"b.gif", u"a.jpg"}));
    browser->SortBy(ListSortColumn::Size);
    const auto& items = browser->fileList().items();
    EXPECT_TRUE(std::is_sorted(items.begin(), items.end(),
                               [](const auto& a, const auto& b) { return a.bytes < b.bytes; }));
    EXPECT_EQ(Names().back(), u"a.jpg");  // the 300 × 200 JPEG is the largest file
    const std::vector<std::u16string> bySize = Names();
    EXPECT_EQ(browser->listOrder(), (ListOrder{ListSortColumn::Size, false}));
    EXPECT_EQ(DesktopChoices::Load().Get("list-order"), "size");
    EXPECT_TRUE(std::filesystem::exists(places.config() / "dorimo" / "desktop.conf"));

    browser.reset();
    OpenBrowser();
    EXPECT_EQ(browser->listOrder(), (ListOrder{ListSortColumn::Size, false}));
    EXPECT_EQ(Names(), bySize);
}

}  // namespace
}  // namespace dorimo::testing
