#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "browser/BrowserFront.h"
#include "browser/FileCommandSite.h"
#include "browser/FolderWatcher.h"
#include "browser/PreviewPane.h"
#include "browser/QkListview.h"
#include "imagefiles/gif/GifAnimation.h"
#include "picture/Picture.h"
#include "platform/Host.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

// The browser, dorimo's main window: one registered folder at a time as a list of pictures, the
// preview pane with its icon bar below, the menu bar, and the folder watcher. It owns the
// settings record, the preview picture and the password in use for the whole run, and lends
// the picture and the record to the canvas. The window around it lays out the controls, shows
// the list and the pane, and delivers keys, taps and menu commands.
class BrowserWindow final : public FileCommandSite, public TimerClient, public CloseClient {
  public:
    static constexpr const char16_t* kTitle = u"Dorimo";
    static constexpr int kAnimationTimer = 1;
    static constexpr int kRefreshTimer = 2;
    // Folder changes within this long after a list fill wait for its end.
    static constexpr std::uint64_t kRefreshQuietMs = 1000;
    static constexpr int kMaxShownFolders = 20;
    // The desktop choice that keeps the list's order.
    static constexpr std::string_view kListOrderChoice = "list-order";
    static constexpr int kWideWidth = 440;
    // Frame delays shorter than this play at kSlowFrameDelayMs, as other viewers do.
    static constexpr int kShortestFrameDelayMs = 20;
    static constexpr int kSlowFrameDelayMs = 100;

    BrowserWindow(Host& host, BrowserFront& front);
    ~BrowserWindow();
    BrowserWindow(const BrowserWindow&) = delete;
    BrowserWindow& operator=(const BrowserWindow&) = delete;

    // Opening: temporary copies deleted, settings loaded, folder box and list filled, the
    // preview surface made for `previewArea` (client coordinates), the watcher started.
    void Open(const Rect& previewArea, int clientWidth);
    // The window's size changed: the preview surface is made again.
    void Resize(const Rect& previewArea, int clientWidth);
    // Closing, once: the watcher stopped and joined, the surface released, the password wiped,
    // the temporary copies deleted.
    void Close();

    // The folder box: the first 20 registered folders; choosing one shows it and moves the watch.
    const std::vector<std::u16string>& folders() const { return folders_; }
    int folderIndex() const { return folderIndex_; }
    void ChooseFolder(int index);

    void FillFolderList();
    void FillFileList() override;
    // Takes the list's selection into selectedName and previews it.
    void ShowSelection() override;
    CQkListview& fileList() { return fileList_; }

    // A tap on a column's header: the list sorted by it, or turned round when it was so already;
    // the order is remembered for the next run, and the row shown stays selected.
    void SortBy(ListSortColumn column);
    // The order the headers chose; without one the list keeps the handheld's.
    const std::optional<ListOrder>& listOrder() const { return listOrder_; }

    // A key by its virtual-key code; true when the browser consumed it.
    bool KeyDown(int keyCode);
    void RunCommand(int command);
    // Stylus down (a double tap counts as one) and up, in client coordinates.
    void StylusDown(int x, int y);
    void StylusUp(int x, int y);
    // The window is painted (or becomes active again): a deferred refresh happens now.
    void Paint();

    void OpenPreview();
    void RedrawPreview();
    void OpenCanvas();

    // Ctrl+V: the clipboard's picture (none when it holds no image) as a new PNG in the folder
    // shown, named like NEW's pictures, then selected and shown; with none, a word of it.
    void Paste(const Picture* picture);
    // A file dropped on the window, by its handheld path: in a folder of the folder box, that
    // folder is shown with the file selected; elsewhere a picture opens on the canvas. A file
    // neither listed there nor readable as a picture is said to be so.
    void OpenDropped(std::u16string_view path);

    // A change in the watched folder, on the window's thread.
    void OnFolderChanged();
    void OnTimer(int timerId) override;
    void OnCloseRequest() override;

    // The file commands' site.
    Host& host() override { return host_; }
    std::u16string CurrentFolder() const override;
    std::u16string_view GetSelectedName() override;
    std::u16string_view selectedName() const override { return selectedName_; }
    void SetSelectedName(std::u16string_view name) override { selectedName_ = name; }
    Picture& previewPicture() override { return previewPicture_; }
    std::u16string_view activePassword() const override { return activePassword_; }
    SettingsRecord& settings() override { return settings_; }
    void SelectByName() override { fileList_.SelectByName(selectedName_); }

    const std::u16string& currentPath() const { return currentPath_; }
    bool wide() const { return wide_; }
    // Runs the command of an icon other than INFO; without it those icons do nothing.
    void SetIconCommands(std::function<void(int icon)> run) { iconCommands_ = std::move(run); }

    bool initialised() const { return initialised_; }
    bool refreshPending() const { return refreshPending_; }
    std::uint64_t lastFillTick() const { return lastFillTick_; }
    int pressedIcon() const { return pressedIcon_; }
    const PreviewPane& pane() const { return pane_; }
    const FolderWatcher& watcher() const { return watcher_; }

  private:
    void ListSelectionChanged();
    void RefreshForChange();
    void RefreshKeepingSelection();
    // Reads the previewed picture from `path` (not a view of its own path field), with its
    // information line; it is loaded when the result is ok.
    PictureResult ReadPreview(std::u16string_view path);
    void StartAnimation();
    void RunIcon(int icon);
    void AskPassword();
    void ClearPassword();
    void PickProgram();
    void EditRenameRules();
    void EditTargetFolders();

    Host& host_;
    BrowserFront& front_;
    std::u16string selectedName_;
    CQkListview fileList_;
    bool refreshPending_ = false;
    std::uint64_t lastFillTick_ = 0;
    bool wide_ = false;
    std::u16string activePassword_;
    bool initialised_ = false;
    bool closed_ = false;
    int pressedIcon_ = 0;
    PreviewPane pane_;
    SettingsRecord settings_;
    Picture previewPicture_;
    GifAnimation previewAnimation_;  // the frames of an animated preview, read once
    std::u16string currentPath_;
    std::vector<std::u16string> folders_;
    int folderIndex_ = -1;
    std::optional<ListOrder> listOrder_;
    bool refreshScheduled_ = false;
    FolderWatcher watcher_;
    // Tasks the watcher posted find the window through this; gone once it closes.
    std::shared_ptr<BrowserWindow*> alive_;
    std::function<void(int)> iconCommands_;
};

}  // namespace dorimo
