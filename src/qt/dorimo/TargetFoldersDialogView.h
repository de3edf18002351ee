#pragma once

#include <QDialog>

#include "dialogs/TargetFoldersDialog.h"

class QListWidget;
class QPushButton;
class QTimer;

namespace dorimo {

// The target-folders dialog "対象フォルダ" over a TargetFoldersDialog model: the registered list
// with its order buttons, the register and remove buttons, and the candidate list, which fills
// when the model's scan is done (polled, so the window answers meanwhile).
class TargetFoldersDialogView final : public QDialog {
    Q_OBJECT
  public:
    TargetFoldersDialogView(TargetFoldersDialog& model, QWidget* parent);

    QListWidget* registeredList() const { return registered_; }
    QListWidget* candidateList() const { return candidates_; }
    QPushButton* registerButton() const { return register_; }
    QPushButton* removeButton() const { return remove_; }
    QPushButton* earlierButton() const { return earlier_; }
    QPushButton* laterButton() const { return later_; }

  private:
    void Run(void (TargetFoldersDialog::*work)());
    void WriteRegistered();
    void WriteCandidates();

    TargetFoldersDialog& model_;
    QListWidget* registered_;
    QListWidget* candidates_;
    QPushButton* earlier_;
    QPushButton* later_;
    QPushButton* register_;
    QPushButton* remove_;
    QTimer* poll_;
};

}  // namespace dorimo
