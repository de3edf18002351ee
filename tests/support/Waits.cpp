/*
 * Polls for what other processes bring about. WaitUntil holds the one loop, and the other two
 * waits hand it their question. Whether children are left is answered by scanning /proc for a
 * process whose recorded parent is this one.
 */
#include "support/Waits.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace dorimo::testing {
namespace {

namespace fs = std::filesystem;

// Whether a process of /proc has `parent` as its parent; its stat line names the parent after
// the state that follows the parenthesised command name.
bool IsChildOf(const fs::path& process, pid_t parent) {
    std::ifstream stat(process / "stat");
    std::string line;
    if (!std::getline(stat, line)) return false;  // gone meanwhile
    // The name may itself hold spaces and parentheses, so the last one ends it: "42 (a) b) S 7"
    // leaves "S 7", hence parent 7.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos) return false;
    std::istringstream fields(line.substr(nameEnd + 1));
    char state = 0;
    pid_t ppid = 0;
    fields >> state >> ppid;
    return ppid == parent;
}

bool HasChildren() {
    const pid_t self = getpid();
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/proc", error)) {
        const std::string name = entry.path().filename();
        // Processes are the entries named by digits alone; others, such as "self", are skipped.
        if (name.find_first_not_of("0123456789") == std::string::npos &&
            IsChildOf(entry.path(), self)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The condition is asked before the clock, so even a zero limit asks once, and a last sleep
    // that overruns the limit is still followed by one more try.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

bool WaitForFile(const fs::path& path, std::chrono::milliseconds limit) {
    return WaitUntil([&] { return fs::exists(path); }, limit);
}

bool WaitForNoChildren(std::chrono::milliseconds limit) {
    return WaitUntil([] { return !HasChildren(); }, limit);
}

}  // namespace dorimo::testing
