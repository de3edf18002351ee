#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CliCommand.h"
#include "platform/Language.h"

namespace dorimo::cli {
namespace {

// To add a subcommand: write NameCommand.cpp defining `const CliCommand kNameCommand` (its name,
// usage lines and run function), declare it in CliCommand.h, add its file to CMakeLists.txt and
// add it here. Usage and dispatch follow from this table.
constexpr std::array kCommands = {
    &kSettingsCommand, &kInfoCommand,   &kConvertCommand, &kCommentCommand, &kEncryptCommand,
    &kDecryptCommand,  &kReduceCommand, &kMailCommand,    &kRenameCommand,
};

void PrintUsage(std::ostream& out) {
    out << "Usage: dorimo-cli COMMAND [ARGUMENTS]\n"
           "The command-line companion of dorimo.\n\n"
           "Commands:\n";
    for (const CliCommand* command : kCommands) out << command->usage;
    out << "  --help                 show this text\n"
           "  --version              show the version\n";
}

int Run(std::span<const std::string_view> arguments) {
    if (arguments.empty()) {
        // With no command the usage is an error message, so it goes to standard error; when asked
        // for, it goes to standard output.
        PrintUsage(std::cerr);
        return kExitUsage;
    }
    if (arguments[0] == "--help" || arguments[0] == "-h") {
        PrintUsage(std::cout);
        return kExitSuccess;
    }
    if (arguments[0] == "--version") {
        std::cout << "dorimo-cli " DORIMO_VERSION "\n";
        return kExitSuccess;
    }
    for (const CliCommand* command : kCommands) {
        if (command->name != arguments[0]) continue;
        const auto rest = arguments.subspan(1);
        // Looked for at any position and before the command runs, so "reduce a b --help" only
        // prints the usage of reduce.
        if (std::find(rest.begin(), rest.end(), "--help") != rest.end()) {
            std::cout << "Usage: dorimo-cli\n" << command->usage;
            return kExitSuccess;
        }
        return command->run(rest);
    }
    return ReportUsageError("unknown command '" + std::string(arguments[0]) + "'");
}

}  // namespace

int ReportError(std::string_view message) {
    std::cerr << "dorimo-cli: " << message << "\n";
    return kExitFailure;
}

int ReportUsageError(std::string_view message) {
    std::cerr << "dorimo-cli: " << message << "\nTry 'dorimo-cli --help'.\n";
    return kExitUsage;
}

}  // namespace dorimo::cli

int main(int argc, char** argv) {
    // Its own words stay English; the system's messages it passes on follow the language.
    dorimo::UseLanguageOfEnvironment();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    const int status = dorimo::cli::Run(arguments);
    std::cout.flush();
    return std::cout ? status : dorimo::cli::ReportError("cannot write the output");
}
