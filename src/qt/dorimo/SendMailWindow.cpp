/*
 * Drives a SendMailDialog model from one window. The command buttons pass the modem choice to the
 * model, run one of its methods and then refresh the labels and the enabled state of the buttons.
 * The model reports its own changes through a callback that does the same refresh, so the window
 * holds no mail state beyond the tick in its checkbox. The preview is painted by the window itself
 * over an area that an empty widget keeps free.
 */
#include "qt/dorimo/SendMailWindow.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/DialupSettingsWindow.h"
#include "qt/dorimo/MailSettingsWindow.h"
#include "qt/dorimo/MailStatusWindow.h"
#include "qt/dorimo/MailTextWindow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

SendMailWindow::SendMailWindow(SendMailDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(SendMailDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    // Makes a button that runs one model method. It has no parent yet; the layout it is added to
    // gives it one. viaModem_ is read at the click, not here, which is why the first button can be
    // made before the checkbox exists.
    const auto button = [this](std::u16string_view text, const char* name,
                               void (SendMailDialog::*act)()) {
        auto* b = new QPushButton(ToQString(text));
        b->setObjectName(QString::fromLatin1(name));
        connect(b, &QPushButton::clicked, this, [this, act] {
            // The checkbox has no connection of its own, so its state is copied here, before the
            // method runs and may need it.
            model_.SetViaModem(viaModem_->isChecked());
            (model_.*act)();
            Refresh();
        });
        buttons_.push_back(b);
        return b;
    };
    auto* config = new QGroupBox(ToQString(Tr(u"Mail Config")));
    auto* configLayout = new QGridLayout(config);
    configLayout->addWidget(
        button(Tr(u"SMTP/送信先 設定"), "settings", &SendMailDialog::EditMailSettings), 0, 0, 1, 2);
    viaModem_ = new QCheckBox(ToQString(SendMailDialog::kViaModem));
    viaModem_->setChecked(model.mail().viaModem);
    configLayout->addWidget(viaModem_, 1, 0);
    configLayout->addWidget(button(Tr(u"接続先設定"), "dialup", &SendMailDialog::EditDialup), 1, 1);
    layout->addWidget(config);

    auto* send = new QGroupBox(ToQString(Tr(u"Send Mail")));
    auto* sendLayout = new QGridLayout(send);
    recipient_ = new QLabel;
    recipient_->setObjectName(QStringLiteral("recipient"));
    sendLayout->addWidget(recipient_, 0, 0, 1, 2);
    sendLayout->addWidget(button(Tr(u"本文編集"), "text", &SendMailDialog::EditText), 1, 0);
    QPushButton* sendButton = button(Tr(u"送信"), "send", &SendMailDialog::Send);
    sendButton->setDefault(true);
    sendLayout->addWidget(sendButton, 1, 1);
    layout->addWidget(send);

    auto* statusGroup = new QGroupBox(ToQString(Tr(u"Mail Status")));
    auto* statusLayout = new QVBoxLayout(statusGroup);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    statusLayout->addWidget(status_);
    layout->addWidget(statusGroup);

    // Keeps room in the layout for the preview and draws nothing; paintEvent() uses its geometry.
    // Mouse events pass through it to the window.
    previewArea_ = new QWidget;
    previewArea_->setMinimumHeight(96);
    previewArea_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(previewArea_, 1);
    auto* close = new QPushButton(ToQString(Tr(u"閉じる")));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Listed with the command buttons so that Refresh() disables it together with them.
    buttons_.push_back(close);
    layout->addWidget(close, 0, Qt::AlignRight);
    setFixedWidth(240);

    model_.SetChanged([this] {
        Refresh();
        // setText() alone would wait for the event loop to paint; repaint() shows the new status
        // even while the model is still busy in a call.
        status_->repaint();
    });
    // Comes after the widgets are made and the callback is set, since a change reported during
    // Open() runs Refresh() on them.
    model_.Open();
    Refresh();
}

void SendMailWindow::Refresh() {
    recipient_->setText(ToQString(model_.RecipientText()));
    status_->setText(ToQString(model_.status()));
    for (QPushButton* b : buttons_) b->setEnabled(model_.buttonsEnabled());
}

void SendMailWindow::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    const PixelBuffer* preview = model_.preview();
    if (preview == nullptr) return;
    QPainter painter(this);
    // The area is a direct child, so its geometry is already in window coordinates. A preview
    // larger than the area is cut at its edge.
    const QRect area = previewArea_->geometry();
    painter.setClipRect(area);
    painter.drawImage(area.topLeft(), ToQImage(*preview));
}

// Accepting, rejecting and closing the window all pass through here, so the model hears of the end
// before the dialog finishes.
void SendMailWindow::done(int result) {
    model_.Closing();
    QDialog::done(result);
}

void RegisterMailWindows(Host& host) {
    RegisterDialog<SendMailDialog>([](SendMailDialog& model, QWidget* parent) {
        return std::make_unique<SendMailWindow>(model, parent);
    });
    RegisterDialog<MailStatusDialog>([](MailStatusDialog& model, QWidget* parent) {
        return std::make_unique<MailStatusWindow>(model, parent);
    });
    RegisterDialog<MailSettingsDialog>([](MailSettingsDialog& model, QWidget* parent) {
        return std::make_unique<MailSettingsWindow>(model, parent);
    });
    RegisterDialog<DialupSettingsDialog>([](DialupSettingsDialog& model, QWidget* parent) {
        return std::make_unique<DialupSettingsWindow>(model, parent);
    });
    // The text window also needs the host. It is captured by reference, so `host` must outlive any
    // use of this registration.
    RegisterDialog<MailTextDialog>([&host](MailTextDialog& model, QWidget* parent) {
        return std::make_unique<MailTextWindow>(model, host, parent);
    });
}

}  // namespace dorimo
