#pragma once

#include <QDialog>

#include "dialogs/KeyCaptureDialog.h"

namespace dorimo {

// The key capture dialog: only the text "割り当てるキーを押してください". Every key press goes
// to the model first; the one it captures closes the dialog with OK.
class KeyCaptureDialogView final : public QDialog {
    Q_OBJECT
  public:
    KeyCaptureDialogView(KeyCaptureDialog& model, QWidget* parent);

  protected:
    bool event(QEvent* event) override;

  private:
    KeyCaptureDialog& model_;
};

}  // namespace dorimo
