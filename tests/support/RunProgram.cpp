/*
 * Runs a built program as a child process and collects its exit status, output and peak memory.
 * Start spawns the child with its output going to files in the scratch folder, and Finish waits
 * for it and reads those files back. Keeping the two apart lets RunProgramsAtOnce have several
 * children running before it waits for the first. RunProgramWithoutRoot wraps the same run in a
 * process without root's rights and passes the results back through files.
 */
#include "support/RunProgram.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "support/TestPlaces.h"

extern char** environ;

namespace dorimo::testing {
namespace {

struct Started {
    pid_t pid = -1;
    std::string outFile;
    std::string errFile;
};

// The tag goes into the output file names, so runs that share a scratch folder at the same time
// need different tags.
Started Start(const std::string& program, const std::vector<std::string>& arguments,
              const std::filesystem::path& scratch, const std::string& tag) {
    // The pointers borrow the caller's strings, which have to live only until posix_spawn returns.
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    Started started{-1, scratch / ("program" + tag + ".out"), scratch / ("program" + tag + ".err")};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, started.outFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, started.errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // posix_spawn returns an error number and may leave the pid undefined on failure, so it is set
    // back to -1, which makes Finish skip the wait.
    if (posix_spawn(&started.pid, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
        started.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return started;
}

ProgramRun Finish(const Started& started) {
    ProgramRun run;
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, so peaks of other runs do not mix in. A child
    // ended by a signal keeps exitStatus -1 but still gets its peak memory.
    if (started.pid > 0 && wait4(started.pid, &status, 0, &usage) == started.pid) {
        if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
        run.peakMemoryKiB = usage.ru_maxrss;
    }
    run.out = ReadHostFile(started.outFile);
    run.err = ReadHostFile(started.errFile);
    return run;
}

}  // namespace

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch) {
    return Finish(Start(program, arguments, scratch, ""));
}

std::optional<ProgramRun> RunProgramWithoutRoot(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::filesystem::path& scratch) {
    namespace fs = std::filesystem;
    const fs::path copy = scratch / fs::path(program).filename();
    fs::copy_file(program, copy, fs::copy_options::overwrite_existing);
    fs::permissions(copy, fs::perms(0755));
    // The child's run comes back through files: its exit status, and the outputs RunProgram keeps.
    const fs::path status = scratch / "program.status";
    // Outputs from an earlier run as root would have mode 0600 and could not be opened by the
    // ordinary user. Removing them also keeps old results from being read as new ones.
    for (const char* made : {"program.status", "program.out", "program.err"}) {
        fs::remove(scratch / made);
    }
    const std::optional<bool> ran = RunWithoutRoot([&] {
        const ProgramRun run = RunProgram(copy.native(), arguments, scratch);
        WriteHostFile(status, std::to_string(run.exitStatus));
        return true;
    });
    if (!ran) return std::nullopt;
    ProgramRun run;
    // An exitStatus of -1 survives the trip as the text "-1". The peak memory is not passed back
    // and stays 0.
    run.exitStatus = std::stoi(ReadHostFile(status));
    run.out = ReadHostFile(scratch / "program.out");
    run.err = ReadHostFile(scratch / "program.err");
    return run;
}

std::vector<ProgramRun> RunProgramsAtOnce(const std::string& program,
                                          const std::vector<std::vector<std::string>>& runs,
                                          const std::filesystem::path& scratch) {
    std::vector<Started> started;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Run 0 writes program-0.out and program-0.err, run 1 program-1.out and program-1.err.
        started.push_back(Start(program, runs[i], scratch, "-" + std::to_string(i)));
    }
    std::vector<ProgramRun> finished;
    // Waiting in starting order loses nothing: a child that ends early keeps its status until its
    // own wait4.
    for (const Started& one : started) finished.push_back(Finish(one));
    return finished;
}

}  // namespace dorimo::testing
