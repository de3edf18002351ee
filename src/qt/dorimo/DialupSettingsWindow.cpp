/*
 * Shows a DialupSettingsDialog model as a list and a check box, filled in the constructor and
 * written back only in accept(), so cancelling leaves the model as it was.
 */
#include "qt/dorimo/DialupSettingsWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "platform/Translation.h"
#include "qt/dorimo/DialogButtons.h"
#include "qt/host/QtHost.h"

namespace dorimo {

DialupSettingsWindow::DialupSettingsWindow(DialupSettingsDialog& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowTitle(ToQString(DialupSettingsDialog::kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(ToQString(DialupSettingsDialog::kListLabel)));
    list_ = new QListWidget;
    // Rows follow the order of entries(), so model.selected serves directly as the row number.
    for (const auto& entry : model.entries()) list_->addItem(ToQString(entry));
    list_->setCurrentRow(model.selected);
    layout->addWidget(list_);
    noCheck_ = new QCheckBox(ToQString(DialupSettingsDialog::kNoCheckLabel));
    noCheck_->setChecked(model.noConnectionCheck);
    layout->addWidget(noCheck_);
    layout->addWidget(DialogButtons(*this, ToQString(Tr(u"Cancel")), QDialogButtonBox::RejectRole,
                                    ToQString(Tr(u"OK")), QDialogButtonBox::AcceptRole));
    setFixedWidth(240);
}

void DialupSettingsWindow::accept() {
    // currentRow() is -1 when no row is current, as with an empty list, and is stored like that.
    // Both values are stored before QDialog::accept ends the dialog.
    model_.selected = list_->currentRow();
    model_.noConnectionCheck = noCheck_->isChecked();
    QDialog::accept();
}

}  // namespace dorimo
