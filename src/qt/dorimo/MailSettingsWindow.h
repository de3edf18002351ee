/*
 * A form that keeps a reference to its model, which must therefore outlive the window; the
 * pointers hold its edits and boxes, and accept() is overridden to take over when the user
 * confirms.
 */
#pragma once

#include <QDialog>

#include "mail/MailSettingsDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dorimo {

// Servers and addresses ("メール設定") for a MailSettingsDialog.
class MailSettingsWindow : public QDialog {
    Q_OBJECT

  public:
    MailSettingsWindow(MailSettingsDialog& model, QWidget* parent);
    void accept() override;

  private:
    MailSettingsDialog& model_;
    QLineEdit* smtpServer_;
    QLineEdit* from_;
    QComboBox* to_;
    QLineEdit* cc_;
    QCheckBox* popBeforeSmtp_;
    QCheckBox* requireTls_;
    QLineEdit* popServer_;
    QLineEdit* popUser_;
    QLineEdit* popPassword_;
};

}  // namespace dorimo
