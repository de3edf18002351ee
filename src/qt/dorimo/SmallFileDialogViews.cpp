/*
 * Builds four small dialogs from shared helpers: one lays out title, controls and the OK and
 * Cancel row, another puts widgets side by side, a third makes the size boxes. The constructors
 * copy the model's values into the controls, and accept() copies them back. Renaming and new
 * pictures then ask the model's Ok(), which can keep the dialog open; moving and picking a program
 * close without such a check.
 */
#include "qt/dorimo/SmallFileDialogViews.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/Utf8.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {
namespace {

// The dialog's controls above OK and Cancel.
void LayOut(QDialog* dialog, std::u16string_view title, QLayout* controls) {
    dialog->setWindowTitle(ToQString(title));
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(controls);
    // Takes up spare height, so the controls stay at the top and the buttons at the bottom.
    layout->addStretch();
    layout->addLayout(OkCancelRow(dialog));
}

// The row has no parent until LayOut() adds it to the dialog's layout, which then owns it.
QHBoxLayout* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QHBoxLayout;
    for (QWidget* widget : widgets) row->addWidget(widget);
    return row;
}

QComboBox* SizeBox(const std::u16string& text, QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    for (const char16_t* size : NewPictureDialog::kSizes) box->addItem(ToQString(size));
    // The line edit exists only once the box is editable, so setEditable() has to come first.
    box->lineEdit()->setMaxLength(static_cast<int>(NewPictureDialog::kMaxDigits));
    box->setInsertPolicy(QComboBox::NoInsert);
    // Set after the items, because adding the first item to an empty box selects it and would
    // replace the text.
    box->setEditText(ToQString(text));
    return box;
}

}  // namespace

MoveDialogView::MoveDialogView(MoveDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), folders_(new QComboBox(this)) {
    for (const std::u16string& folder : model_.folders()) folders_->addItem(ToQString(folder));
    folders_->setCurrentIndex(model_.folderChoice);
    LayOut(this, MoveDialog::kTitle, Row({folders_}));
}

void MoveDialogView::accept() {
    // The index is -1 when the list holds no folders.
    model_.folderChoice = folders_->currentIndex();
    QDialog::accept();
}

RenameDialogView::RenameDialogView(RenameDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      proposal_(model.newName),
      name_(new QLineEdit(ToQString(ShownName(model.newName)), this)) {
    name_->setMinimumWidth(180);
    LayOut(this, RenameDialog::kTitle, Row({name_}));
}

void RenameDialogView::accept() {
    // A proposal shown with the escapes of bytes that are not UTF-8 stands for itself.
    const QString typed = name_->text();
    // Typed text is compared with the proposal as it was shown. If they are equal, the stored
    // proposal goes back with its original content, since the shown form may not convert back to
    // it; any edit makes the typed text count as it stands.
    model_.newName = typed == ToQString(ShownName(proposal_)) ? proposal_ : FromQString(typed);
    if (model_.Ok()) QDialog::accept();
}

NewPictureDialogView::NewPictureDialogView(NewPictureDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      width_(SizeBox(model.widthText, this)),
      height_(SizeBox(model.heightText, this)) {
    LayOut(this, NewPictureDialog::kTitle,
           Row({new QLabel(ToQString(NewPictureDialog::kSizeLabel), this), width_,
                new QLabel(ToQString(NewPictureDialog::kTimes), this), height_}));
}

void NewPictureDialogView::accept() {
    model_.widthText = FromQString(width_->currentText());
    model_.heightText = FromQString(height_->currentText());
    if (model_.Ok()) QDialog::accept();
}

ProgramPickerDialogView::ProgramPickerDialogView(ProgramPickerDialog& model, QWidget* parent)
    : QDialog(parent), model_(model), programs_(new QComboBox(this)) {
    programs_->setEditable(true);
    // Return in the field would otherwise add the typed text to the list.
    programs_->setInsertPolicy(QComboBox::NoInsert);
    for (const std::u16string& program : model_.programs()) programs_->addItem(ToQString(program));
    programs_->setEditText(ToQString(model_.programText));
    programs_->setMinimumWidth(200);
    LayOut(this, ProgramPickerDialog::kTitle, Row({programs_}));
}

void ProgramPickerDialogView::accept() {
    // Takes the text of the field rather than an index, so a program that is not in the list can
    // be given.
    model_.programText = FromQString(programs_->currentText());
    QDialog::accept();
}

}  // namespace dorimo
