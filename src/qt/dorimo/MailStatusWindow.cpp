/*
 * Shows a mail session's progress and ties the window's life to it. The first show event starts
 * the session, which then reports through two callbacks: one renews the status text, the other
 * closes the window. A user's wish to close goes the other way, through done() to the session's
 * Close().
 */
#include "qt/dorimo/MailStatusWindow.h"

#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "qt/host/QtHost.h"

namespace dorimo {

MailStatusWindow::MailStatusWindow(MailStatusDialog& session, QWidget* parent)
    : QDialog(parent), session_(session) {
    setWindowTitle(ToQString(MailStatusDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(MailStatusDialog::kHeading)));
    auto* group = new QGroupBox(ToQString(MailStatusDialog::kGroupLabel));
    auto* groupLayout = new QVBoxLayout(group);
    status_ = new QLabel(ToQString(session.status()));
    status_->setObjectName(QStringLiteral("status"));
    groupLayout->addWidget(status_);
    layout->addWidget(group);
    log_ = new QPlainTextEdit;
    log_->setReadOnly(true);
    log_->hide();
    layout->addWidget(log_);
    auto* close = new QPushButton(ToQString(MailStatusDialog::kCloseButton));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(close, 0, Qt::AlignRight);
    setFixedWidth(240);

    // The session returns to the event loop between its steps, so the label repaints as usual.
    session_.SetStatusChanged([this] { status_->setText(ToQString(session_.status())); });
    // Both callbacks capture this window, so the session may call them only while the window
    // exists.
    session_.SetCloseWindow([this] {
        // Set before closing, to mark that the session itself has ended. The qualified call goes
        // past the override of done(), which would otherwise ask the session to close.
        ending_ = true;
        QDialog::done(QDialog::Rejected);
    });
}

void MailStatusWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example when restored after being minimised; the
    // session is opened only the first time.
    if (started_) return;
    started_ = true;
    // Opens the session from the event loop, after this show event has been handled.
    QTimer::singleShot(0, this, [this] { session_.Open(); });
}

// "閉じる", Escape and the window's close button end the session first.
void MailStatusWindow::done(int result) {
    if (!ending_) {
        session_.Close();  // closes the window through SetCloseWindow
        return;
    }
    log_->clear();
    for (const auto& entry : session_.session().log()) log_->insertPlainText(ToQString(entry));
    QDialog::done(result);
}

}  // namespace dorimo
