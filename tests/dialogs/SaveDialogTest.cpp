/*
 * Checks how the save dialog fills itself in from a picture's path, and which choices Ok()
 * accepts. The constructor derives folder, name, format and quality from the path, the settings
 * and the palette size. A picture without a palette is offered no GIF, so the same format index
 * can mean different formats, and FormatFor() needs the palette count to tell them apart.
 * TargetPath() joins the choices into one path. The tests change the public fields directly, as
 * the user would through the controls.
 */
#include "dialogs/SaveDialog.h"

#include <gtest/gtest.h>

#include <initializer_list>

#include "support/ScriptedHost.h"

namespace dorimo {
namespace {

// Registers the folders in the order given, so a folder's place in the list is the index the
// dialog should report. Quality 0 is the default, for which the dialog preselects index 3.
SettingsRecord WithFolders(std::initializer_list<std::u16string_view> folders, int quality = 0) {
    SettingsRecord settings;
    for (std::u16string_view folder : folders) {
        settings.folders[settings.folderCount++].Assign(folder);
    }
    settings.jpegQuality = quality;
    return settings;
}

// What the constructor is given, from folders to jpegQuality, followed by what the dialog should
// show.
struct Preselection {
    const char* what;
    std::initializer_list<std::u16string_view> folders;
    // Zero stands for a full-colour picture; anything above is a palette picture, which can also
    // be saved as GIF.
    int paletteCount;
    std::u16string_view path;
    int jpegQuality;
    // -1 when no registered folder fits the path.
    int folderIndex;
    std::u16string_view name;
    std::vector<std::u16string> formats;
    int formatIndex;
    bool qualityEnabled;
    // Position in the quality list: a stored 5 gives 0, 7 gives 2 and 10 gives 5. It is set even
    // when the format has no use for it.
    int qualityIndex;
};

const std::vector<std::u16string> kAll = {u"Jpeg", u"Gif", u"Bmp"};
// Bmp moves up to index 1 here, where kAll has Gif.
const std::vector<std::u16string> kNoGif = {u"Jpeg", u"Bmp"};

const Preselection kPreselections[] = {
    {"palette GIF",
     {u"\\Storage Card\\", u"\\My Documents\\"},
     16,
     u"\\My Documents\\pic.gif",
     0,
     1,
     u"pic",
     kAll,
     1,
     false,
     3},
    {"full-colour GIF",
     {u"\\My Documents\\"},
     0,
     u"\\My Documents\\pic.gif",
     0,
     0,
     u"pic",
     kNoGif,
     0,
     true,
     3},
    {"full-colour BMP",
     {u"\\My Documents\\"},
     0,
     u"\\My Documents\\img.bmp",
     0,
     0,
     u"img",
     kNoGif,
     1,
     false,
     3},
    {"palette BMP",
     {u"\\My Documents\\"},
     2,
     u"\\My Documents\\img.BMP",
     0,
     0,
     u"img",
     kAll,
     2,
     false,
     3},
    {"quality 10",
     {u"\\My Documents\\"},
     0,
     u"\\My Documents\\a.jpg",
     10,
     0,
     u"a",
     kNoGif,
     0,
     true,
     5},
    {"quality 5",
     {u"\\My Documents\\"},
     0,
     u"\\My Documents\\a.jpg",
     5,
     0,
     u"a",
     kNoGif,
     0,
     true,
     0},
    {"no backslash", {u"\\My Documents\\"}, 0, u"a.b.jpg", 7, -1, u"a", kNoGif, 0, true, 2},
    {"prefix in any case, first match",
     {u"\\Storage Card\\", u"\\my documents\\sub\\", u"\\My Documents\\"},
     0,
     u"\\MY DOCUMENTS\\x.jpg",
     0,
     1,
     u"x",
     kNoGif,
     0,
     true,
     3},
    {"no folder matches",
     {u"\\Storage Card\\"},
     0,
     u"\\My Documents\\x.jpg",
     0,
     -1,
     u"x",
     kNoGif,
     0,
     true,
     3},
    {"no folders registered", {}, 0, u"\\My Documents\\x.jpg", 0, -1, u"x", kNoGif, 0, true, 3},
};

TEST(SaveDialogTest, PreselectsFolderNameFormatAndQualityFromThePath) {
    for (const Preselection& c : kPreselections) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        const SettingsRecord settings = WithFolders(c.folders, c.jpegQuality);
        const SaveDialog dialog(host, settings, c.paletteCount, c.path);
        EXPECT_EQ(dialog.folders().size(), c.folders.size());
        EXPECT_EQ(dialog.folderIndex, c.folderIndex);
        EXPECT_EQ(dialog.name, c.name);
        EXPECT_EQ(dialog.formats(), c.formats);
        EXPECT_EQ(dialog.formatIndex, c.formatIndex);
        EXPECT_EQ(dialog.QualityEnabled(), c.qualityEnabled);
        EXPECT_EQ(dialog.qualityIndex, c.qualityIndex);
    }
}

TEST(SaveDialogTest, ChangingTheFormatEnablesTheQualityOnlyForJpeg) {
    ScriptedHost host;
    const SettingsRecord settings = WithFolders({u"\\My Documents\\"});
    // Four colours, so all three formats are offered and the path starts the dialog on Gif, where
    // the quality is off.
    SaveDialog dialog(host, settings, 4, u"\\My Documents\\pic.gif");
    ASSERT_FALSE(dialog.QualityEnabled());
    dialog.SelectFormat(0);
    EXPECT_TRUE(dialog.QualityEnabled());
    dialog.SelectFormat(2);
    EXPECT_FALSE(dialog.QualityEnabled());
}

TEST(SaveDialogTest, TheFormatIndexMeansJpegGifOrBmpByThePicture) {
    struct Case {
        int index;
        int paletteCount;
        SaveFormat format;
    };
    // Index 1 is the one that depends on the palette: Gif with one, Bmp without. Index 2 means Bmp
    // even where the list has only two lines, and an index outside the list, such as 3 or -1,
    // gives Gif.
    const Case cases[] = {
        {0, 0, SaveFormat::Jpeg}, {0, 8, SaveFormat::Jpeg}, {1, 8, SaveFormat::Gif},
        {1, 0, SaveFormat::Bmp},  {2, 8, SaveFormat::Bmp},  {2, 0, SaveFormat::Bmp},
        {3, 8, SaveFormat::Gif},  {-1, 0, SaveFormat::Gif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.index << " palette " << c.paletteCount);
        EXPECT_EQ(SaveDialog::FormatFor(c.index, c.paletteCount), c.format);
    }
}

TEST(SaveDialogTest, TheTargetPathJoinsFolderNameAndExtension) {
    struct Case {
        std::u16string_view folder;
        int formatIndex;
        int paletteCount;
        std::u16string_view path;
    };
    const Case cases[] = {
        {u"\\My Documents\\", 0, 0, u"\\My Documents\\pic.jpg"},
        {u"\\My Documents\\", 1, 8, u"\\My Documents\\pic.gif"},
        {u"\\My Documents\\", 1, 0, u"\\My Documents\\pic.bmp"},
        // A folder stored without its separator gets one.
        {u"\\Storage Card", 2, 8, u"\\Storage Card\\pic.bmp"},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        const SettingsRecord settings = WithFolders({c.folder});
        // A bare name has no folder to match, so the folder has to be chosen by hand on the next
        // line.
        SaveDialog dialog(host, settings, c.paletteCount, u"pic");
        dialog.folderIndex = 0;
        dialog.SelectFormat(c.formatIndex);
        EXPECT_EQ(dialog.TargetPath(), c.path);
    }
}

TEST(SaveDialogTest, OkRefusesWhatCannotBeSavedAndTheDialogStaysOpen) {
    struct Case {
        const char* what;
        std::u16string name;
        int folderIndex;
        std::u16string_view refusal;  // empty: accepted
    };
    // Thirty characters is the longest name. Separators and a parent reference could lead out of
    // the chosen folder, so they are refused like characters a file name cannot hold. A complete
    // surrogate pair passes, but half of one does not.
    const Case cases[] = {
        {"30 characters", std::u16string(30, u'a'), 0, {}},
        {"Japanese", u"絵日記", 0, {}},
        {"a surrogate pair", u"a\U0001F600", 0, {}},
        {"31 characters", std::u16string(31, u'a'), 0, SaveDialog::kNameTooLong},
        {"no folder", u"pic", -1, SaveDialog::kNoFolder},
        {"empty", u"", 0, SaveDialog::kNoName},
        {"backslash", u"..\\..\\windows\\x", 0, SaveDialog::kBadName},
        {"slash", u"a/b", 0, SaveDialog::kBadName},
        {"parent", u"..", 0, SaveDialog::kBadName},
        {"two periods", u"a..b", 0, SaveDialog::kBadName},
        {"control character", u"a\tb", 0, SaveDialog::kBadName},
        {"colon", u"a:b", 0, SaveDialog::kBadName},
        {"question mark", u"a?", 0, SaveDialog::kBadName},
        {"lone surrogate", u"a\xD800", 0, SaveDialog::kBadName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedHost host;
        const SettingsRecord settings = WithFolders({u"\\My Documents\\"});
        // The dialog opens with a valid name and folder; the case then replaces both, so only its
        // own values can cause the refusal.
        SaveDialog dialog(host, settings, 0, u"\\My Documents\\x.jpg");
        dialog.name = c.name;
        dialog.folderIndex = c.folderIndex;
        EXPECT_EQ(dialog.Ok(), c.refusal.empty());
        if (c.refusal.empty()) {
            EXPECT_TRUE(host.messages().empty());
        } else {
            // Exactly one message, so a name with several faults, like the one with backslashes
            // and periods, is reported just once.
            ASSERT_EQ(host.messages().size(), 1u);
            EXPECT_EQ(host.messages()[0].text, c.refusal);
            EXPECT_EQ(host.messages()[0].buttons, MessageButtons::Ok);
        }
    }
}

}  // namespace
}  // namespace dorimo
