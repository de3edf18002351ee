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

#include "platform/DialogsByModel.h"
#include "platform/Host.h"
#include "platform/PixelBuffer.h"
#include "qt/host/QtDescriptorEvents.h"

class QDialog;
class QTimer;

namespace dorimo {

// What builds the Qt view of each dialog model type, from the model and the parent window. The
// view reads the model when it is built and writes it back before it accepts; RunModal shows it
// modally and maps accepted to DialogResult::Ok.
using DialogViews = DialogsByModel<std::unique_ptr<QDialog>, QWidget*>;

// The views known for each model type, shared by every QtHost of the program. Each program
// registers its dialogs once at start-up, before it shows its first window.
DialogViews& RegisteredDialogViews();
bool HasDialogFactory(std::type_index model);

template <class Model>
void RegisterDialog(std::function<std::unique_ptr<QDialog>(Model&, QWidget*)> factory) {
    RegisteredDialogViews().Set<Model>(std::move(factory));
}

// The host of the real programs: Qt message boxes and dialogs, QTimer window timers, posted
// closes as queued calls, TCP sockets on socket notifiers. Lives on the user-interface thread.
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
    // Queued to the thread the host lives on; safe from any thread while the host lives.
    void PostFromAnyThread(std::function<void()> task) override;
    std::unique_ptr<StreamSocket> CreateSocket(SocketClient& client) override;
    // The wait cursor over every window of the program.
    void ShowBusy(bool busy) override;

  private:
    QPointer<QWidget> window_;
    std::u16string programName_;
    std::unique_ptr<QObject> context_;  // parent of the timers and target of posted calls
    std::map<std::pair<TimerClient*, int>, QTimer*> timers_;
    QtDescriptorEvents descriptors_;
};

QString ToQString(std::u16string_view text);
std::u16string FromQString(const QString& text);

// The buffer as a top-down image, for a widget to paint in one call.
QImage ToQImage(const PixelBuffer& buffer);
// Copies `area` of the buffer into `image` (of the buffer's size, Format_BGR888), flipping rows;
// for views that refresh only the rectangles that changed.
void CopyToQImage(const PixelBuffer& buffer, const Rect& area, QImage& image);
// The other way: an image of the buffer's size (any format) into the buffer, as it shows on a
// white page (alpha composed on white).
void CopyFromQImage(const QImage& image, const PixelBuffer& buffer);

}  // namespace dorimo
