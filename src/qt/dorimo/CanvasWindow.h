#pragma once

#include <QImage>
#include <QMainWindow>
#include <QWidget>
#include <array>
#include <memory>

#include "canvas/CanvasDialog.h"
#include "canvas/FilePictureReader.h"
#include "qt/host/QtHost.h"

class QAction;

namespace dorimo {

// The view: fills the canvas window's client area, delivers stylus (the mouse, a pen tablet
// with its pressure and eraser end, one finger), two-finger gestures and keys to the canvas,
// and paints the composed back buffer in one call. On top of the handheld's keys it
// takes the desktop's: Ctrl+Z a step back through the undo history, Ctrl+Shift+Z and Ctrl+Y a
// step forward, Ctrl+S save, Ctrl+W close, F1 help, F11 full screen and the zoom keys (a key the
// key table binds keeps its action), the wheel panning (Shift+wheel sideways) and Ctrl+wheel
// zooming around the pointer.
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

  private:
    bool RunDesktopShortcut(const QKeyEvent& event);
    // Ctrl+plus and Ctrl+minus step the zoom, Ctrl+0 fits the picture, Ctrl+1 shows it 1:1.
    bool RunZoomShortcut(const QKeyEvent& event);

    CanvasDialog* dialog_ = nullptr;
    QImage image_;
    QPoint wheelZoomRest_;  // wheel turn not yet a whole zoom step (touchpads send small ones)
};

// The full-screen canvas window "Dorimo": the view and the menu bar with "閉じる", "設定" and
// "画像".
// The picture and the settings record belong to the caller.
class CanvasWindow final : public QMainWindow {
    Q_OBJECT
  public:
    CanvasWindow(Picture& picture, SettingsRecord& settings, QWidget* parent = nullptr);
    ~CanvasWindow() override;

    CanvasDialog& dialog() { return *dialog_; }
    CanvasSurface& surface() { return *surface_; }
    QAction* closeAction() const { return closeAction_; }
    QAction* helpAction() const { return helpAction_; }
    QAction* keysAction() const { return keysAction_; }
    QAction* pictureAction(PictureCommand command) const {
        return pictureActions_[static_cast<std::size_t>(command)];
    }

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // "pic.jpg * — Dorimo": the picture's file and whether it has unsaved changes.
    void ShowFileInTitle();
    // "画像": turns, flips and a new size.
    void AddPictureMenu();

    QtHost host_;
    Picture& picture_;
    FilePictureReader reader_;
    CanvasSurface* surface_;
    std::unique_ptr<CanvasDialog> dialog_;
    QAction* closeAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* keysAction_ = nullptr;
    std::array<QAction*, 5> pictureActions_{};  // the menu "画像", by PictureCommand
};

}  // namespace dorimo
