#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <array>
#include <memory>

#include "canvas/CanvasDialog.h"
#include "canvas/FilePictureReader.h"
#include "canvas/HeldPictureReader.h"
#include "qt/host/QtHost.h"

class QAction;

namespace dorimo {

// The view: fills the canvas window's client area, delivers stylus (the mouse, a pen tablet
// with its pressure and eraser end, one finger), two-finger gestures and keys to the canvas,
// and paints the composed back buffer in one call. On top of the handheld's keys it
// takes the desktop's: Ctrl+Z a step back through the undo history, Ctrl+Shift+Z and Ctrl+Y a
// step forward, Ctrl+S save to the picture's own file, Ctrl+Shift+S save as, Ctrl+C copy,
// Ctrl+V paste, Ctrl+W close, F1 help, F11 full screen and the zoom keys (a key the key table
// binds keeps its action), the wheel panning (Shift+wheel sideways) and Ctrl+wheel zooming around
// the pointer.
class CanvasSurface final : public QWidget, public CanvasScreen {
    Q_OBJECT
  public:
    explicit CanvasSurface(QWidget* parent = nullptr);
    void SetDialog(CanvasDialog* dialog) { dialog_ = dialog; }
    // What the window shows, for tests and screenshots.
    const QImage& screenImage() const { return image_; }

    void CopyToScreen(const PixelBuffer& back, const Rect& area, int x, int y) override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void tabletEvent(QTabletEvent* event) override;
    bool event(QEvent* event) override;

  signals:
    // After every event the canvas was given: the picture may be changed or saved now.
    void handled();
    // Ctrl+C and Ctrl+V, which the window answers.
    void copyAsked();
    void pasteAsked();

  private:
    bool RunDesktopShortcut(const QKeyEvent& event);
    // Ctrl+plus and Ctrl+minus step the zoom, Ctrl+0 fits the picture, Ctrl+1 shows it 1:1.
    bool RunZoomShortcut(const QKeyEvent& event);

    CanvasDialog* dialog_ = nullptr;
    QImage image_;
    QPoint wheelZoomRest_;  // wheel turn not yet a whole zoom step (touchpads send small ones)
};

// The full-screen canvas window "Dorimo": the view and the menu bar with "閉じる", "ファイル",
// "設定" and "画像". The picture and the settings record belong to the caller, but for a
// picture pasted from the clipboard, which the window holds itself. A picture file dropped on the
// window opens in it, after the question about unsaved changes.
class CanvasWindow final : public QMainWindow {
    Q_OBJECT
  public:
    CanvasWindow(Picture& picture, SettingsRecord& settings, QWidget* parent = nullptr);
    ~CanvasWindow() override;

    // Ctrl+V: the clipboard's picture in a canvas window of its own, as a new picture that counts
    // as unsaved (Ctrl+S saves it as a new file); shown like `near` and deleted when closed. With
    // no image on the clipboard, a word of it through `host` and no window.
    static CanvasWindow* OpenPasted(Host& host, SettingsRecord& settings, const QWidget& near);

    CanvasDialog& dialog() { return *dialog_; }
    CanvasSurface& surface() { return *surface_; }
    const Picture& picture() const { return picture_; }
    QAction* closeAction() const { return closeAction_; }
    QAction* helpAction() const { return helpAction_; }
    QAction* keysAction() const { return keysAction_; }
    QAction* saveAction() const { return saveAction_; }
    QAction* saveAsAction() const { return saveAsAction_; }
    QAction* pictureAction(PictureCommand command) const {
        return pictureActions_[static_cast<std::size_t>(command)];
    }
    // Ctrl+C: the picture shown (image/png and the other forms Qt offers) on the clipboard.
    void CopyPicture();
    // A file dropped on the window, as the desktop names it: opened here when it is a picture
    // and the unsaved changes may go; otherwise said why not.
    void OpenDroppedFile(const QString& file);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    CanvasWindow(std::unique_ptr<Picture> pasted, SettingsRecord& settings, std::u16string name);
    // The caller's picture `shown`, or (without one) the pasted one.
    CanvasWindow(Picture* shown, std::unique_ptr<Picture> pasted, SettingsRecord& settings,
                 std::u16string name, QWidget* parent);
    // The canvas for picture_, as the window opens or a dropped file takes the picture's place.
    void StartCanvas();
    // "pic.jpg * — Dorimo": the picture's file and whether it has unsaved changes.
    void ShowFileInTitle();
    // "ファイル": save, save as, copy and paste.
    void AddFileMenu();
    // "画像": turns, flips and a new size.
    void AddPictureMenu();

    QtHost host_;
    std::unique_ptr<Picture> pasted_;  // a picture without a file, held by the window
    Picture& picture_;
    SettingsRecord& settings_;
    std::u16string newName_;  // the name a pasted picture is offered under
    FilePictureReader fileReader_;
    HeldPictureReader heldReader_;
    CanvasSurface* surface_;
    std::unique_ptr<CanvasDialog> dialog_;
    QAction* closeAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* keysAction_ = nullptr;
    QAction* saveAction_ = nullptr;
    QAction* saveAsAction_ = nullptr;
    std::array<QAction*, 5> pictureActions_{};  // the menu "画像", by PictureCommand
};

}  // namespace dorimo
