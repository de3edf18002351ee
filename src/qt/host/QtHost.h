#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "platform/Host.h"
#include "platform/PixelBuffer.h"

class QDialog;
class QTimer;

namespace dorimo {

// Builds the Qt view of one dialog model. The view reads the model when it is built and writes
// it back before it accepts; RunModal shows it modally and maps accepted to DialogResult::Ok.
using DialogFactory = std::function<std::unique_ptr<QDialog>(DialogModel& model, QWidget* parent)>;

// The views known for each model type, shared by every QtHost of the program. Each program
// registers its dialogs once at start-up, before it shows its first window.
void RegisterDialogFactory(std::type_index model, DialogFactory factory);
bool HasDialogFactory(std::type_index model);

template <class Model>
void RegisterDialog(std::function<std::unique_ptr<QDialog>(Model&, QWidget*)> factory) {
    RegisterDialogFactory(typeid(Model),
                          [factory = std::move(factory)](DialogModel& model, QWidget* parent) {
                              return factory(static_cast<Model&>(model), parent);
                          });
}

// The host of the real programs: Qt message boxes and dialogs, QTimer window timers, posted
// closes as queued calls. Lives on the user-interface thread.
class QtHost : public Host {
  public:
    explicit QtHost(QWidget* window = nullptr);
    ~QtHost() override;
    QtHost(const QtHost&) = delete;
    QtHost& operator=(const QtHost&) = delete;

    // The window that message boxes and dialogs are modal over.
    void SetWindow(QWidget* window) { window_ = window; }
    // The caption of boxes shown with an empty one; at first the application's display name.
    void SetProgramName(std::u16string name) { programName_ = std::move(name); }

    MessageAnswer ShowMessage(std::u16string_view text, MessageButtons buttons,
                              MessageIcon icon = MessageIcon::None,
                              std::u16string_view caption = {}) override;
    DialogResult RunModal(DialogModel& model) override;
    void SetTimer(TimerClient& client, int timerId, unsigned milliseconds) override;
    void KillTimer(TimerClient& client, int timerId) override;
    void PostClose(CloseClient& client) override;
    void PumpMessages() override;

  private:
    QPointer<QWidget> window_;
    std::u16string programName_;
    std::unique_ptr<QObject> context_;  // parent of the timers and target of posted calls
    std::map<std::pair<TimerClient*, int>, QTimer*> timers_;
};

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// The buffer as a top-down image, for a widget to paint in one call.
QImage ToQImage(const PixelBuffer& buffer);
// Copies `area` of the buffer into `image` (of the buffer's size, Format_BGR888), flipping rows;
// for views that refresh only the rectangles that changed.
void CopyToQImage(const PixelBuffer& buffer, const Rect& area, QImage& image);

}  // namespace dorimo
