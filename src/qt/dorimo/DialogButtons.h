#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QString>

namespace dorimo {

// The accepting and rejecting buttons of a dialog with the handheld's labels, in the order given.
QDialogButtonBox* DialogButtons(QDialog& dialog, const QString& first,
                                QDialogButtonBox::ButtonRole firstRole, const QString& second,
                                QDialogButtonBox::ButtonRole secondRole);
// "OK" and "キャンセル".
QDialogButtonBox* OkCancelButtons(QDialog& dialog);

}  // namespace dorimo
