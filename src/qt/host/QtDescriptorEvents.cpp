/*
 * Keeps at most one socket notifier for each pair of descriptor and direction, and runs the
 * caller's callback when it fires. Watching a pair again replaces its notifier, and an empty
 * callback just ends the watch.
 */
#include "qt/host/QtDescriptorEvents.h"

namespace dorimo {

QtDescriptorEvents::~QtDescriptorEvents() {
    // The notifiers have no parent object, so those still in the map must be deleted here.
    for (const auto& [key, notifier] : notifiers_) delete notifier;
}

void QtDescriptorEvents::WatchReadable(int fd, std::function<void()> ready) {
    Watch(fd, QSocketNotifier::Read, std::move(ready));
}

void QtDescriptorEvents::WatchWritable(int fd, std::function<void()> ready) {
    Watch(fd, QSocketNotifier::Write, std::move(ready));
}

void QtDescriptorEvents::Watch(int fd, QSocketNotifier::Type type, std::function<void()> ready) {
    End(fd, type);
    if (!ready) return;
    auto* notifier = new QSocketNotifier(fd, type);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [ready = std::move(ready)] { ready(); });
    notifiers_[{fd, type}] = notifier;
}

void QtDescriptorEvents::Unwatch(int fd) {
    for (auto type : {QSocketNotifier::Read, QSocketNotifier::Write}) End(fd, type);
}

void QtDescriptorEvents::End(int fd, QSocketNotifier::Type type) {
    const auto found = notifiers_.find({fd, type});
    if (found == notifiers_.end()) return;
    // Deletion waits for the event loop, so the notifier is silenced now.
    found->second->setEnabled(false);
    found->second->disconnect();
    found->second->deleteLater();
    notifiers_.erase(found);
}

}  // namespace dorimo
