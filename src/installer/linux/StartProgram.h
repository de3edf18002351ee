#pragma once
// Starting a program the way ShellExecute "open" starts an executable with parameters: without a
// shell, so the argument reaches the program as one argument whatever characters it holds.

#include <filesystem>

namespace carrow {

// Starts `program` with `argument` as its only argument in `workingFolder` and does not wait for
// it. Whether it started is not reported: the installer goes on either way.
void StartProgram(const std::filesystem::path& program, const std::filesystem::path& argument,
                  const std::filesystem::path& workingFolder);

}  // namespace carrow
