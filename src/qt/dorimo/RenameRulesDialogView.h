#pragma once

#include <QDialog>

#include "dialogs/RenameRulesDialog.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace dorimo {

// The rename-rules dialog "名前変更設定" over a RenameRulesDialog model: before each button's
// work the edits go into the model, afterwards the model's state comes back into the controls.
class RenameRulesDialogView final : public QDialog {
    Q_OBJECT
  public:
    RenameRulesDialogView(RenameRulesDialog& model, QWidget* parent);

    QListWidget* list() const { return list_; }
    QLineEdit* patternEdit() const { return pattern_; }
    QLineEdit* widthEdit() const { return width_; }
    QLineEdit* heightEdit() const { return height_; }
    QPushButton* addButton() const { return add_; }
    QPushButton* replaceButton() const { return replace_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* helpButton() const { return help_; }

  private:
    void ReadControls();
    void WriteControls();
    void Run(void (RenameRulesDialog::*work)());

    RenameRulesDialog& model_;
    QListWidget* list_;
    QPushButton* help_;
    QPushButton* add_;
    QPushButton* replace_;
    QPushButton* delete_;
    QLineEdit* pattern_;
    QLineEdit* width_;
    QLineEdit* height_;
};

}  // namespace dorimo
