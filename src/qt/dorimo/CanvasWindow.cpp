/*
 * Puts a picture on an editable canvas in a Qt window and feeds input to it. CanvasSurface turns
 * mouse, tablet, touch, key and wheel events into calls on a CanvasDialog; the composed pixels
 * come back through CopyToScreen into image_, which paintEvent draws. CanvasWindow owns the
 * CanvasDialog, lends it to the surface with SetDialog, and refreshes its title on handled() or
 * after a menu command. StartCanvas builds the canvas, again for each dropped file that opens.
 * Initialise needs a real size, so it waits for a resizeEvent unless the window is already
 * visible.
 */
#include "qt/dorimo/CanvasWindow.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>
#include <QWheelEvent>

#include "dialogs/PictureMessages.h"
#include "filecommands/FileCommands.h"
#include "imagefiles/OpenPicture.h"
#include "platform/DevicePaths.h"
#include "platform/LocalTime.h"
#include "platform/Translation.h"
#include "platform/Utf8.h"
#include "platform/VirtualKeyCodes.h"
#include "qt/dorimo/VirtualKeys.h"
#include "qt/dorimo/WindowPlacement.h"
#include "qt/host/HostNames.h"

namespace dorimo {

CanvasSurface::CanvasSurface(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt delivers no touch events to the widget, and event() would see no
    // fingers.
    setAttribute(Qt::WA_AcceptTouchEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CanvasSurface::CopyToScreen(const PixelBuffer& back, const Rect& area, int x, int y) {
    // Only `area` is copied below, so a buffer of a new size first gets a fresh gray image; pixels
    // outside `area` would otherwise be uninitialised memory.
    if (image_.width() != back.width || image_.height() != back.height) {
        image_ = QImage(back.width, back.height, QImage::Format_BGR888);
        image_.fill(Qt::gray);
    }
    CopyToQImage(back, area, image_);
    // update() only queues a repaint, so several copies in a row can end in a single paintEvent.
    update(QRect(x, y, area.w, area.h));
}

void CanvasSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Nothing has been copied yet, as before the canvas is initialised.
    if (image_.isNull()) {
        painter.fillRect(rect(), Qt::gray);
        return;
    }
    painter.drawImage(0, 0, image_);
}

void CanvasSurface::resizeEvent(QResizeEvent*) {
    // The first resize with a real size starts the canvas and later ones only resize it. dialog_
    // is null while StartCanvas swaps canvases and once the window is being destroyed.
    if (dialog_ == nullptr || width() <= 0 || height() <= 0) return;
    if (dialog_->initialised()) {
        dialog_->Resize(width(), height());
    } else {
        dialog_->Initialise(width(), height());
        emit handled();  // a picture may count as unsaved from the start
    }
}

namespace {

// A mouse event that Qt made from a touch or a tablet, which the canvas takes as such instead.
bool MadeFromAnotherDevice(const QMouseEvent& event) {
    // Touches and pens have their own path through event() and tabletEvent; taking the mouse
    // events Qt makes from them as well could draw one contact twice.
    const QInputDevice::DeviceType type = event.device()->type();
    return type == QInputDevice::DeviceType::TouchScreen ||
           type == QInputDevice::DeviceType::Stylus || type == QInputDevice::DeviceType::Airbrush;
}

}  // namespace

void CanvasSurface::mousePressEvent(QMouseEvent* event) {
    if (dialog_ && event->button() == Qt::LeftButton && !MadeFromAnotherDevice(*event)) {
        const QPoint p = event->position().toPoint();
        // Replaces the pressure and eraser flag that tabletEvent may have left behind, so a mouse
        // stroke after a pen stroke doesn't inherit them.
        dialog_->SetStylus({});
        dialog_->StylusDown(p.x(), p.y());
    }
}

// Qt sends the second press of a quick pair as a double click instead of a press. Without this,
// that stroke would have moves and a release but no StylusDown.
void CanvasSurface::mouseDoubleClickEvent(QMouseEvent* event) {
    mousePressEvent(event);
}

void CanvasSurface::mouseMoveEvent(QMouseEvent* event) {
    // A move event names no single button, so the set of held buttons is tested here, where press
    // and release test button().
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
    // Accepted even without a canvas, because Qt turns an ignored tablet event into a mouse event.
    event->accept();
    if (dialog_ == nullptr) return;
    const QPoint p = event->position().toPoint();
    // Set before the switch, so that the StylusDown, StylusMove or StylusUp below already goes
    // with this event's pressure and pen end.
    dialog_->SetStylus(
        {event->pressure(), event->pointerType() == QPointingDevice::PointerType::Eraser});
    switch (event->type()) {
        case QEvent::TabletPress:
            if (event->button() == Qt::LeftButton) dialog_->StylusDown(p.x(), p.y());
            break;
        case QEvent::TabletMove:
            // The pen tip counts as the left button, so a pen hovering over the tablet moves
            // nothing.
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
                // The canvas gets the fingers still down, not the changes. When one of two fingers
                // lifts, the list holds the other one; at TouchEnd it is empty, which tells the
                // canvas that the last finger has gone.
                if (point.state() == QEventPoint::Released) continue;
                const QPoint at = point.position().toPoint();
                fingers.push_back({point.id(), at.x(), at.y()});
            }
            dialog_->Touch(fingers, touch->timestamp());
            if (event->type() == QEvent::TouchEnd) emit handled();
            // Qt sends the updates and the end of a touch only to a widget that accepted its
            // beginning.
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

// Returns true when the key was used up here; otherwise keyPressEvent hands it to the canvas.
bool CanvasSurface::RunDesktopShortcut(const QKeyEvent& event) {
    // The key table is asked by key code alone, without modifiers. If it binds Z, then Ctrl+Z,
    // Ctrl+Shift+Z and plain Z all go to the canvas. The zoom keys are reached through here too,
    // so they follow the same rule.
    if (dialog_->BindsKey(VirtualKeyFor(event.key()))) return false;
    // Modifiers are compared as a whole, so Ctrl+Alt+Z is not taken for Ctrl+Z.
    const bool control = event.modifiers() == Qt::ControlModifier;
    const bool controlShift = event.modifiers() == (Qt::ControlModifier | Qt::ShiftModifier);
    if (control && event.key() == Qt::Key_Z) {
        dialog_->StepBack();
    } else if ((controlShift && event.key() == Qt::Key_Z) ||
               (control && event.key() == Qt::Key_Y)) {
        dialog_->StepForward();
    } else if (control && event.key() == Qt::Key_S) {
        dialog_->SaveToOwnFile();
    } else if (controlShift && event.key() == Qt::Key_S) {
        dialog_->SaveAs();
    } else if (control && event.key() == Qt::Key_C) {
        emit copyAsked();
    } else if (control && event.key() == Qt::Key_V) {
        emit pasteAsked();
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
    // Ctrl+Shift+Plus and Ctrl with the keypad's 1 both reduce to Ctrl and pass; Ctrl+Alt+0 keeps
    // its Alt and is refused.
    if (others != Qt::ControlModifier) return false;
    switch (event.key()) {
        case Qt::Key_Plus:
        // The same physical key may arrive as plus or equal, and as minus or underscore, depending
        // on Shift and the keyboard layout, so both names count.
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
    // Only the first press can run a shortcut, so holding Ctrl+S saves once; the repeats go on to
    // KeyDown.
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
        // Whole notches are taken out and the remainder is kept. Three touchpad turns of 50 make
        // 150: one step, with 30 left for the next event. Division truncates towards zero, so -150
        // likewise gives -1 and leaves -30.
        const int steps = wheelZoomRest_.y() / kNotch;
        wheelZoomRest_.ry() -= steps * kNotch;
        const QPoint at = event->position().toPoint();
        if (steps != 0) dialog_->WheelZoom(steps, at.x(), at.y());
    } else {
        // Shift turns a vertical wheel sideways, but some platforms have already swapped the axes;
        // a delta with an x part is left as it is.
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
    : CanvasWindow(&picture, nullptr, settings, {}, parent) {}

CanvasWindow::CanvasWindow(std::unique_ptr<Picture> pasted, SettingsRecord& settings,
                           std::u16string name)
    : CanvasWindow(nullptr, std::move(pasted), settings, std::move(name), nullptr) {}

// Needs either `shown` or `pasted`. pasted_ is declared before picture_ in the class and so is
// initialised first; picture_ may then refer to *pasted_, and that order has to stay.
CanvasWindow::CanvasWindow(Picture* shown, std::unique_ptr<Picture> pasted,
                           SettingsRecord& settings, std::u16string name, QWidget* parent)
    : QMainWindow(parent),
      host_(this),
      pasted_(std::move(pasted)),
      picture_(shown != nullptr ? *shown : *pasted_),
      settings_(settings),
      newName_(std::move(name)),
      fileReader_(host_),
      surface_(new CanvasSurface(this)) {
    host_.SetProgramName(CanvasDialog::kTitle);
    setCentralWidget(surface_);
    setAcceptDrops(true);
    // Comes before the rest because ShowFileInTitle below uses dialog_. The window is not visible
    // yet, so Initialise is left to the surface's resizeEvent.
    StartCanvas();

    closeAction_ = menuBar()->addAction(ToQString(Tr(u"閉じる")));
    // The menu handlers look up dialog_ when they run, so they reach the current canvas even after
    // StartCanvas has replaced it.
    connect(closeAction_, &QAction::triggered, this, [this] { dialog_->CloseWithConfirmation(); });
    AddFileMenu();
    QMenu* settingsMenu = menuBar()->addMenu(ToQString(Tr(u"設定")));
    helpAction_ = settingsMenu->addAction(ToQString(Tr(u"ヘルプ(&H)")));
    connect(helpAction_, &QAction::triggered, this, [this] { dialog_->ShowHelp(); });
    settingsMenu->addSeparator();
    keysAction_ = settingsMenu->addAction(ToQString(Tr(u"キー設定(&K)")));
    connect(keysAction_, &QAction::triggered, this, [this] { dialog_->EditKeys(); });
    AddPictureMenu();
    connect(surface_, &CanvasSurface::handled, this, &CanvasWindow::ShowFileInTitle);
    connect(surface_, &CanvasSurface::copyAsked, this, &CanvasWindow::CopyPicture);
    connect(surface_, &CanvasSurface::pasteAsked, this,
            [this] { OpenPasted(host_, settings_, *this); });
    ShowFileInTitle();
    surface_->setFocus();
}

CanvasWindow* CanvasWindow::OpenPasted(Host& host, SettingsRecord& settings, const QWidget& near) {
    const QImage image = QGuiApplication::clipboard()->image();
    auto picture = std::make_unique<Picture>();
    // A null image is caught first, so CreateSurface is never asked for an empty size. If the
    // surface can't be made, the user gets the same message and no window opens.
    if (image.isNull() || !picture->CreateSurface(image.width(), image.height())) {
        host.ShowMessage(Tr(u"クリップボードに画像がありません"), MessageButtons::Ok);
        return nullptr;
    }
    CopyFromQImage(image, picture->Surface());
    picture->FinishLoad(PictureKind::Png, false);
    auto* window =
        new CanvasWindow(std::move(picture), settings, NewPictureName(CurrentLocalTime(), u".png"));
    // The window has no parent, so nothing else would delete it.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // If `near` is modal, a window without modality would be blocked by it and get no input.
    window->setWindowModality(near.window()->windowModality());
    window->resize(near.window()->size());
    window->move(near.window()->pos() + QPoint(24, 24));
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void CanvasWindow::StartCanvas() {
    // A picture without a file (a pasted one) is taken as it is held.
    const bool held = picture_.path.empty();
    PictureReader& reader = held ? static_cast<PictureReader&>(heldReader_) : fileReader_;
    // The assignment to dialog_ destroys the previous canvas, so the surface has to let go of it
    // first.
    surface_->SetDialog(nullptr);
    dialog_ = std::make_unique<CanvasDialog>(host_, *surface_, reader, picture_, settings_);
    dialog_->SetCloseWindow([this] { close(); });
    // Done before the surface gets the canvas, and so before either path to Initialise.
    if (held) dialog_->StartAsNewPicture(newName_);
    surface_->SetDialog(dialog_.get());
    // A visible window that takes a dropped file gets no resizeEvent, so the new canvas is
    // initialised here with the present size.
    if (surface_->width() > 0 && surface_->height() > 0 && isVisible()) {
        dialog_->Initialise(surface_->width(), surface_->height());
    }
}

void CanvasWindow::AddFileMenu() {
    QMenu* menu = menuBar()->addMenu(ToQString(Tr(u"ファイル(&F)")));
    // The keys are the surface's (a key the key table binds keeps its action there), so the menu
    // only names them.
    const auto add = [&](ScreenText text, QKeySequence keys, auto run) {
        // Qt shows the text after a tab in the shortcut column without binding the key.
        QAction* action =
            menu->addAction(ToQString(text) + u'\t' + keys.toString(QKeySequence::NativeText));
        connect(action, &QAction::triggered, this, [this, run] {
            run();
            // Menu commands don't pass through the surface and its handled() signal, so the title
            // is refreshed here.
            ShowFileInTitle();
        });
        return action;
    };
    saveAction_ = add(Tr(u"上書き保存(&S)"), QKeySequence(Qt::CTRL | Qt::Key_S),
                      [this] { dialog_->SaveToOwnFile(); });
    saveAsAction_ =
        add(Tr(u"名前を付けて保存(&A)..."), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S),
            [this] { dialog_->SaveAs(); });
    menu->addSeparator();
    add(Tr(u"コピー(&C)"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyPicture(); });
    add(Tr(u"貼り付け(&V)"), QKeySequence(Qt::CTRL | Qt::Key_V),
        [this] { OpenPasted(host_, settings_, *this); });
}

void CanvasWindow::CopyPicture() {
    // With no picture to copy, the clipboard keeps what it had.
    if (!picture_.IsLoaded() || picture_.kind == PictureKind::None) return;
    QGuiApplication::clipboard()->setImage(ToQImage(picture_.Surface()));
}

void CanvasWindow::OpenDroppedFile(const QString& file) {
    const std::optional<std::u16string> dropped = DevicePathQtChose(file);
    if (!dropped) {
        host_.ShowMessage(kNamesReadAlike, MessageButtons::Ok, MessageIcon::Warning);
        return;
    }
    const std::u16string& path = *dropped;
    // The file is tried in a Picture of its own first, so one that can't be opened leaves the
    // canvas untouched and raises no question about unsaved changes.
    Picture probe;  // what a canvas would read, before the picture in it goes
    const PictureResult read = OpenPictureFile(probe, path, false, false);
    if (!read) {
        ShowLibraryMessages(host_, read);  // a picture that opens says it again on the canvas
        // `\a\pic.jpg` gives `pic.jpg`. Without a backslash rfind returns npos, and npos + 1 wraps
        // to 0, which keeps the whole string.
        const std::u16string_view name = std::u16string_view(path).substr(path.rfind(u'\\') + 1);
        host_.ShowMessage(OpenFailureText(ShownName(name), read), MessageButtons::Ok,
                          MessageIcon::Warning);
        return;
    }
    if (!dialog_->ConfirmWindowClose()) return;
    // picture_ is a reference, so this changes the caller's Picture or the pasted one. With a path
    // set, StartCanvas picks fileReader_, even in a window that began with a pasted picture.
    picture_.path = path;
    StartCanvas();
    ShowFileInTitle();
}

void CanvasWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Qt sends a drop only where the drag was accepted; whether the URLs hold a usable file is
    // decided in dropEvent.
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CanvasWindow::dropEvent(QDropEvent* event) {
    const std::optional<QString> file = DroppedFile(*event->mimeData());
    if (!file) return;
    event->acceptProposedAction();
    OpenDroppedFile(*file);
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
        // The command's value is the index, so a new PictureCommand needs both a row in `items`
        // and room in the array. The loop below uses every slot, and an unfilled one would be a
        // null pointer.
        pictureActions_[static_cast<std::size_t>(command)] = action;
    }
    // Only an editable picture can be turned or resized.
    connect(menu, &QMenu::aboutToShow, this, [this] {
        // Worked out each time the menu opens, since the canvas may have been initialised or
        // replaced in the meantime.
        const bool editable = dialog_->initialised() && dialog_->state().editable;
        for (QAction* action : pictureActions_) action->setEnabled(editable);
    });
}

void CanvasWindow::ShowFileInTitle() {
    const std::u16string_view path =
        picture_.path.empty() ? std::u16string_view(newName_) : picture_.path;
    // Both separators count here. A bare name such as newName_ has neither, and npos + 1 = 0 keeps
    // it whole.
    const QString name = ToQString(ShownName(path.substr(path.find_last_of(u"\\/") + 1)));
    const bool modified = dialog_->initialised() && dialog_->state().modified;
    setWindowTitle(name + (modified ? QStringLiteral(" *") : QString()) + QStringLiteral(" — ") +
                   ToQString(CanvasDialog::kTitle));
}

// dialog_ is a member and is destroyed before the child surface_, which the QWidget base deletes
// later, so the surface must not keep its pointer.
CanvasWindow::~CanvasWindow() {
    // The view goes with the window; the canvas must not copy to it any more.
    surface_->SetDialog(nullptr);
}

void CanvasWindow::closeEvent(QCloseEvent* event) {
    // close() from the canvas's own callback arrives here just as the title bar's button does, so
    // both are subject to this answer.
    if (dialog_->ConfirmWindowClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

}  // namespace dorimo
