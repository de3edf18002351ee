#pragma once

#include <QDialog>

#include "dialogs/MoveDialog.h"
#include "dialogs/NewPictureDialog.h"
#include "dialogs/ProgramPickerDialog.h"
#include "dialogs/RenameDialog.h"

class QComboBox;
class QLineEdit;

namespace dorimo {

// The small dialogs of the browser's file commands, each over its model: one or two controls
// and OK, Cancel. The model's values come back into it on OK only.

// "フォルダ移動": a drop-down list of every registered folder.
class MoveDialogView final : public QDialog {
    Q_OBJECT
  public:
    MoveDialogView(MoveDialog& model, QWidget* parent);
    QComboBox* folderList() const { return folders_; }
    void accept() override;

  private:
    MoveDialog& model_;
    QComboBox* folders_;
};

// "Rename": the new name.
class RenameDialogView final : public QDialog {
    Q_OBJECT
  public:
    RenameDialogView(RenameDialog& model, QWidget* parent);
    QLineEdit* nameEdit() const { return name_; }
    void accept() override;

  private:
    RenameDialog& model_;
    std::u16string proposal_;
    QLineEdit* name_;
};

// "新規作成": width and height, each picked from the size list or typed.
class NewPictureDialogView final : public QDialog {
    Q_OBJECT
  public:
    NewPictureDialogView(NewPictureDialog& model, QWidget* parent);
    QComboBox* widthBox() const { return width_; }
    QComboBox* heightBox() const { return height_; }
    void accept() override;

  private:
    NewPictureDialog& model_;
    QComboBox* width_;
    QComboBox* height_;
};

// "プログラム": the program list with an edit field.
class ProgramPickerDialogView final : public QDialog {
    Q_OBJECT
  public:
    ProgramPickerDialogView(ProgramPickerDialog& model, QWidget* parent);
    QComboBox* programBox() const { return programs_; }
    void accept() override;

  private:
    ProgramPickerDialog& model_;
    QComboBox* programs_;
};

}  // namespace dorimo
