/*
 * Builds a dialog's two-button box and wires its accepting and rejecting roles to the dialog's own
 * slots.
 */
#include "qt/dorimo/DialogButtons.h"
#include "platform/Translation.h"
#include "qt/host/QtHost.h"

namespace dorimo {

QDialogButtonBox* DialogButtons(QDialog& dialog, const QString& first,
                                QDialogButtonBox::ButtonRole firstRole, const QString& second,
                                QDialogButtonBox::ButtonRole secondRole) {
    // Made without a parent: the caller has to add it to a layout, which then gives it one.
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(first, firstRole);
    buttons->addButton(second, secondRole);
    // QDialog::accept is virtual, so a dialog's override, such as DialupSettingsWindow's, runs
    // when the accepting button is clicked.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

QDialogButtonBox* OkCancelButtons(QDialog& dialog) {
    return DialogButtons(dialog, ToQString(Tr(u"OK")), QDialogButtonBox::AcceptRole,
                         ToQString(Tr(u"キャンセル")), QDialogButtonBox::RejectRole);
}

}  // namespace dorimo
