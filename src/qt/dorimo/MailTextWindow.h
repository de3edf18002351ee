#pragma once

#include <QDialog>

#include "mail/MailTextDialog.h"

class QLineEdit;
class QPlainTextEdit;

namespace dorimo {

// The subject and body editor ("テキスト編集") for a MailTextDialog.
class MailTextWindow : public QDialog {
    Q_OBJECT

  public:
    MailTextWindow(MailTextDialog& model, Host& host, QWidget* parent);
    void accept() override;

  private:
    MailTextDialog& model_;
    QLineEdit* subject_;
    QPlainTextEdit* body_;
};

}  // namespace dorimo
