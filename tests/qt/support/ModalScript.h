#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>

namespace dorimo::qttest {

// Clicks the button of `box` labelled `text`; a box without one fails the test and is rejected.
void PressButton(QMessageBox& box, const QString& text);

// Answers the modal windows that come up, in order: each step waits for the active modal
// window to be of its kind and then acts on it as a user would. Every step must have been
// taken by the time the script goes out of scope.
class ModalScript {
  public:
    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    template <class Window>
    void Then(std::function<void(Window&)> act) {
        steps_.push_back([act = std::move(act)](QWidget& modal) {
            auto* window = qobject_cast<Window*>(&modal);
            if (window == nullptr) return false;
            act(*window);
            return true;
        });
    }
    // The next message box is answered with the button labelled `button`.
    void ThenPress(const QString& button);
    // The next message box must show `text` (give or take the line breaks of a narrow window);
    // it is answered with the button labelled `button`.
    void ThenMessage(const QString& text, const QString& button);
    // The next file dialog is given `path` and accepted.
    void ThenFile(const QString& path, std::function<void(QFileDialog&)> check = {});

  private:
    void Poll();

    QTimer timer_;
    std::deque<std::function<bool(QWidget&)>> steps_;
    QPointer<QWidget> handled_;
};

}  // namespace dorimo::qttest
