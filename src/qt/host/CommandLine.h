#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dorimo {

// What a desktop program accepts on its command line, for its help and usage texts.
struct CommandLineSpec {
    std::string program;  // "nibwell"
    std::string usage;    // what follows the program's name: "[FILE.pen]"
    std::string summary;  // one line on what the program does
    std::string version;
    struct Option {
        std::string name;   // "--wide"
        std::string value;  // the value's name ("DIR"), empty for a switch
        std::string help;
    };
    std::vector<Option> options;
    int maxFiles = 1;
};

struct CommandLine {
    std::map<std::string, std::string> options;  // switches map to ""
    std::vector<std::string> files;

    bool Has(const std::string& option) const { return options.contains(option); }
};

// Reads the arguments before the application exists, so that answers need no display. --help and
// --version print to standard output and give 0; an unknown option, a missing value or too many
// files print the usage line to standard error and give 2; otherwise the parsed line is stored
// and nothing is returned. Qt's own options (one dash) are left for QApplication.
std::optional<int> ParseCommandLine(int argc, char** argv, const CommandLineSpec& spec,
                                    CommandLine& parsed);

}  // namespace dorimo
