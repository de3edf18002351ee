/*
 * Passes mouse input to the editor and then calls Present, which copies the changed rectangle of
 * the editor's screen into an image kept here. Painting reads just that image, so a change shows
 * only after Present has run.
 */
#include "qt/nibwell/EditorView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "qt/host/QtHost.h"

namespace dorimo {

EditorView::EditorView(PenEditor& editor, QWidget* parent)
    : QWidget(parent),
      editor_(editor),
      image_(editor.Screen().width, editor.Screen().height, QImage::Format_BGR888) {
    // At the image's size, widget coordinates are the editor's own and need no conversion.
    setFixedSize(image_.size());
    setAttribute(Qt::WA_OpaquePaintEvent);
    Present();
}

void EditorView::Present() {
    const Rect changed = editor_.TakeScreenUpdate();
    if (changed.w > 0 && changed.h > 0) {
        CopyToQImage(editor_.Screen(), changed, image_);
        update(changed.x, changed.y, changed.w, changed.h);
    }
    // Emitted even when no pixel changed, so listeners can't take it as a sign of a repaint.
    emit presented();
}

void EditorView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.drawImage(event->rect(), image_, event->rect());
}

void EditorView::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) editor_.LeftButtonDown(at.x(), at.y());
    if (event->button() == Qt::RightButton) editor_.RightButtonDown(at.x(), at.y());
    Present();
}

void EditorView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt sends the second press of a double click as this event; unforwarded, the editor would get
    // a release without its press.
    mousePressEvent(event);
}

void EditorView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    editor_.MouseMove(at.x(), at.y());
    Present();
}

void EditorView::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton) editor_.LeftButtonUp(at.x(), at.y());
    if (event->button() == Qt::RightButton) editor_.RightButtonUp(at.x(), at.y());
    Present();
}

void EditorView::wheelEvent(QWheelEvent* event) {
    editor_.MouseWheel(event->angleDelta().y());
    Present();
}

}  // namespace dorimo
