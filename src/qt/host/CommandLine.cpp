/*
 * Parses the arguments in one pass from left to right, checking each against the program's spec
 * and filling the result as it goes. The first --help, --version or error ends the pass, so
 * arguments behind it are not looked at, and what was stored before an error stays in the result.
 */
#include "qt/host/CommandLine.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace dorimo {
namespace {

// Qt's options that take a value; their values are not files of ours.
constexpr std::array<std::string_view, 7> kQtOptionsWithValue = {
    "-platform",     "-display",       "-style", "-qwindowgeometry",
    "-qwindowtitle", "-platformtheme", "-plugin"};

void PrintUsage(std::FILE* to, const CommandLineSpec& spec) {
    std::fprintf(to, "usage: %s%s%s\n", spec.program.c_str(), spec.usage.empty() ? "" : " ",
                 spec.usage.c_str());
}

void PrintHelp(const CommandLineSpec& spec) {
    PrintUsage(stdout, spec);
    std::printf("%s\n\noptions:\n", spec.summary.c_str());
    for (const auto& option : spec.options) {
        // Name and value name are joined first so that the padding applies to both: "--root DIR"
        // is 10 characters and gets 8 spaces to fill the column of 18.
        const std::string head =
            option.value.empty() ? option.name : option.name + " " + option.value;
        std::printf("  %-18s %s\n", head.c_str(), option.help.c_str());
    }
    std::printf("  %-18s %s\n  %-18s %s\n", "--help", "show this help and exit", "--version",
                "show the version and exit");
}

int Refuse(const CommandLineSpec& spec, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n", spec.program.c_str(), why.c_str());
    PrintUsage(stderr, spec);
    return 2;
}

}  // namespace

std::optional<int> ParseCommandLine(int argc, char** argv, const CommandLineSpec& spec,
                                    CommandLine& parsed) {
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help") {
            PrintHelp(spec);
            return 0;
        }
        if (argument == "--version") {
            std::printf("%s %s\n", spec.program.c_str(), spec.version.c_str());
            return 0;
        }
        if (argument.starts_with("--")) {
            const std::size_t equals = argument.find('=');
            // Without '=' the search gives npos and substr takes the whole argument; "--root=/a=b"
            // splits at the first '=' into "--root" and "/a=b".
            const std::string name = argument.substr(0, equals);
            const auto option = std::find_if(spec.options.begin(), spec.options.end(),
                                             [&](const auto& o) { return o.name == name; });
            if (option == spec.options.end()) return Refuse(spec, "unknown option " + name);
            if (option->value.empty()) {
                if (equals != std::string::npos) return Refuse(spec, name + " takes no value");
                parsed.options[name] = "";
            } else if (equals != std::string::npos) {
                parsed.options[name] = argument.substr(equals + 1);
            } else if (i + 1 < argc) {
                // The next argument is taken as the value whatever it looks like, even with
                // leading dashes; a repeated option keeps its last value.
                parsed.options[name] = argv[++i];
            } else {
                return Refuse(spec, name + " needs " + option->value);
            }
        } else if (argument.size() > 1 && argument[0] == '-') {
            if (std::find(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), argument) !=
                kQtOptionsWithValue.end()) {
                // Skips the value, which would otherwise be counted as a file.
                ++i;
            }
        } else if (static_cast<int>(parsed.files.size()) < spec.maxFiles) {
            // A lone "-" also lands here, as the one-dash branch wants more than one character.
            parsed.files.push_back(argument);
        } else {
            return Refuse(spec, "unexpected argument " + argument);
        }
    }
    return std::nullopt;
}

}  // namespace dorimo
