#pragma once

#include <QDialog>

#include "dialogs/KeySettingsDialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace dorimo {

// The key settings dialog "キー設定" over a KeySettingsDialog model: before each button's work
// the controls go into the model, afterwards the model's state comes back into the controls.
class KeySettingsDialogView final : public QDialog {
    Q_OBJECT
  public:
    KeySettingsDialogView(KeySettingsDialog& model, QWidget* parent);

    QListWidget* list() const { return list_; }
    QLineEdit* keyCodeEdit() const { return keyCode_; }
    QComboBox* actionList() const { return actions_; }
    QCheckBox* appButtonsBox() const { return appButtons_; }
    QCheckBox* penSkipBox() const { return penSkip_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* keyButton() const { return key_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

  private:
    // The controls into the model; false when the key code was refused.
    bool ReadControls();
    void WriteControls();
    // A button's work between reading and writing the controls.
    void Run(void (KeySettingsDialog::*work)());

    KeySettingsDialog& model_;
    QListWidget* list_;
    QPushButton* replace_;
    QPushButton* add_;
    QPushButton* delete_;
    QLineEdit* keyCode_;
    QPushButton* key_;
    QComboBox* actions_;
    QCheckBox* appButtons_;
    QCheckBox* penSkip_;
    QPushButton* ok_;
};

}  // namespace dorimo
