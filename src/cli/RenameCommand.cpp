/*
 * Renames the given files one after another by the stored rules. RunRename reads the whole command
 * line, loads the settings once and hands each file to RenameOne, which gets the proposed name,
 * checks it and only then moves the file. A file that fails is reported and the others still get
 * their turn.
 */
#include <iostream>
#include <string>
#include <vector>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "cli/PrintableText.h"
#include "dialogs/RenameDialog.h"
#include "dialogs/SaveDialog.h"
#include "filecommands/RenameProposal.h"
#include "platform/Files.h"
#include "platform/Utf8.h"
#include "settings/SettingsFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

// Renames one file as the browser's NAME proposes it; prints "old -> new" once it is done.
int RenameOne(Host& host, const fs::path& file, const SettingsRecord& settings, bool dryRun) {
    const std::optional<std::u16string> path = PlaceFile(file);
    if (!path || !FileExists(*path)) return ReportError("rename: cannot find " + Quoted(file));
    // The placed path begins with a single backslash, so "\a.bmp" gives "a.bmp"; the checks and
    // the move below put that root back in front of the proposal.
    const std::u16string name = path->substr(1);
    const std::u16string proposal = ProposeRename(host, u"\\", name, settings);
    if (!RenameDialog::HasName(proposal)) {
        return ReportError("rename: the rule gives " + Quoted(file) +
                           " no name, only an extension: " + PrintableText(proposal));
    }
    // A stored pattern may hold anything: the new name must still be one file in this folder.
    const std::optional<std::string> hostName = ToHostName(proposal);
    if (!SaveDialog::IsPlainFileName(proposal) || !hostName) {
        return ReportError("rename: the rule gives " + Quoted(file) +
                           " a name that is no plain file name: " + PrintableText(proposal));
    }
    const fs::path renamed = file.parent_path() / *hostName;
    // An unchanged name skips this block, since the existence check would find the file itself; it
    // still prints its line and counts as success.
    if (proposal != name) {
        if (FileExists(u"\\" + proposal) || FolderExists(u"\\" + proposal)) {
            return ReportError("rename: " + Quoted(renamed) + " exists already; " + Quoted(file) +
                               " keeps its name");
        }
        // A dry run has passed the same checks by now and leaves out only the move.
        if (!dryRun && !MoveFile(*path, u"\\" + proposal)) {
            return ReportError("rename: cannot rename " + Quoted(file));
        }
    }
    std::cout << PrintableName(file) << " -> " << PrintableName(renamed) << "\n";
    return kExitSuccess;
}

int RunRename(std::span<const std::string_view> arguments) {
    std::vector<fs::path> files;
    bool dryRun = false;
    // Options may follow files, and an unknown one ends the command before anything is renamed.
    for (std::string_view argument : arguments) {
        if (argument == "--dry-run") {
            dryRun = true;
        } else if (argument.starts_with("--")) {
            return ReportUsageError("rename: unknown option '" + std::string(argument) + "'");
        } else {
            files.emplace_back(argument);
        }
    }
    if (files.empty()) return ReportUsageError("rename: give the files to rename");
    SettingsRecord settings;
    LoadSettings(settings);
    ConsoleHost host;
    int status = kExitSuccess;
    for (const fs::path& file : files) {
        // One failure makes the whole status a failure, but earlier renames stay done.
        if (RenameOne(host, file, settings, dryRun) != kExitSuccess) status = kExitFailure;
    }
    return status;
}

}  // namespace

const CliCommand kRenameCommand = {
    "rename",
    "  rename FILE... [--dry-run]\n"
    "                         rename pictures by the stored rename rules, never over another\n"
    "                         file, printing \"old -> new\"; --dry-run only prints\n",
    RunRename,
};

}  // namespace dorimo::cli
