/*
 * Lets the user edit the mail server, address and POP settings of a MailSettingsDialog. The
 * constructor fills the controls from the model and accept() copies them all back, so leaving the
 * window another way keeps the model's fields as they were. The history button is the exception:
 * it clears the model's history at once, whatever ends the window later.
 */
#include "qt/dorimo/MailSettingsWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/DialogButtons.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// Makes an edit holding at most limit characters; a longer text is cut when the limit is set. The
// edit has no parent yet and gets this window as parent once its form is added to the window's
// layout.
QLineEdit* Edit(const std::u16string& text, std::size_t limit, const char* name) {
    auto* edit = new QLineEdit(ToQString(text));
    edit->setMaxLength(static_cast<int>(limit));
    edit->setObjectName(QString::fromLatin1(name));
    return edit;
}

}  // namespace

MailSettingsWindow::MailSettingsWindow(MailSettingsDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(MailSettingsDialog::kTitle));
    const std::size_t limit = MailSettingsDialog::kFieldLimit;
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    smtpServer_ = Edit(model.smtpServer, limit, "smtpServer");
    from_ = Edit(model.from, limit, "from");
    to_ = new QComboBox;
    to_->setObjectName(QStringLiteral("to"));
    // Has to come before setEditText() and lineEdit(): a combo box that is not editable has no
    // line edit, and lineEdit() would return null.
    to_->setEditable(true);
    for (const auto& entry : model.history()) to_->addItem(ToQString(entry));
    // Set after the history is filled in, because the first item added to an empty combo box
    // becomes current and puts its own text into the edit.
    to_->setEditText(ToQString(model.to));
    to_->lineEdit()->setMaxLength(static_cast<int>(MailSettingsDialog::kToLimit));
    cc_ = Edit(model.cc, limit, "cc");
    form->addRow(ToQString(Tr(u"SMTPサーバ")), smtpServer_);
    form->addRow(ToQString(Tr(u"メールアドレス")), from_);
    form->addRow(ToQString(Tr(u"To アドレス")), to_);
    form->addRow(ToQString(Tr(u"Cc アドレス")), cc_);
    layout->addLayout(form);
    auto* oneEach = new QLabel(ToQString(MailSettingsDialog::kOneEach));
    oneEach->setWordWrap(true);
    layout->addWidget(oneEach);
    popBeforeSmtp_ = new QCheckBox(ToQString(MailSettingsDialog::kPopBeforeSmtp));
    popBeforeSmtp_->setChecked(model.popBeforeSmtp);
    layout->addWidget(popBeforeSmtp_);
    requireTls_ = new QCheckBox(ToQString(MailSettingsDialog::kRequireTls));
    requireTls_->setObjectName(QStringLiteral("requireTls"));
    requireTls_->setChecked(model.requireTls);
    layout->addWidget(requireTls_);
    auto* popForm = new QFormLayout;
    popServer_ = Edit(model.popServer, limit, "popServer");
    popUser_ = Edit(model.popUser, limit, "popUser");
    popPassword_ = Edit(model.popPassword, limit, "popPassword");
    // Hides the characters on screen only; text() still returns what was typed, which accept()
    // needs.
    popPassword_->setEchoMode(QLineEdit::Password);
    popForm->addRow(ToQString(Tr(u"POPサーバ")), popServer_);
    popForm->addRow(ToQString(Tr(u"ユーザー")), popUser_);
    popForm->addRow(ToQString(Tr(u"パスワード")), popPassword_);
    layout->addLayout(popForm);
    QDialogButtonBox* buttons = OkCancelButtons(*this);
    // A button with the reset role neither accepts nor rejects, so the window stays open after the
    // history is cleared.
    auto* clear = buttons->addButton(ToQString(Tr(u"履歴C")), QDialogButtonBox::ResetRole);
    connect(clear, &QPushButton::clicked, this, [this] {
        // clear() on an editable combo box empties its edit along with the items, so the typed
        // address is kept aside and put back.
        const QString typed = to_->currentText();
        model_.ClearHistory();
        to_->clear();
        to_->setEditText(typed);
    });
    layout->addWidget(buttons);
    setFixedWidth(240);
}

// Copies without checking any value and then closes. The recipient is cut to kToLimit, counted in
// UTF-16 units as QString does.
void MailSettingsWindow::accept() {
    model_.smtpServer = FromQString(smtpServer_->text());
    model_.from = FromQString(from_->text());
    model_.to =
        FromQString(to_->currentText().left(static_cast<int>(MailSettingsDialog::kToLimit)));
    model_.cc = FromQString(cc_->text());
    model_.popBeforeSmtp = popBeforeSmtp_->isChecked();
    model_.popServer = FromQString(popServer_->text());
    model_.requireTls = requireTls_->isChecked();
    model_.popUser = FromQString(popUser_->text());
    model_.popPassword = FromQString(popPassword_->text());
    QDialog::accept();
}

}  // namespace dorimo
