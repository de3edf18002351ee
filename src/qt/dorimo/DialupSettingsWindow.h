#pragma once

#include <QDialog>

#include "mail/DialupSettingsDialog.h"

class QCheckBox;
class QListWidget;

namespace dorimo {

// The connection to dial ("Dialup Config") for a DialupSettingsDialog.
class DialupSettingsWindow : public QDialog {
    Q_OBJECT

  public:
    DialupSettingsWindow(DialupSettingsDialog& model, QWidget* parent);
    void accept() override;

  private:
    DialupSettingsDialog& model_;
    QListWidget* list_;
    QCheckBox* noCheck_;
};

}  // namespace dorimo
