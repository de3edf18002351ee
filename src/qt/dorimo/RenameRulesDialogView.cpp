/*
 * Connects the rename-rule controls to a RenameRulesDialog model. Add, replace and delete go
 * through Run(), which reads the controls into the model, lets it work and fills the controls
 * again. Choosing a row takes a shorter way: the model selects the rule and the controls are
 * refilled, without being read. OK only closes the dialog, so text typed but not added or replaced
 * does not reach the model.
 */
#include "qt/dorimo/RenameRulesDialogView.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

RenameRulesDialogView::RenameRulesDialogView(RenameRulesDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      list_(new QListWidget(this)),
      help_(new QPushButton(ToQString(Tr(u"？")), this)),
      add_(new QPushButton(ToQString(Tr(u"追加")), this)),
      replace_(new QPushButton(ToQString(Tr(u"置換")), this)),
      delete_(new QPushButton(ToQString(Tr(u"削除")), this)),
      pattern_(new QLineEdit(this)),
      width_(new QLineEdit(this)),
      height_(new QLineEdit(this)) {
    setWindowTitle(ToQString(RenameRulesDialog::kTitle));
    pattern_->setMaxLength(static_cast<int>(RenameRulesDialog::kMaxPatternLength));
    // Digits only; an empty edit is refused by the model with its message.
    const QRegularExpression digits(
        QStringLiteral("[0-9]{0,%1}").arg(RenameRulesDialog::kMaxSizeDigits));
    // The pattern also matches an empty text, so the user can clear the edit before typing a new
    // number.
    width_->setValidator(new QRegularExpressionValidator(digits, this));
    height_->setValidator(new QRegularExpressionValidator(digits, this));
    WriteControls();

    // currentRowChanged follows the keyboard as well as the mouse, but also changes made by code;
    // WriteControls() therefore silences the list while it refills it.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Row -1 means that no row is current, so there is no rule to select.
        if (row < 0) return;
        model_.Select(row);
        WriteControls();
    });
    // Help goes straight to the model; it needs no values from the controls and leaves what was
    // typed alone.
    connect(help_, &QPushButton::clicked, this, [this] { model_.Help(); });
    connect(add_, &QPushButton::clicked, this, [this] { Run(&RenameRulesDialog::Add); });
    connect(replace_, &QPushButton::clicked, this, [this] { Run(&RenameRulesDialog::Replace); });
    connect(delete_, &QPushButton::clicked, this, [this] { Run(&RenameRulesDialog::Delete); });
    auto* ok = new QPushButton(ToQString(Tr(u"OK")), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(ToQString(RenameRulesDialog::kRuleLabel), this), 1);
    heading->addWidget(help_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add_);
    buttons->addWidget(replace_);
    buttons->addWidget(delete_);
    auto* size = new QHBoxLayout;
    size->addWidget(new QLabel(ToQString(RenameRulesDialog::kSizeLabel), this));
    size->addWidget(width_);
    size->addWidget(new QLabel(ToQString(RenameRulesDialog::kTimes), this));
    size->addWidget(height_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(heading);
    layout->addWidget(list_, 1);
    layout->addLayout(buttons);
    layout->addWidget(pattern_);
    layout->addLayout(size);
    layout->addLayout(ButtonRow({ok}));
}

// The row is -1 when none is current. Width and height are passed on as text, because the edits
// may be empty and it is the model that judges them.
void RenameRulesDialogView::ReadControls() {
    model_.ruleIndex = list_->currentRow();
    model_.namePattern = FromQString(pattern_->text());
    model_.widthText = FromQString(width_->text());
    model_.heightText = FromQString(height_->text());
}

void RenameRulesDialogView::WriteControls() {
    // Has to stand before clear() and lasts to the end of the method. Without it setCurrentRow()
    // would report a new row, whose handler selects the rule and calls this method again from
    // within itself. Only the list needs it, as no handler is connected to the three edits.
    const QSignalBlocker quiet(list_);
    list_->clear();
    for (const std::u16string& line : model_.Lines()) list_->addItem(ToQString(line));
    // Needs the new lines in place, because a row can only become current once it exists.
    list_->setCurrentRow(model_.ruleIndex);
    pattern_->setText(ToQString(model_.namePattern));
    width_->setText(ToQString(model_.widthText));
    height_->setText(ToQString(model_.heightText));
}

// Takes the model's method as a pointer, so that the three buttons share the same order of steps.
// The controls are refilled whatever the work did, and then show the model's state even if it
// changed nothing.
void RenameRulesDialogView::Run(void (RenameRulesDialog::*work)()) {
    ReadControls();
    (model_.*work)();
    WriteControls();
}

}  // namespace dorimo
