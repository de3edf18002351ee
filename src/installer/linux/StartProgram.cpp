/*
 * Spawns the program with a file action that changes the folder in the child only, so the
 * installer's own working folder stays as it is.
 */
#include "installer/linux/StartProgram.h"

#include <spawn.h>
#include <unistd.h>

#include <string>

extern char** environ;

namespace carrow {

void StartProgram(const std::filesystem::path& program, const std::filesystem::path& argument,
                  const std::filesystem::path& workingFolder) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) return;
    if (posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str()) == 0) {
        // posix_spawn wants pointers to writable characters, so the paths are copied into strings
        // that outlive the call.
        std::string programText = program.string();
        std::string argumentText = argument.string();
        char* arguments[] = {programText.data(), argumentText.data(), nullptr};
        pid_t child = 0;
        posix_spawn(&child, programText.c_str(), &actions, nullptr, arguments, environ);
    }
    posix_spawn_file_actions_destroy(&actions);
}

}  // namespace carrow
