#pragma once

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

#include <initializer_list>
#include "platform/Translation.h"
#include "qt/host/QtHost.h"

namespace dorimo {

// A dialog's closing buttons side by side at the right.
inline QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

// "OK" (the default button, accepting `dialog`) and "Cancel" (rejecting it) as a ButtonRow.
inline QHBoxLayout* OkCancelRow(QDialog* dialog) {
    auto* ok = new QPushButton(ToQString(Tr(u"OK")), dialog);
    auto* cancel = new QPushButton(ToQString(Tr(u"Cancel")), dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return ButtonRow({ok, cancel});
}

}  // namespace dorimo
