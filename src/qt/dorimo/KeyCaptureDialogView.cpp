#include "qt/dorimo/KeyCaptureDialogView.h"

#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "qt/dorimo/VirtualKeys.h"
#include "qt/host/QtHost.h"

namespace dorimo {

KeyCaptureDialogView::KeyCaptureDialogView(KeyCaptureDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(KeyCaptureDialog::kText), this));
    setFocusPolicy(Qt::StrongFocus);
}

bool KeyCaptureDialogView::event(QEvent* event) {
    // Before the dialog's own handling, so that Enter and Escape are keys like the others, and
    // before shortcuts, so that none of them fires either.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::KeyPress &&
            model_.KeyDown(VirtualKeyFor(key->key()), key->isAutoRepeat())) {
            QDialog::accept();
        }
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

}  // namespace dorimo
