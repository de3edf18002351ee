#pragma once

#include "support/RunProgram.h"

namespace dorimo::testing {

using CliRun = ProgramRun;

// Runs the built dorimo-cli with these arguments, its output captured through files in `scratch`.
inline CliRun RunCli(const std::vector<std::string>& arguments,
                     const std::filesystem::path& scratch) {
    return RunProgram(DORIMO_CLI_PROGRAM, arguments, scratch);
}

}  // namespace dorimo::testing
