#pragma once

#include <QHBoxLayout>
#include <QPushButton>

#include <initializer_list>

namespace dorimo {

// A dialog's closing buttons side by side at the right.
inline QHBoxLayout* ButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* button : buttons) row->addWidget(button);
    return row;
}

}  // namespace dorimo
