#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <map>
#include <memory>

#include "platform/StreamSocket.h"

namespace dorimo {

// Descriptor watches for sockets on the Qt event loop, through socket notifiers.
class QtDescriptorEvents final : public DescriptorEvents {
  public:
    QtDescriptorEvents() = default;
    ~QtDescriptorEvents();
    QtDescriptorEvents(const QtDescriptorEvents&) = delete;
    QtDescriptorEvents& operator=(const QtDescriptorEvents&) = delete;

    void WatchReadable(int fd, std::function<void()> ready) override;
    void WatchWritable(int fd, std::function<void()> ready) override;
    void Unwatch(int fd) override;

  private:
    void Watch(int fd, QSocketNotifier::Type type, std::function<void()> ready);
    void End(int fd, QSocketNotifier::Type type);

    // A notifier whose callback is running may be unwatched by it: it is deleted later.
    std::map<std::pair<int, QSocketNotifier::Type>, QSocketNotifier*> notifiers_;
};

}  // namespace dorimo
