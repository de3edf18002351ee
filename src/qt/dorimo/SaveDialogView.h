#pragma once

#include <QDialog>

#include "dialogs/SaveDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace dorimo {

// The save dialog "保存": folder, name, format and quality lists over a SaveDialog model. OK
// hands the controls to the model, which may refuse and keep the dialog open.
class SaveDialogView final : public QDialog {
    Q_OBJECT
  public:
    SaveDialogView(SaveDialog& model, QWidget* parent);

    QComboBox* folderList() const { return folders_; }
    QLineEdit* nameEdit() const { return name_; }
    QComboBox* formatList() const { return formats_; }
    QComboBox* qualityList() const { return quality_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

  private:
    SaveDialog& model_;
    QComboBox* folders_;
    QLineEdit* name_;
    QComboBox* formats_;
    QComboBox* quality_;
    QPushButton* ok_;
};

}  // namespace dorimo
