#include "qt/host/QtHost.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cstring>

#include "platform/TcpSocket.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
        case MessageIcon::None:
        case MessageIcon::Program:  // a picture of its own, below
            break;
    }
    return QMessageBox::NoIcon;
}

// The buttons with the handheld system's own texts; the first one is the default.
struct ButtonSpec {
    ScreenText text;
    QMessageBox::ButtonRole role;
    MessageAnswer answer;
};

std::vector<ButtonSpec> ButtonsFor(MessageButtons buttons) {
    switch (buttons) {
        case MessageButtons::YesNo:
            return {{Tr(u"はい"), QMessageBox::YesRole, MessageAnswer::Yes},
                    {Tr(u"いいえ"), QMessageBox::NoRole, MessageAnswer::No}};
        case MessageButtons::OkCancel:
            return {{Tr(u"OK"), QMessageBox::AcceptRole, MessageAnswer::Ok},
                    {Tr(u"キャンセル"), QMessageBox::RejectRole, MessageAnswer::Cancel}};
        case MessageButtons::SaveDiscardCancel:
            return {{Tr(u"保存"), QMessageBox::AcceptRole, MessageAnswer::Yes},
                    {Tr(u"保存しない"), QMessageBox::DestructiveRole, MessageAnswer::No},
                    {Tr(u"キャンセル"), QMessageBox::RejectRole, MessageAnswer::Cancel}};
        case MessageButtons::Ok:
            break;
    }
    return {{Tr(u"OK"), QMessageBox::AcceptRole, MessageAnswer::Ok}};
}

// The text with line breaks where it is wider than `width` and may break; the breaks are the
// only change (each line keeps its spaces), so the text reads the same without them.
QString BrokenToWidth(const QString& text, const QFont& font, int width) {
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QTextLayout layout(paragraph, font);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            lines << paragraph.mid(line.textStart(), line.textLength());
        }
        layout.endLayout();
        if (paragraph.isEmpty()) lines << QString();
    }
    return lines.join(u'\n');
}

// A box over a window is no wider than the window, the handheld's screen, where its text can be
// broken: Qt makes it as wide as half the desktop's screen before it wraps, running past the
// window.
void FitToWindow(QMessageBox& box, const QWidget* window) {
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (window == nullptr || label == nullptr) return;
    box.ensurePolished();
    const int besideText = box.sizeHint().width() - label->sizeHint().width();
    const int room = window->width() - besideText;
    if (box.sizeHint().width() > window->width() && room > 0) {
        box.setText(BrokenToWidth(box.text(), label->font(), room));
    }
}

// Runs a dialog modally. Its parent window may be destroyed while it runs, taking the dialog
// with it; then the pointer is let go instead of deleted twice, and the result is -1.
template <class Dialog>
int ExecGuarded(std::unique_ptr<Dialog>& dialog) {
    const QPointer<Dialog> alive(dialog.get());
    const int result = dialog->exec();
    if (alive) return result;
    static_cast<void>(dialog.release());
    return -1;
}

}  // namespace

DialogViews& RegisteredDialogViews() {
    // Built on first use, so views can be registered at any point of start-up.
    static DialogViews views;
    return views;
}

bool HasDialogFactory(std::type_index model) {
    return RegisteredDialogViews().Has(model);
}

QString ToQString(std::u16string_view text) {
    // The length is passed because a view need not end in a zero.
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

std::u16string FromQString(const QString& text) {
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QtHost::QtHost(QWidget* window)
    : window_(window),
      programName_(FromQString(QGuiApplication::applicationDisplayName())),
      context_(std::make_unique<QObject>()) {}

// The timers go with the context; posted closes still queued for it are dropped with it.
QtHost::~QtHost() = default;

MessageAnswer QtHost::ShowMessage(std::u16string_view text, MessageButtons buttons,
                                  MessageIcon icon, std::u16string_view caption) {
    auto box = std::make_unique<QMessageBox>(ToQtIcon(icon),
                                             ToQString(caption.empty() ? programName_ : caption),
                                             ToQString(text), QMessageBox::NoButton, window_);
    if (icon == MessageIcon::Program && !QApplication::windowIcon().isNull()) {
        box->setIconPixmap(QApplication::windowIcon().pixmap(48, 48));
    }
    const std::vector<ButtonSpec> specs = ButtonsFor(buttons);
    std::vector<QPushButton*> added;
    for (const ButtonSpec& spec : specs) {
        added.push_back(box->addButton(ToQString(spec.text), spec.role));
    }
    box->setDefaultButton(added.front());
    box->setEscapeButton(added.back());
    box->setTextFormat(Qt::PlainText);  // a file name in a question is no markup
    FitToWindow(*box, window_);
    // A box closed some other way (or taken down with its window) gives the answer of its last
    // button, as Escape would.
    if (ExecGuarded(box) < 0) return specs.back().answer;
    const auto clicked = std::find(added.begin(), added.end(), box->clickedButton());
    return clicked != added.end() ? specs[clicked - added.begin()].answer : specs.back().answer;
}

DialogResult QtHost::RunModal(DialogModel& model) {
    const auto* factory = RegisteredDialogViews().Find(model);
    // A model without a factory is reported to the caller as cancelled, so the warning is the sign
    // that a registration is missing.
    if (factory == nullptr) {
        qWarning("no dialog view registered for %s", typeid(model).name());
        return DialogResult::Cancel;
    }
    std::unique_ptr<QDialog> view = (*factory)(model, window_);
    if (!view) return DialogResult::Cancel;
    view->setModal(true);
    return ExecGuarded(view) == QDialog::Accepted ? DialogResult::Ok : DialogResult::Cancel;
}

void QtHost::SetTimer(TimerClient& client, int timerId, unsigned milliseconds) {
    // One timer exists per client and id, and setting it again restarts it with the new interval.
    // The client is held by address, so it must kill its timers before it goes away.
    QTimer*& timer = timers_[{&client, timerId}];
    if (timer == nullptr) {
        timer = new QTimer(context_.get());
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, context_.get(),
                         [&client, timerId] { client.OnTimer(timerId); });
    }
    // The upper bound keeps the value within int: 3000000000 becomes 2147483647.
    timer->start(static_cast<int>(std::clamp(milliseconds, kMinimumTimerInterval, 0x7FFFFFFFu)));
}

void QtHost::KillTimer(TimerClient& client, int timerId) {
    const auto found = timers_.find({&client, timerId});
    if (found == timers_.end()) return;
    // The timer may be the one whose signal is running now: stop it, delete it later.
    found->second->stop();
    found->second->disconnect();
    found->second->deleteLater();
    timers_.erase(found);
}

void QtHost::PostClose(CloseClient& client) {
    // Queued even when called on the host's own thread, so the client is asked from the event loop
    // and not inside this call. It must still exist then.
    QMetaObject::invokeMethod(
        context_.get(), [&client] { client.OnCloseRequest(); }, Qt::QueuedConnection);
}

void QtHost::PostFromAnyThread(std::function<void()> task) {
    QMetaObject::invokeMethod(context_.get(), std::move(task), Qt::QueuedConnection);
}

std::unique_ptr<StreamSocket> QtHost::CreateSocket(SocketClient& client) {
    return std::make_unique<TcpSocket>(descriptors_, client);
}

void QtHost::PumpMessages() {
    // Timers and posted calls can run inside this call, so the caller's state may have changed
    // when it returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void QtHost::ShowBusy(bool busy) {
    // Qt stacks override cursors, so each true needs its own false: after two trues, one false
    // still leaves the wait cursor.
    if (busy) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
}

QImage ToQImage(const PixelBuffer& buffer) {
    // The product is taken in 64 bits, so that large dimensions can't overflow and pass the size
    // check.
    if (buffer.bits == nullptr || buffer.width <= 0 || buffer.height <= 0 ||
        std::int64_t{buffer.byteSize} < std::int64_t{buffer.stride()} * buffer.height) {
        return {};
    }
    // The new image's pixels are undefined until the copy below fills the whole area.
    QImage image(buffer.width, buffer.height, QImage::Format_BGR888);
    if (image.isNull()) return {};
    CopyToQImage(buffer, {0, 0, buffer.width, buffer.height}, image);
    return image;
}

void CopyFromQImage(const QImage& image, const PixelBuffer& buffer) {
    if (buffer.bits == nullptr || image.width() != buffer.width ||
        image.height() != buffer.height) {
        return;
    }
    QImage onWhite(image.size(), QImage::Format_BGR888);
    onWhite.fill(Qt::white);
    QPainter(&onWhite).drawImage(0, 0, image);
    const std::size_t rowBytes = static_cast<std::size_t>(buffer.width) * 3;
    for (int y = 0; y < buffer.height; ++y) {
        std::memcpy(buffer.bits + buffer.OffsetOf(0, y), onWhite.constScanLine(y), rowBytes);
    }
}

void CopyToQImage(const PixelBuffer& buffer, const Rect& area, QImage& image) {
    if (buffer.bits == nullptr || image.format() != QImage::Format_BGR888 ||
        image.width() != buffer.width || image.height() != buffer.height ||
        std::int64_t{buffer.byteSize} < std::int64_t{buffer.stride()} * buffer.height) {
        return;
    }
    // The area is clipped to the buffer: x = -5 and w = 20 give left 0 and right 15 in a buffer at
    // least 15 wide, so 45 bytes per row.
    const std::int64_t left = std::max<std::int64_t>(area.x, 0);
    const std::int64_t top = std::max<std::int64_t>(area.y, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{area.x} + area.w, buffer.width);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::int64_t{area.y} + area.h, buffer.height);
    if (left >= right || top >= bottom) return;
    const std::size_t rowBytes = static_cast<std::size_t>(right - left) * 3;
    for (std::int64_t y = top; y < bottom; ++y) {
        const int row = static_cast<int>(y);
        std::memcpy(image.scanLine(row) + left * 3,
                    buffer.bits + buffer.OffsetOf(static_cast<std::int32_t>(left), row), rowBytes);
    }
}

}  // namespace dorimo
