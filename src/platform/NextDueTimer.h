#pragma once

namespace dorimo {

// Of the timers due by `until`, the one to fire next: the earliest due, and of those due at the
// same moment the one set or fired first. `timers` maps each timer to a record with its `due`
// time and its `order`, a count the host raises each time it sets or fires one. The hosts that
// keep their own timers (the console's event loop, the tests' scripted host) look it up afresh
// before each firing, since a handler may set and kill timers.
template <class Timers, class Time>
typename Timers::iterator NextDueTimer(Timers& timers, Time until) {
    auto next = timers.end();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        if (it->second.due > until) continue;
        if (next == timers.end() || it->second.due < next->second.due ||
            (it->second.due == next->second.due && it->second.order < next->second.order)) {
            next = it;
        }
    }
    return next;
}

}  // namespace dorimo
