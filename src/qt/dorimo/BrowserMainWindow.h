#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <functional>

#include "browser/BrowserFileCommands.h"
#include "browser/BrowserFront.h"
#include "browser/BrowserWindow.h"
#include "mail/NetworkManagerDialup.h"
#include "qt/host/QtHost.h"

class QComboBox;
class QTableView;

namespace dorimo {

class FileListModel;

// The preview pane: shows the composed pane and hands stylus taps to the browser in client
// coordinates.
class PreviewWidget final : public QWidget {
    Q_OBJECT
  public:
    explicit PreviewWidget(QWidget* parent = nullptr);
    void SetBrowser(BrowserWindow* browser) { browser_ = browser; }
    void Show(const PixelBuffer& surface, const Rect& area);
    const QImage& image() const { return image_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    BrowserWindow* browser_ = nullptr;
    QImage image_;
};

// dorimo's main window "Dorimo": the folder box, the file list and the preview pane with its
// icon bar, and the menu bar. Closing it ends the program.
class BrowserMainWindow final : public QMainWindow, public BrowserFront {
    Q_OBJECT
  public:
    explicit BrowserMainWindow(QWidget* parent = nullptr);
    ~BrowserMainWindow() override;

    BrowserWindow& browser() { return browser_; }
    // The host the browser and its commands' dialogs use.
    QtHost& host() { return host_; }
    QComboBox& folderBox() { return *folderBox_; }
    QTableView& fileView() { return *fileView_; }
    PreviewWidget& preview() { return *preview_; }
    QAction* commandAction(int command) const;
    // Called with each canvas window once it is shown (tests drive it from here).
    void SetCanvasShown(std::function<void(QMainWindow&)> shown) {
        canvasShown_ = std::move(shown);
    }

    // Ctrl+V: the clipboard's image as a new PNG in the folder shown (BrowserWindow::Paste).
    void PasteFromClipboard();
    // A file dropped on the window, as the desktop names it (BrowserWindow::OpenDropped).
    void OpenDroppedFile(const QString& file);

    void CopyPreview(const PixelBuffer& surface, const Rect& area, int x, int y) override;
    void FoldersChanged() override;
    bool IsActive() const override;
    void RunCanvas(Picture& picture, SettingsRecord& settings) override;
    void PrintPicture(Picture& picture) override;
    void CloseWindow() override;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void BuildMenu();
    void LayOut();
    // Each column as wide as its longest text needs, as far as the list's width allows.
    void FitColumns();
    // The header's mark of the order the list is sorted in, if one was chosen.
    void ShowListOrder();
    void ListChanged();
    void UserSelected();

    QtHost host_;
    BrowserWindow browser_;
    NetworkManagerDialup dialup_;
    BrowserFileCommands fileCommands_;
    QWidget* client_;
    QComboBox* folderBox_;
    QTableView* fileView_;
    FileListModel* fileModel_;
    PreviewWidget* preview_;
    bool syncing_ = false;
    bool canvasOpen_ = false;
    std::map<int, QAction*> actions_;
    std::function<void(QMainWindow&)> canvasShown_;
};

}  // namespace dorimo
