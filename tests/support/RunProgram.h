#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dorimo::testing {

struct ProgramRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
    long peakMemoryKiB = 0;  // the largest resident set the program had
};

// Runs a built program with these arguments and the current environment, no standard input,
// its output captured through files in `scratch` (which must be writable by whoever runs it).
ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& scratch);

// RunProgram as an ordinary user (nobody, when the tests run as root), from a copy of the program
// in `scratch`, since the build folder may lie where that user cannot go (a checkout in root's
// own 0700 home). `scratch` must be a folder that user may reach and write in. Nothing when root
// cannot be given up here.
std::optional<ProgramRun> RunProgramWithoutRoot(const std::string& program,
                                                const std::vector<std::string>& arguments,
                                                const std::filesystem::path& scratch);

// Starts the program once for each list of arguments, all before waiting for any, and gives
// their runs in the same order; the outputs go through files numbered in `scratch`.
std::vector<ProgramRun> RunProgramsAtOnce(const std::string& program,
                                          const std::vector<std::vector<std::string>>& runs,
                                          const std::filesystem::path& scratch);

}  // namespace dorimo::testing
