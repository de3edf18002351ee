/*
 * Shows a SaveDialog model as folder, name, format and quality controls. The constructor fills
 * them from the model, and a change of format goes to the model at once because it decides whether
 * a quality can be chosen. The other values wait in the controls until OK, when accept() hands
 * over all four and lets the model decide whether the dialog may close.
 */
#include "qt/dorimo/SaveDialogView.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/ButtonRow.h"
#include "qt/host/QtHost.h"

namespace dorimo {

SaveDialogView::SaveDialogView(SaveDialog& model, QWidget* parent)
    : QDialog(parent),
      model_(model),
      folders_(new QComboBox(this)),
      name_(new QLineEdit(this)),
      formats_(new QComboBox(this)),
      quality_(new QComboBox(this)),
      ok_(new QPushButton(ToQString(Tr(u"OK")), this)) {
    setWindowTitle(ToQString(SaveDialog::kTitle));
    for (const std::u16string& folder : model.folders()) folders_->addItem(ToQString(folder));
    folders_->setCurrentIndex(model.folderIndex);
    name_->setText(ToQString(model.name));
    for (const std::u16string& format : model.formats()) formats_->addItem(ToQString(format));
    formats_->setCurrentIndex(model.formatIndex);
    for (const char16_t* quality : SaveDialog::kQualities) quality_->addItem(ToQString(quality));
    quality_->setCurrentIndex(model.qualityIndex);
    // The format list is not connected yet, so setting its index above told the model nothing; the
    // first state of the quality list has to be set here.
    quality_->setEnabled(model.QualityEnabled());
    connect(formats_, &QComboBox::currentIndexChanged, this, [this](int index) {
        // The model must know the new format before QualityEnabled() is asked.
        model_.SelectFormat(index);
        quality_->setEnabled(model_.QualityEnabled());
    });

    auto* cancel = new QPushButton(ToQString(Tr(u"Cancel")), this);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* grid = new QGridLayout;
    grid->addWidget(folders_, 0, 0, 1, 4);
    grid->addWidget(name_, 1, 0, 1, 4);
    grid->addWidget(formats_, 2, 0, 1, 2);
    grid->addWidget(new QLabel(ToQString(SaveDialog::kQualityLabel), this), 2, 2, Qt::AlignRight);
    grid->addWidget(quality_, 2, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({ok_, cancel}));
}

void SaveDialogView::accept() {
    model_.folderIndex = folders_->currentIndex();
    model_.name = FromQString(name_->text());
    model_.formatIndex = formats_->currentIndex();
    model_.qualityIndex = quality_->currentIndex();
    // Ok() judges the values just written, so it comes after them. On a refusal the model keeps
    // them and the dialog stays open for a correction.
    if (model_.Ok()) QDialog::accept();
}

}  // namespace dorimo
