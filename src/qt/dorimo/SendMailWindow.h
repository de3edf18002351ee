#pragma once

#include <QDialog>

#include "mail/SendMailDialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

namespace dorimo {

// The send-mail window for a SendMailDialog: the settings buttons, "モデム経由", the recipient,
// "本文編集", "送信", the status line and the browser's preview, copied unscaled.
class SendMailWindow : public QDialog {
    Q_OBJECT

  public:
    SendMailWindow(SendMailDialog& model, QWidget* parent);
    void done(int result) override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void Refresh();

    SendMailDialog& model_;
    QCheckBox* viaModem_;
    QLabel* recipient_;
    QLabel* status_;
    QWidget* previewArea_;
    std::vector<QPushButton*> buttons_;
};

// Makes the Qt host show the mail windows for their models; `host` is the one the models use.
void RegisterMailWindows(Host& host);

}  // namespace dorimo
