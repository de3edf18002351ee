#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dorimo::testing {

struct CliRun {
    int exitStatus = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the built dorimo-cli with these arguments and the current environment, its output
// captured through files in `scratch`.
CliRun RunCli(const std::vector<std::string>& arguments, const std::filesystem::path& scratch);

}  // namespace dorimo::testing
