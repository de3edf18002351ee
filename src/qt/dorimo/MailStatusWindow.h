#pragma once

#include <QDialog>

#include "mail/MailStatusDialog.h"

class QLabel;
class QPlainTextEdit;

namespace dorimo {

// The mail session window: the heading, the status in the "Mail Status" group and "閉じる". The
// session starts when the window is shown and closes it when it ends; the log is kept in a
// hidden edit, as on the handheld.
class MailStatusWindow : public QDialog {
    Q_OBJECT

  public:
    MailStatusWindow(MailStatusDialog& session, QWidget* parent);

    void done(int result) override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    MailStatusDialog& session_;
    QLabel* status_;
    QPlainTextEdit* log_;
    bool started_ = false;
    bool ending_ = false;
};

}  // namespace dorimo
