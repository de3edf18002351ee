#pragma once

#include <QDialog>

#include "dialogs/ResizeDialog.h"

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace dorimo {

// "サイズ変更": width and height fields, the unit (pixels or percent) and "縦横比を保持する";
// each change goes to the model at once, which sets the other side while the aspect is kept.
class ResizeDialogView final : public QDialog {
    Q_OBJECT
  public:
    ResizeDialogView(ResizeDialog& model, QWidget* parent);

    void accept() override;
    QSpinBox* widthField() const { return width_; }
    QSpinBox* heightField() const { return height_; }
    QComboBox* unitBox() const { return unit_; }

  private:
    // Shows the model's values without the fields telling it again.
    void ShowValues();

    ResizeDialog& model_;
    QSpinBox* width_;
    QSpinBox* height_;
    QComboBox* unit_;
    QCheckBox* keepAspect_;
};

}  // namespace dorimo
