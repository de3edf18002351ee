/*
 * Prepares the storage a browser test reads and then drives the window built on it: settings and
 * picture files are written first, OpenBrowser creates the window over the fake front, and Names
 * and Select work on its file list. Those two go through the browser pointer, so OpenBrowser must
 * have run before them. A failed ASSERT in a helper ends only that helper; the calling test runs
 * on.
 */
#include "BrowserFixtures.h"

#include <algorithm>

#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "settings/SettingsFile.h"

namespace dorimo::testing {

void BrowserTest::RegisterFolders(const std::vector<std::u16string>& folders) {
    SettingsRecord record;
    ResetToDefaults(record);
    // The slots are filled by index, so the caller passes no more folders than the record has room
    // for.
    record.folderCount = static_cast<int>(folders.size());
    for (std::size_t i = 0; i < folders.size(); ++i) record.folders[i].Assign(folders[i]);
    ASSERT_FALSE(SaveSettings(record));
}

void BrowserTest::OpenBrowser(int width, int height) {
    browser = std::make_unique<BrowserWindow>(host, front);
    browser->Open({0, kPaneTop, width, height - kPaneTop}, width);
}

std::vector<std::u16string> BrowserTest::Names() const {
    std::vector<std::u16string> names;
    for (const auto& item : browser->fileList().items()) names.push_back(item.name);
    return names;
}

void BrowserTest::WritePicture(const std::string& name, int width, int height) {
    Folder();
    Picture picture;
    ASSERT_TRUE(picture.CreateSurface(width, height));
    // Each char is widened by itself, so the name must be plain ASCII.
    const std::u16string path = u"\\My Documents\\" + std::u16string(name.begin(), name.end());
    if (name.ends_with(".gif")) {
        picture.paletteCount = 2;
        picture.palette[0] = {200, 30, 30};
        picture.palette[1] = {30, 30, 200};
        for (int y = 0; y < height; ++y) {
            // 0x1E1EC8 is palette entry 0 with its first component in the low byte: 0xC8 is 200,
            // 0x1E is 30.
            for (int x = 0; x < width; ++x)
                picture.WritePixel(x, y, x < width / 2 ? 0x1E1EC8 : 0xC81E1E);
        }
        ASSERT_TRUE(WriteGifFile(picture, path));
    } else if (name.ends_with(".bmp")) {
        ASSERT_TRUE(WriteBmpFile(picture, path));
    } else if (name.ends_with(".png")) {
        ASSERT_TRUE(WritePngFile(picture, path));
    } else {
        ASSERT_TRUE(WriteJpegFile(picture, path, 8));
    }
}

void BrowserTest::Select(const std::u16string& name) {
    const auto& items = browser->fileList().items();
    const auto found = std::find_if(items.begin(), items.end(),
                                    [&](const FileListItem& item) { return item.name == name; });
    ASSERT_NE(found, items.end());
    browser->fileList().SetSelected(static_cast<std::size_t>(found - items.begin()));
}

}  // namespace dorimo::testing
