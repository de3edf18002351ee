/*
 * Edits the subject and body of a mail. The constructor fills both edits from the MailTextDialog
 * and only accept() writes them back, turning line ends into CR LF on the way.
 */
#include "qt/dorimo/MailTextWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/DialogButtons.h"
#include "qt/host/QtHost.h"

namespace dorimo {

MailTextWindow::MailTextWindow(MailTextDialog& model, Host& host, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(MailTextDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    auto* subjectRow = new QHBoxLayout;
    subjectRow->addWidget(new QLabel(ToQString(Tr(u"件名"))));
    subject_ = new QLineEdit(ToQString(model.subject));
    subject_->setMaxLength(static_cast<int>(MailTextDialog::kSubjectLimit));
    subjectRow->addWidget(subject_);
    auto* help = new QPushButton(ToQString(Tr(u"？")));
    // The host is captured by reference and must outlive the window.
    connect(help, &QPushButton::clicked, this, [&host] { MailTextDialog::ShowHelp(host); });
    subjectRow->addWidget(help);
    layout->addLayout(subjectRow);
    body_ = new QPlainTextEdit(ToQString(model.body));
    layout->addWidget(body_);
    layout->addWidget(OkCancelButtons(*this));
    setFixedWidth(240);
}

void MailTextWindow::accept() {
    model_.subject = FromQString(subject_->text());
    // The edit keeps line ends as LF; the handheld's multi-line edit gives CR LF.
    QString body = body_->toPlainText().left(static_cast<int>(MailTextDialog::kBodyLimit));
    // Comes after the cut, so a line end counts as one character towards kBodyLimit and a CR LF
    // pair is not split. For example "a", LF, "b" counts as three and is stored as four.
    body.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    model_.body = FromQString(body);
    QDialog::accept();
}

}  // namespace dorimo
