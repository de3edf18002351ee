#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dorimo {

// The argument vector, program first, that opens `file` with `program`: an executable gets the
// file's path as its one argument; a .desktop file is started through its Exec line, split as
// the desktop entry specification quotes it (never through a shell), with %f, %F, %u and %U
// standing for the path, "%%" for "%", the other field codes dropped, and the path added at the
// end when the line names no file. Nothing when a .desktop file has no usable Exec line.
std::optional<std::vector<std::string>> OpenWithArguments(const std::filesystem::path& program,
                                                          const std::filesystem::path& file);

// Splits an Exec value into arguments and puts `file` in for its field codes; nothing when the
// quoting is broken.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec,
                                                      const std::string& file);

// Starts `program` (an absolute host path) on the file without waiting; false when it could not
// be started.
bool OpenWithProgram(const std::filesystem::path& program, const std::filesystem::path& file);

// Sends the file over Bluetooth with bluetooth-sendto when that is installed. Whether it was sent
// is not known here: only whether the program started.
enum class BeamOutcome { Started, NotInstalled, NotStarted };
BeamOutcome BeamFile(const std::filesystem::path& file);

}  // namespace dorimo
