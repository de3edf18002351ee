#pragma once

#include <QDialog>

#include "dialogs/CommentDialog.h"

class QPlainTextEdit;

namespace dorimo {

// The comment dialog "コメント編集": a multi-line edit (Enter makes a new line) over a
// CommentDialog model, with "保存" and "キャンセル".
class CommentDialogView final : public QDialog {
    Q_OBJECT
  public:
    CommentDialogView(CommentDialog& model, QWidget* parent);

    QPlainTextEdit* commentEdit() const { return edit_; }

    void accept() override;

  private:
    CommentDialog& model_;
    QPlainTextEdit* edit_;
};

}  // namespace dorimo
