/*
 * Walks all the widgets below a window and compares the size each one was given with the size its
 * text needs, measured from Qt's size hints and font metrics. Labels, buttons and group boxes each
 * have their own measure, and the first branch that matches a widget decides for it. Misfits
 * become readable lines, so a test can print the result as it stands.
 */
#include "qt/support/Clipping.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace dorimo::qttest {
namespace {

QString Describe(const QWidget& widget, const QString& text, int has, int needs,
                 const char* dimension) {
    return QStringLiteral("%1 '%2': %3 of %4 pixels %5")
        .arg(QString::fromLatin1(widget.metaObject()->className()), text)
        .arg(has)
        .arg(needs)
        .arg(QString::fromLatin1(dimension));
}

}  // namespace

std::vector<QString> ClippedTexts(const QWidget& window) {
    std::vector<QString> clipped;
    for (const QWidget* widget : window.findChildren<QWidget*>()) {
        // Asks about visibility relative to the window, so widgets hidden within it, such as those
        // on a page not in front, are left out.
        if (!widget->isVisibleTo(&window)) continue;
        if (const auto* label = qobject_cast<const QLabel*>(widget);
            label && !label->text().isEmpty()) {
            if (label->wordWrap()) {
                // Wrapped text adapts to the width, so the height it takes at the present width is
                // what shows a cut.
                const int needs = label->heightForWidth(label->width());
                if (label->height() < needs) {
                    clipped.push_back(
                        Describe(*label, label->text(), label->height(), needs, "high"));
                }
            } else if (label->width() < label->sizeHint().width()) {
                clipped.push_back(Describe(*label, label->text(), label->width(),
                                           label->sizeHint().width(), "wide"));
            }
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(widget);
                   button && !button->text().isEmpty()) {
            // A push button's hint keeps a minimum width and margins beyond its text; the text
            // must fit inside its frame. A check box or radio button needs its indicator too.
            int needs = button->sizeHint().width();
            if (qobject_cast<const QPushButton*>(button)) {
                const QString text = QString(button->text()).remove(QLatin1Char('&'));
                // The smaller value wins: with a hint of 96 and text 50 pixels wide, 56 are
                // enough, and a button of 60 passes.
                needs = std::min(needs, button->fontMetrics().horizontalAdvance(text) + 6);
            }
            if (button->width() < needs) {
                clipped.push_back(
                    Describe(*button, button->text(), button->width(), needs, "wide"));
            }
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget);
                   group && !group->title().isEmpty()) {
            // A title 80 pixels wide needs a group of at least 96.
            const int needs = group->fontMetrics().horizontalAdvance(group->title()) + 16;
            if (group->width() < needs) {
                clipped.push_back(Describe(*group, group->title(), group->width(), needs, "wide"));
            }
        }
    }
    return clipped;
}

}  // namespace dorimo::qttest
