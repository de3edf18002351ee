/*
 * Turns a program and a picture into an argument list and starts it. For a .desktop file the text
 * passes two stages: ExecLine finds the value and undoes the file's string escapes, then
 * ExecArguments undoes the quoting and fills in the picture's path. The order matters, because the
 * quoting is itself written inside the escaped string. Beaming skips both stages and hands the
 * path straight to its program.
 */
#include "filecommands/OpenWith.h"

#include <fstream>
#include <span>

#include "platform/Launcher.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

// The Exec value of the [Desktop Entry] group, with the string escapes of the file undone.
std::optional<std::string> ExecLine(const fs::path& desktopFile) {
    // A file that cannot be opened yields no lines and so ends as one without an Exec line.
    std::ifstream in(desktopFile);
    std::string line;
    bool inEntry = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.starts_with('[')) {
            // Each group header sets this anew, so Exec lines of other groups in the file are
            // passed over.
            inEntry = line == "[Desktop Entry]";
        } else if (inEntry && line.starts_with("Exec")) {
            const std::size_t equals = line.find('=');
            // Other keys can begin with "Exec" too, so just spaces may stand between position 4
            // and the equals sign. "Exec = view" passes, while "ExecOther=view" is skipped.
            if (equals == std::string::npos || line.find_first_not_of(' ', 4) != equals) continue;
            const std::size_t start = line.find_first_not_of(' ', equals + 1);
            const std::string value = start == std::string::npos ? "" : line.substr(start);
            std::string unescaped;
            for (std::size_t i = 0; i < value.size(); ++i) {
                if (value[i] != '\\' || i + 1 == value.size()) {
                    unescaped += value[i];
                    continue;
                }
                const char next = value[++i];
                switch (next) {
                    case 's':
                        unescaped += ' ';
                        break;
                    case 'n':
                        unescaped += '\n';
                        break;
                    case 't':
                        unescaped += '\t';
                        break;
                    case 'r':
                        unescaped += '\r';
                        break;
                    case '\\':
                        unescaped += '\\';
                        break;
                    default:
                        // An unknown escape keeps its backslash, so that \" or \$ reaches
                        // ExecArguments intact and is undone there as quoting.
                        unescaped += '\\';
                        unescaped += next;
                        break;
                }
            }
            return unescaped;
        }
    }
    return std::nullopt;
}

}  // namespace

// With the file "/p/a b.png", the value "view --new %U" gives three arguments: "view", "--new" and
// "/p/a b.png". The path is put in after the splitting, so its space does not divide it.
std::optional<std::vector<std::string>> ExecArguments(std::string_view exec,
                                                      const std::string& file) {
    std::vector<std::string> arguments;
    bool namesFile = false;
    std::size_t i = 0;
    while (true) {
        while (i < exec.size() && (exec[i] == ' ' || exec[i] == '\t')) ++i;
        if (i == exec.size()) break;
        std::string argument;
        bool quoted = false;
        if (exec[i] == '"') {
            // A quoted argument: \" \` \$ \\ stand for the character; field codes do not count.
            quoted = true;
            for (++i;; ++i) {
                // The text ended before the closing quote.
                if (i == exec.size()) return std::nullopt;
                if (exec[i] == '"') break;
                if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
                argument += exec[i];
            }
            ++i;
            // A closing quote must end the argument: "a"b is refused rather than joined.
            if (i < exec.size() && exec[i] != ' ' && exec[i] != '\t') return std::nullopt;
        } else {
            for (; i < exec.size() && exec[i] != ' ' && exec[i] != '\t'; ++i) {
                // A lone percent sign at the very end has no code after it and is kept as text.
                if (exec[i] != '%' || i + 1 == exec.size()) {
                    argument += exec[i];
                    continue;
                }
                const char code = exec[++i];
                if (code == '%') {
                    argument += '%';
                } else if (code == 'f' || code == 'F' || code == 'u' || code == 'U') {
                    argument += file;
                    namesFile = true;
                }
                // Every other code (%i, %c, %k and the deprecated ones) stands for nothing here.
            }
        }
        // An unquoted argument that held nothing but a dropped code, such as %i, disappears, while
        // a quoted empty one is passed on as an empty argument.
        if (quoted || !argument.empty()) arguments.push_back(std::move(argument));
    }
    // Tested before the file is added; otherwise an empty Exec value would make the picture itself
    // the program to start.
    if (arguments.empty()) return std::nullopt;
    if (!namesFile) arguments.push_back(file);
    return arguments;
}

std::optional<std::vector<std::string>> OpenWithArguments(const fs::path& program,
                                                          const fs::path& file) {
    const std::string path = fs::absolute(file).lexically_normal().string();
    if (program.extension() != ".desktop") return std::vector<std::string>{program.string(), path};
    const std::optional<std::string> exec = ExecLine(program);
    if (!exec) return std::nullopt;
    return ExecArguments(*exec, path);
}

bool OpenWithProgram(const fs::path& program, const fs::path& file) {
    const std::optional<std::vector<std::string>> arguments = OpenWithArguments(program, file);
    if (!arguments) return false;
    // front() has an element to give: ExecArguments refuses an empty list, and a plain executable
    // yields two entries.
    return StartProgram(arguments->front(), std::span(*arguments).subspan(1));
}

BeamOutcome BeamFile(const fs::path& file) {
    const std::optional<fs::path> sendto = FindProgram("bluetooth-sendto");
    if (!sendto) return BeamOutcome::NotInstalled;
    const std::string path = fs::absolute(file).lexically_normal().string();
    // The span views the one local string as a list of one argument, so spaces in the path do not
    // split it.
    return StartProgram(*sendto, std::span(&path, 1)) ? BeamOutcome::Started
                                                      : BeamOutcome::NotStarted;
}

}  // namespace dorimo
