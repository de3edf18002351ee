#pragma once

#include <QImage>
#include <QWidget>

#include "peneditor/PenEditor.h"

namespace dorimo {

// Shows the editor's 640 × 480 screen at 1:1 and hands it the mouse. While a button is held the
// view keeps receiving the mouse even outside itself (Qt's implicit grab), as the editor expects.
class EditorView : public QWidget {
    Q_OBJECT

  public:
    EditorView(PenEditor& editor, QWidget* parent);

    // Copies what the editor changed since the last call and repaints that part.
    void Present();

  signals:
    // After every mouse or menu command: the editor's file or its changes may be new.
    void presented();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    PenEditor& editor_;
    QImage image_;
};

}  // namespace dorimo
