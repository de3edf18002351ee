#pragma once

#include <QWidget>

#include <vector>

namespace dorimo::qttest {

// The texts a shown window cuts off, one line each ("QPushButton 'Clear history': 75 of 96 pixels
// wide"): labels, buttons, check boxes, radio buttons and group titles narrower than their text
// needs, and word-wrapped labels lower than their lines need. Empty when everything fits.
std::vector<QString> ClippedTexts(const QWidget& window);

}  // namespace dorimo::qttest
