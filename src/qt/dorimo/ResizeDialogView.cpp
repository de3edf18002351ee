/*
 * Edits a new picture size with the model as the only keeper of the values. A change in any of the
 * four controls goes to the model at once, and ShowValues() then brings all four back, since one
 * change can alter the others, such as the height when the aspect is kept. OK closes the dialog
 * only if the model agrees.
 */
#include "qt/dorimo/ResizeDialogView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

ResizeDialogView::ResizeDialogView(ResizeDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      width_(new QSpinBox(this)),
      height_(new QSpinBox(this)),
      unit_(new QComboBox(this)),
      keepAspect_(new QCheckBox(ToQString(ResizeDialog::kKeepAspect), this)) {
    setWindowTitle(ToQString(ResizeDialog::kTitle));
    // A spin box starts with the range 0 to 99 and forces values into it, so the range is set
    // before ShowValues() fills in the size.
    for (QSpinBox* field : {width_, height_}) field->setRange(0, ResizeDialog::kMaxValue);
    // The order matters: index 0 is pixels and index 1 percent, both in the handler below and in
    // ShowValues().
    unit_->addItem(ToQString(ResizeDialog::kPixels));
    unit_->addItem(ToQString(ResizeDialog::kPercent));
    auto* form = new QFormLayout;
    form->addRow(ToQString(ResizeDialog::kWidthLabel), width_);
    form->addRow(ToQString(ResizeDialog::kHeightLabel), height_);
    form->addRow(QString(), unit_);
    form->addRow(QString(), keepAspect_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(OkCancelRow(this));
    ShowValues();

    // Comes while the user is still typing: entering 120 in an empty field reports 1, 12 and 120,
    // and the model sees each of them.
    connect(width_, &QSpinBox::valueChanged, this, [this](int value) {
        model_.SetWidthValue(value);
        ShowValues();
    });
    connect(height_, &QSpinBox::valueChanged, this, [this](int value) {
        model_.SetHeightValue(value);
        ShowValues();
    });
    connect(unit_, &QComboBox::currentIndexChanged, this, [this](int index) {
        model_.SetUnit(index == 1 ? ResizeDialog::Unit::Percent : ResizeDialog::Unit::Pixels);
        ShowValues();
    });
    connect(keepAspect_, &QCheckBox::toggled, this, [this](bool keep) {
        model_.SetKeepAspect(keep);
        ShowValues();
    });
}

void ResizeDialogView::ShowValues() {
    // Keeps the four handlers quiet until the method ends. Otherwise a height derived from the
    // width would return to the model as if the user had typed it.
    const QSignalBlocker blockWidth(width_), blockHeight(height_), blockUnit(unit_),
        blockAspect(keepAspect_);
    width_->setValue(model_.widthValue());
    height_->setValue(model_.heightValue());
    unit_->setCurrentIndex(model_.unit() == ResizeDialog::Unit::Percent ? 1 : 0);
    keepAspect_->setChecked(model_.keepAspect());
}

void ResizeDialogView::accept() {
    // When the model's Ok() returns false the dialog stays open with its values.
    if (model_.Ok()) QDialog::accept();
}

}  // namespace dorimo
