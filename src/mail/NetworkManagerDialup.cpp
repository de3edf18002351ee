#include "mail/NetworkManagerDialup.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "platform/Launcher.h"
#include "platform/Utf8.h"

extern char** environ;

namespace dorimo {
namespace {

struct ProgramRun {
    bool succeeded = false;
    std::string output;
};

// Runs the program with the arguments (no shell) and gathers its standard output; failed when it
// cannot start, exits other than 0 or overruns the limit (then it is killed).
ProgramRun Run(const std::filesystem::path& program, const std::vector<std::string>& arguments,
               std::chrono::seconds limit) {
    ProgramRun run;
    const auto found =
        program.has_parent_path() ? std::optional(program) : FindProgram(program.string());
    if (!found) return run;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return run;
    std::vector<std::string> words{found->string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return run;
    }
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool overran = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overran = true;
            break;
        }
        pollfd waiting{pipeFds[0], POLLIN, 0};
        if (poll(&waiting, 1, static_cast<int>(left.count())) < 0) continue;
        char buffer[4096];
        const ssize_t got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0) break;
        run.output.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    if (overran) kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    run.succeeded = !overran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// `nmcli -t` separates fields by ':' and escapes ':' and '\' in values with '\'.
std::vector<std::string> TerseFields(std::string_view line) {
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

// NAME,TYPE of each connection, from `nmcli -t -f NAME,TYPE connection show [--active]`.
std::optional<std::vector<std::u16string>> Connections(const std::filesystem::path& nmcli,
                                                       bool active) {
    std::vector<std::string> arguments = {"-t", "-f", "NAME,TYPE", "connection", "show"};
    if (active) arguments.push_back("--active");
    const ProgramRun run = Run(nmcli, arguments, NetworkManagerDialup::kRunLimit);
    if (!run.succeeded) return std::nullopt;
    std::vector<std::u16string> names;
    std::size_t start = 0;
    while (start < run.output.size()) {
        std::size_t end = run.output.find('\n', start);
        if (end == std::string::npos) end = run.output.size();
        const auto fields = TerseFields(std::string_view(run.output).substr(start, end - start));
        start = end + 1;
        if (fields.size() < 2 || fields[0].empty()) continue;
        // Loopback and bridges are there on every machine: they do not make it online.
        if (active && (fields[1] == "loopback" || fields[1] == "bridge")) continue;
        names.push_back(FromUtf8(fields[0]));
    }
    return names;
}

}  // namespace

std::optional<std::vector<std::u16string>> NetworkManagerDialup::Entries() {
    return Connections(nmcli_, false);
}

std::optional<std::vector<std::u16string>> NetworkManagerDialup::ActiveConnections() {
    return Connections(nmcli_, true);
}

bool NetworkManagerDialup::Dial(const std::u16string& entry) {
    return Run(nmcli_, {"connection", "up", "id", ToUtf8(entry)}, kRunLimit).succeeded;
}

void NetworkManagerDialup::HangUp(const std::u16string& entry) {
    Run(nmcli_, {"connection", "down", "id", ToUtf8(entry)}, kRunLimit);
}

}  // namespace dorimo
