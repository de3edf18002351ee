/*
 * Keeps at most one socket notifier for each pair of descriptor and direction, and runs the stored
 * callback when Qt reports that descriptor ready. Unwatching drops both directions at once.
 */
#include "qt/host/QtDescriptorEvents.h"

namespace dorimo {

QtDescriptorEvents::~QtDescriptorEvents() {
    for (const auto& [key, notifier] : notifiers_) delete notifier;
}

void QtDescriptorEvents::WatchReadable(int fd, std::function<void()> ready) {
    Watch(fd, QSocketNotifier::Read, std::move(ready));
}

void QtDescriptorEvents::WatchWritable(int fd, std::function<void()> ready) {
    Watch(fd, QSocketNotifier::Write, std::move(ready));
}

void QtDescriptorEvents::Watch(int fd, QSocketNotifier::Type type, std::function<void()> ready) {
    // The first watch of a pair inserts a null entry; the reference then puts the new notifier
    // straight into the map.
    QSocketNotifier*& notifier = notifiers_[{fd, type}];
    if (notifier != nullptr) {
        // Stopped at once, since its deletion waits for the event loop.
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    notifier = new QSocketNotifier(fd, type);
    QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                     [ready = std::move(ready)] { ready(); });
}

void QtDescriptorEvents::Unwatch(int fd) {
    for (auto type : {QSocketNotifier::Read, QSocketNotifier::Write}) {
        const auto found = notifiers_.find({fd, type});
        if (found == notifiers_.end()) continue;
        found->second->setEnabled(false);
        found->second->disconnect();
        found->second->deleteLater();
        notifiers_.erase(found);
    }
}

}  // namespace dorimo
