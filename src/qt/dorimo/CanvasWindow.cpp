#include "qt/dorimo/CanvasWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include "platform/Translation.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeyCodes.h"
#include "qt/dorimo/VirtualKeys.h"
#include "qt/dorimo/WindowPlacement.h"

namespace dorimo {

CanvasSurface::CanvasSurface(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasSurface::CopyToScreen(const PixelBuffer& back, const Rect& area, int x, int y) {
    if (image_.width() != back.width || image_.height() != back.height) {
        image_ = QImage(back.width, back.height, QImage::Format_BGR888);
        image_.fill(Qt::gray);
    }
    CopyToQImage(back, area, image_);
    update(QRect(x, y, area.w, area.h));
}

void CanvasSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    painter.drawImage(0, 0, image_);
}

void CanvasSurface::resizeEvent(QResizeEvent*) {
    if (dialog_ == nullptr || width() <= 0 || height() <= 0) return;
    if (dialog_->initialised()) {
        dialog_->Resize(width(), height());
    } else {
        dialog_->Initialise(width(), height());
    }
}

namespace {

// A mouse event that Qt made from a touch or a tablet, which the canvas takes as such instead.
bool MadeFromAnotherDevice(const QMouseEvent& event) {
    const QInputDevice::DeviceType type = event.device()->type();
    return type == QInputDevice::DeviceType::TouchScreen ||
           type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush;
}

}  // namespace

void CanvasSurface::mousePressEvent(QMouseEvent* event) {
    if (dialog_ && event->button() == Qt::LeftButton && !MadeFromAnotherDevice(*event)) {
        const QPoint p = event->position().toPoint();
        dialog_->SetStylus({});
        dialog_->StylusDown(p.x(), p.y());
    }
}

void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event) {
    if (dialog_ && (event->buttons() & Qt::LeftButton) && !MadeFromAnotherDevice(*event)) {
        const QPoint p = event->position().toPoint();
        dialog_->StylusMove(p.x(), p.y());
    }
}

void CanvasSurface::mouseReleaseEvent(QMouseEvent* event) {
    if (dialog_ && event->button() == Qt::LeftButton && !MadeFromAnotherDevice(*event)) {
        const QPoint p = event->position().toPoint();
        dialog_->StylusUp(p.x(), p.y());
        emit handled();
    }
}

void CanvasSurface::tabletEvent(QTabletEvent* event) {
    event->accept();
    if (dialog_ == nullptr) return;
    const QPoint p = event->position().toPoint();
    dialog_->SetStylus(
        {event->pressure(), event->pointerType() == QPointingDevice::PointerType::Eraser});
    switch (event->type()) {
        case QEvent::TabletPress:
            if (event->button() == Qt::LeftButton) dialog_->StylusDown(p.x(), p.y());
            break;
        case QEvent::TabletMove:
            if (event->buttons() & Qt::LeftButton) dialog_->StylusMove(p.x(), p.y());
            break;
        case QEvent::TabletRelease:
            if (event->button() == Qt::LeftButton) {
                dialog_->StylusUp(p.x(), p.y());
                emit handled();
            }
            break;
        default:
            break;
    }
}

bool CanvasSurface::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd: {
            if (dialog_ == nullptr) break;
            const auto* touch = static_cast<QTouchEvent*>(event);
            std::vector<Finger> fingers;
            for (const QEventPoint& point : touch->points()) {
                if (point.state() == QEventPoint::Released) continue;
                const QPoint at = point.position().toPoint();
                fingers.push_back({point.id(), at.x(), at.y()});
            }
            dialog_->Touch(fingers, touch->timestamp());
            if (event->type() == QEvent::TouchEnd) emit handled();
            event->accept();
            return true;
        }
        case QEvent::TouchCancel:
            if (dialog_ != nullptr) dialog_->CancelTouch();
            event->accept();
            return true;
        default:
            break;
    }
    return QWidget::event(event);
}

bool CanvasSurface::RunDesktopShortcut(const QKeyEvent& event) {
    if (dialog_->BindsKey(VirtualKeyFor(event.key()))) return false;
    const bool control = event.modifiers() == Qt::ControlModifier;
    const bool controlShift = event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (control && event.key() == Qt::Key_Z) {
        dialog_->StepBack();
    } else if ((controlShift && event.key() == Qt::Key_Z) ||
               (control && event.key() == Qt::Key_Y)) {
        dialog_->StepForward();
    } else if (control && event.key() == Qt::Key_S) {
        dialog_->RunAction(KeyAction::Save);
    } else if (control && event.key() == Qt::Key_W) {
        dialog_->CloseWithConfirmation();
    } else if (event.key() == Qt::Key_F1 && event.modifiers() == Qt::NoModifier) {
        dialog_->ShowHelp();
    } else if (event.key() == Qt::Key_F11 && event.modifiers() == Qt::NoModifier) {
        ToggleFullScreen(*window());
    } else {
        return RunZoomShortcut(event);
    }
    return true;
}

bool CanvasSurface::RunZoomShortcut(const QKeyEvent& event) {
    // Plus takes Shift on many keyboards, and the keypad's keys count too.
    const Qt::KeyboardModifiers others =
        event.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (others != Qt::ControlModifier) return false;
    switch (event.key()) {
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            dialog_->StepZoom(1);
            return true;
        case Qt::Key_Minus:
        case Qt::Key_Underscore:
            dialog_->StepZoom(-1);
            return true;
        case Qt::Key_0:
            dialog_->ZoomToFit();
            return true;
        case Qt::Key_1:
            dialog_->ZoomOneToOne();
            return true;
        default:
            return false;
    }
}

void CanvasSurface::keyPressEvent(QKeyEvent* event) {
    if (dialog_ == nullptr) return;
    if (!event->isAutoRepeat() && RunDesktopShortcut(*event)) {
        emit handled();
        return;
    }
    const int keyCode = VirtualKeyFor(event->key());
    dialog_->KeyDown(keyCode);
    // Then the dialog's own handling: Enter is its OK, Escape its Cancel; both close it.
    if (!event->isAutoRepeat() && (keyCode == vk::kEnter || keyCode == vk::kEscape)) {
        dialog_->CloseWithConfirmation();
    }
    emit handled();
}

void CanvasSurface::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats its down, as on the handheld, but is released only once.
    if (dialog_ && !event->isAutoRepeat()) dialog_->KeyUp(VirtualKeyFor(event->key()));
    emit handled();
}

void CanvasSurface::wheelEvent(QWheelEvent* event) {
    if (dialog_ == nullptr) return;
    constexpr int kNotch = 120;          // one step of a wheel
    constexpr int kPixelsPerNotch = 40;  // how far a step pans
    QPoint delta = event->angleDelta();
    if (event->modifiers() & Qt::ControlModifier) {
        wheelZoomRest_ += delta;
        const int steps = wheelZoomRest_.y() / kNotch;
        wheelZoomRest_.ry() -= steps * kNotch;
        const QPoint at = event->position().toPoint();
        if (steps != 0) dialog_->WheelZoom(steps, at.x(), at.y());
    } else {
        if ((event->modifiers() & Qt::ShiftModifier) && delta.x() == 0) {
            delta = {delta.y(), 0};
        }
        // Turning the wheel away from you moves the view up the picture, as in every viewer.
        dialog_->WheelPan(delta.x() * kPixelsPerNotch / kNotch,
                          delta.y() * kPixelsPerNotch / kNotch);
    }
    event->accept();
}

CanvasWindow::CanvasWindow(Picture& picture, SettingsRecord& settings, QWidget* parent)
    : QMainWindow(parent),
      host_(this),
      picture_(picture),
      reader_(host_),
      surface_(new CanvasSurface(this)) {
    host_.SetProgramName(CanvasDialog::kTitle);
    dialog_ = std::make_unique<CanvasDialog>(host_, *surface_, reader_, picture, settings);
    dialog_->SetCloseWindow([this] { close(); });
    surface_->SetDialog(dialog_.get());
    setCentralWidget(surface_);

    closeAction_ = menuBar()->addAction(ToQString(Tr(u"閉じる")));
    connect(closeAction_, &QAction::triggered, this, [this] { dialog_->CloseWithConfirmation(); });
    QMenu* settingsMenu = menuBar()->addMenu(ToQString(Tr(u"設定")));
    helpAction_ = settingsMenu->addAction(ToQString(Tr(u"ヘルプ(&H)")));
    connect(helpAction_, &QAction::triggered, this, [this] { dialog_->ShowHelp(); });
    settingsMenu->addSeparator();
    keysAction_ = settingsMenu->addAction(ToQString(Tr(u"キー設定(&K)")));
    connect(keysAction_, &QAction::triggered, this, [this] { dialog_->EditKeys(); });
    AddPictureMenu();
    connect(surface_, &CanvasSurface::handled, this, &CanvasWindow::ShowFileInTitle);
    ShowFileInTitle();
    surface_->setFocus();
}

void CanvasWindow::AddPictureMenu() {
    QMenu* menu = menuBar()->addMenu(ToQString(PictureCommands::kMenu));
    const std::pair<PictureCommand, ScreenText> items[] = {
        {PictureCommand::TurnLeft, PictureCommands::kTurnLeft},
        {PictureCommand::TurnRight, PictureCommands::kTurnRight},
        {PictureCommand::Mirror, PictureCommands::kMirror},
        {PictureCommand::UpsideDown, PictureCommands::kUpsideDown},
        {PictureCommand::Resize, PictureCommands::kResize}};
    for (const auto& [command, text] : items) {
        QAction* action = menu->addAction(ToQString(text));
        connect(action, &QAction::triggered, this, [this, command] {
            dialog_->RunPictureCommand(command);
            ShowFileInTitle();
        });
        pictureActions_[static_cast<std::size_t>(command)] = action;
    }
    // Only an editable picture can be turned or resized.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        const bool editable = dialog_->initialised() && dialog_->state().editable;
        for (QAction* action : pictureActions_) action->setEnabled(editable);
    });
}

void CanvasWindow::ShowFileInTitle() {
    const std::u16string_view path = picture_.path;
    const QString name = ToQString(ShownName(path.substr(path.find_last_of(u"\\/") + 1)));
    const bool modified = dialog_->initialised() && dialog_->state().modified;
    setWindowTitle(name + (modified ? QStringLiteral(" *") : QString()) + QStringLiteral(" — ") +
                   ToQString(CanvasDialog::kTitle));
}

CanvasWindow::~CanvasWindow() {
    // The view goes with the window; the canvas must not copy to it any more.
    surface_->SetDialog(nullptr);
}

void CanvasWindow::closeEvent(QCloseEvent* event) {
    if (dialog_->ConfirmWindowClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace dorimo
