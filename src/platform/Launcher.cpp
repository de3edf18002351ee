#include "platform/Launcher.h"

#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace dorimo {
namespace {

// Spawn attributes: own session, default signal handling and an empty signal mask, so the
// program neither inherits our handlers' effects nor ends with our terminal.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        posix_spawnattr_init(&attributes_);
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(
            &attributes_, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes_); }
    SpawnAttributes(const SpawnAttributes&) = delete;
    SpawnAttributes& operator=(const SpawnAttributes&) = delete;
    const posix_spawnattr_t* get() const { return &attributes_; }

  private:
    posix_spawnattr_t attributes_;
};

// What the child does before the program starts: move to the working folder, if one is given.
class SpawnActions {
  public:
    explicit SpawnActions(const std::filesystem::path& workingFolder) {
        posix_spawn_file_actions_init(&actions_);
        if (!workingFolder.empty()) {
            valid_ = posix_spawn_file_actions_addchdir_np(&actions_, workingFolder.c_str()) == 0;
        }
    }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    bool valid() const { return valid_; }
    const posix_spawn_file_actions_t* get() const { return &actions_; }

  private:
    posix_spawn_file_actions_t actions_;
    bool valid_ = true;
};

}  // namespace

bool StartProgram(const std::filesystem::path& program, std::span<const std::string> arguments,
                  const std::filesystem::path& workingFolder) {
    std::filesystem::path executable;
    if (program.native().find('/') == std::string::npos) {
        auto found = FindProgram(program.native());
        if (!found) return false;
        executable = std::move(*found);
    } else {
        // A relative path is one from our folder, not from the one the program starts in.
        executable = std::filesystem::absolute(program);
    }
    // argv[0] is the name as given, as a shell would pass it.
    std::vector<std::string> strings{program.native()};
    strings.insert(strings.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& string : strings) argv.push_back(string.data());
    argv.push_back(nullptr);

    const SpawnAttributes attributes;
    const SpawnActions actions(workingFolder);
    pid_t child = 0;
    if (!actions.valid() || posix_spawn(&child, executable.c_str(), actions.get(), attributes.get(),
                                        argv.data(), environ) != 0) {
        return false;
    }
    // Nobody waits for the program's end; this thread only keeps it from lingering as a zombie.
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::optional<std::filesystem::path> FindProgram(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos) return std::nullopt;
    const char* path = getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (!folders.empty()) {
        const std::size_t colon = folders.find(':');
        const std::string_view folder = folders.substr(0, colon);
        folders = colon == std::string_view::npos ? std::string_view{} : folders.substr(colon + 1);
        if (folder.empty()) continue;  // an empty entry would mean the working folder: not used
        std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (access(candidate.c_str(), X_OK) == 0 && !std::filesystem::is_directory(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace dorimo
