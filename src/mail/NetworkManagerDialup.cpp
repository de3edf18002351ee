/*
 * Lists, dials and hangs up connections by running nmcli as a child process. The public methods
 * are thin: they go through Run, which spawns the program, gathers its output from a pipe and
 * turns its exit status into a bool, with Connections in between to parse listings. Run blocks its
 * caller but calls pump_ while it waits, so window handlers can run in the middle of a Dial, a
 * HangUp or a listing.
 */
#include "mail/NetworkManagerDialup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/Launcher.h"
#include "platform/Utf8.h"

extern char** environ;

namespace dorimo {
namespace {

// `nmcli -t` separates fields by ':' and escapes ':' and '\' in values with '\'.
std::vector<std::string> TerseFields(std::string_view line) {
    // Starts with one empty field, so an empty line gives one field, not none. For example
    // "a\:b:wifi" gives "a:b" and "wifi": the escaped colon is data, the bare one opens the next
    // field.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            fields.back().push_back(line[++i]);
        } else if (line[i] == ':') {
            fields.emplace_back();
        } else {
            fields.back().push_back(line[i]);
        }
    }
    return fields;
}

}  // namespace

// Runs nmcli with the arguments (no shell) and gathers its standard output; false when it cannot
// start, exits other than 0 or overruns the limit (then it is killed).
bool NetworkManagerDialup::Run(const std::vector<std::string>& arguments, std::string* output) {
    const auto found =
        nmcli_.has_parent_path() ? std::optional(nmcli_) : FindProgram(nmcli_.string());
    if (!found) return false;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    std::vector<std::string> words{found->string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, which must not change or grow until posix_spawn
    // has returned.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The copy on descriptor 1 loses the close-on-exec flag, so it is the child's one way to the
    // pipe; both original ends close when nmcli starts.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end open, read would never report end of file and the loop
    // would run to the limit.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + kRunLimit;
    bool overran = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overran = true;
            break;
        }
        pollfd waiting{pipeFds[0], POLLIN, 0};
        // Waits in slices of at most kPumpInterval, so the pump gets its turn while nmcli is
        // silent; near the deadline the slice shrinks to the time left.
        const int ready =
            poll(&waiting, 1, static_cast<int>(std::min(left, kPumpInterval).count()));
        if (ready <= 0) {
            if (pump_) pump_();
            continue;
        }
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        // Output nobody wants is still read, or a full pipe could stall the child.
        if (output != nullptr) output->append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (overran) kill(pid, SIGKILL);
    int status = 0;
    // Runs after a kill too, since an unreaped child would stay behind as a zombie.
    waitpid(pid, &status, 0);
    return !overran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// NAME,TYPE of each connection, from `nmcli -t -f NAME,TYPE connection show [--active]`.
std::optional<std::vector<std::u16string>> NetworkManagerDialup::Connections(bool active) {
    std::vector<std::string> arguments = {"-t", "-f", "NAME,TYPE", "connection", "show"};
    if (active) arguments.push_back("--active");
    std::string output;
    if (!Run(arguments, &output)) return std::nullopt;
    std::vector<std::u16string> names;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find('\n', start);
        if (end == std::string::npos) end = output.size();
        const auto fields = TerseFields(std::string_view(output).substr(start, end - start));
        start = end + 1;
        if (fields.size() < 2 || fields[0].empty()) continue;
        // Loopback and bridges are there on every machine: they do not make it online.
        if (active && (fields[1] == "loopback" || fields[1] == "bridge")) continue;
        names.push_back(FromUtf8(fields[0]));
    }
    return names;
}

std::optional<std::vector<std::u16string>> NetworkManagerDialup::Entries() {
    return Connections(false);
}

std::optional<std::vector<std::u16string>> NetworkManagerDialup::ActiveConnections() {
    return Connections(true);
}

bool NetworkManagerDialup::Dial(const std::u16string& entry) {
    return Run({"connection", "up", "id", ToUtf8(entry)});
}

void NetworkManagerDialup::HangUp(const std::u16string& entry) {
    // The result is dropped: the interface gives a failed hang-up no way back to the caller.
    Run({"connection", "down", "id", ToUtf8(entry)});
}

}  // namespace dorimo
