#include "qt/dorimo/DialupSettingsWindow.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "qt/host/QtHost.h"

namespace dorimo {

DialupSettingsWindow::DialupSettingsWindow(DialupSettingsDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(DialupSettingsDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(DialupSettingsDialog::kListLabel)));
    list_ = new QListWidget;
    for (const auto& entry : model.entries()) list_->addItem(ToQString(entry));
    list_->setCurrentRow(model.selected);
    layout->addWidget(list_);
    noCheck_ = new QCheckBox(ToQString(DialupSettingsDialog::kNoCheckLabel));
    noCheck_->setChecked(model.noConnectionCheck);
    layout->addWidget(noCheck_);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFixedWidth(240);
}

void DialupSettingsWindow::accept() {
    model_.selected = list_->currentRow();
    model_.noConnectionCheck = noCheck_->isChecked();
    QDialog::accept();
}

}  // namespace dorimo
