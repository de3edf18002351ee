#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/BrowserFront.h"
#include "browser/BrowserWindow.h"
#include "support/ScriptedHost.h"
#include "support/TestPlaces.h"

namespace dorimo::testing {

// The window around the browser: counts what reaches it and runs a scripted canvas.
class FakeFront : public BrowserFront {
  public:
    void CopyPreview(const PixelBuffer&, const Rect& area, int x, int y) override {
        ++copies;
        lastCopy = {x, y, area.w, area.h};
    }
    void FoldersChanged() override { ++folderChanges; }
    bool IsActive() const override { return active; }
    void RunCanvas(Picture& picture, SettingsRecord&) override {
        ++canvasRuns;
        active = false;
        if (onCanvas) onCanvas(picture);
        active = true;
    }
    void PrintPicture(Picture& picture) override {
        ++prints;
        printedPath = picture.path;
    }
    void CloseWindow() override { ++closes; }

    int copies = 0;
    Rect lastCopy;
    int folderChanges = 0;
    bool active = true;
    int canvasRuns = 0;
    int closes = 0;
    int prints = 0;
    std::u16string printedPath;
    std::function<void(Picture&)> onCanvas;
};

// A browser on a fresh storage root whose one registered folder is "\My Documents\" unless the
// test registers others, with a 240 × 320 client whose pane starts at y 140.
class BrowserTest : public ::testing::Test {
  public:
    static constexpr int kPaneTop = 140;

  protected:
    std::filesystem::path Folder(const std::string& name = "My Documents") {
        const auto path = places.root() / name;
        std::filesystem::create_directories(path);
        return path;
    }
    void RegisterFolders(const std::vector<std::u16string>& folders);
    void OpenBrowser(int width = 240, int height = 320);
    std::vector<std::u16string> Names() const;
    // A picture in the default folder: a 60 × 40 JPEG, BMP, PNG or (palette) GIF by the name's
    // end.
    void WritePicture(const std::string& name, int width = 60, int height = 40);
    void Select(const std::u16string& name);
    void Tap(int x, int y) {
        browser->StylusDown(x, y);
        browser->StylusUp(x, y);
    }
    // A tap on the middle of an icon of the bar.
    void TapIcon(int icon) {
        const Rect cell = browser->pane().bar().CellOf(icon);
        Tap(cell.x + cell.w / 2, kPaneTop + cell.y + cell.h / 2);
    }

    TestPlaces places;
    ScriptedHost host;
    FakeFront front;
    std::unique_ptr<BrowserWindow> browser;
};

}  // namespace dorimo::testing
