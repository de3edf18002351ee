/*
 * Checks how the palette and pen dialogs fill their lists from the data folder and what path Ok()
 * leaves in resultPath.
 */
#include "dialogs/FileListDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "platform/DevicePaths.h"
#include "support/TestPlaces.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

TEST(FileListDialogTest, ListsTheMatchingFilesOfItsFolderAndNoFolders) {
    TestPlaces places;
    const fs::path palette = devicepaths::DataFolder() / "palette";
    // This folder's name matches the palette extension, so only a check of the entry's kind can
    // keep it off the list.
    fs::create_directories(palette / "sub.bmp");
    fs::create_directories(devicepaths::DataFolder() / "pen");
    WriteHostFile(palette / "warm.bmp", "x");
    WriteHostFile(palette / "COOL.BMP", "x");
    WriteHostFile(palette / "notes.txt", "x");
    WriteHostFile(devicepaths::DataFolder() / "pen" / "soft.pen", "x");

    PaletteListDialog palettes;
    std::vector<std::u16string> names = palettes.names();
    // Sorted here, so the test does not depend on the order in which names() gives the files.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::u16string>{u"COOL.BMP", u"warm.bmp"}));
    PenListDialog pens;
    EXPECT_EQ(pens.names(), std::vector<std::u16string>{u"soft.pen"});
}

TEST(FileListDialogTest, OkGivesTheFullPathOrNothingWithoutAChoice) {
    TestPlaces places;  // no palette or pen folder at all
    PaletteListDialog palettes;
    EXPECT_TRUE(palettes.names().empty());
    palettes.Ok();
    EXPECT_EQ(palettes.resultPath, u"");

    PenListDialog pens;
    // The pen folder does not exist, yet Ok() gives a path: it joins the folder and chosenName
    // without needing the file.
    pens.chosenName = u"soft.pen";
    pens.Ok();
    EXPECT_EQ(pens.resultPath, devicepaths::ProgramFolder() + u"pen\\soft.pen");
    EXPECT_EQ(devicepaths::ToHost(pens.resultPath), devicepaths::DataFolder() / "pen" / "soft.pen");
}

}  // namespace
}  // namespace dorimo
