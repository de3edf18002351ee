#include "qt/dorimo/CommentDialogView.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

// Comments keep the handheld's line breaks, "\r\n"; the edit shows them as plain new lines.
CommentDialogView::CommentDialogView(CommentDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), edit_(new QPlainTextEdit(this)) {
    setWindowTitle(ToQString(CommentDialog::kTitle));
    QString text = ToQString(model.comment);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    edit_->setPlainText(text);
    edit_->setTabChangesFocus(true);

    auto* save = new QPushButton(ToQString(CommentDialog::kOkText), this);
    auto* cancel = new QPushButton(ToQString(CommentDialog::kCancelText), this);
    // Enter belongs to the edit: no button takes it.
    save->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(edit_);
    layout->addLayout(ButtonRow({save, cancel}));
}

void CommentDialogView::accept() {
    QString text = edit_->toPlainText();
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    model_.comment = FromQString(text);
    if (model_.Ok()) QDialog::accept();
}

}  // namespace dorimo
