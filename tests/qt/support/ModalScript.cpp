#include "qt/support/ModalScript.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>

namespace dorimo::qttest {
void PressButton(QMessageBox& box, const QString& text) {
    for (QAbstractButton* candidate : box.buttons()) {
        if (candidate->text() == text) return candidate->click();
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    // Closes the box anyway, so that the blocked caller returns and the test fails instead of
    // hanging.
    box.reject();
}

ModalScript::ModalScript() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    timer_.start(10);
}

ModalScript::~ModalScript() {
    EXPECT_TRUE(steps_.empty()) << steps_.size() << " modal windows never came";
}

void ModalScript::ThenPress(const QString& button) {
    Then<QMessageBox>([button](QMessageBox& box) { PressButton(box, button); });
}

void ModalScript::ThenMessage(const QString& text, const QString& button) {
    Then<QMessageBox>([text, button](QMessageBox& box) {
        // Line breaks are the box's own where the text is wider than its window.
        EXPECT_EQ(box.text().remove(u'\n').toStdString(), text.toStdString());
        PressButton(box, button);
    });
}

void ModalScript::ThenFile(const QString& path, std::function<void(QFileDialog&)> check) {
    Then<QFileDialog>([path, check = std::move(check)](QFileDialog& dialog) {
        if (check) check(dialog);
        // selectFile leaves the name field alone once it has the focus, which it may or may not
        // have by now: the name is typed into the field, as a user would.
        const QFileInfo file(path);
        dialog.setDirectory(file.absolutePath());
        if (auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
            name->setText(file.fileName());
        } else {
            dialog.selectFile(path);
        }
        QMetaObject::invokeMethod(&dialog, "accept");
    });
}

void ModalScript::Poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // A window that was just answered may still be active on the next tick and must not use up the
    // following step.
    if (steps_.empty() || modal == nullptr || modal == handled_) return;
    // A step that meets another kind of window returns false and stays in front for the next tick.
    if (steps_.front()(*modal)) {
        handled_ = modal;
        steps_.pop_front();
    }
}

}  // namespace dorimo::qttest
