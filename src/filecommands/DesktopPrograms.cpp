/*
 * Lists the programs below the application folders as marked texts and turns a chosen text back
 * into a full path. Both directions need the same folder list in the same order, since a text
 * holds only the path inside its folder and the first folder that has it wins.
 */
#include "filecommands/DesktopPrograms.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <sstream>
#include <system_error>

#include "platform/Utf8.h"

namespace dorimo {
namespace {

namespace fs = std::filesystem;

fs::path FromEnvironment(const char* name, const fs::path& otherwise) {
    const char* value = std::getenv(name);
    // An unset, empty or relative value gives the fallback.
    return value != nullptr && value[0] == '/' ? fs::path(value) : otherwise;
}

bool IsProgram(const fs::directory_entry& entry) {
    std::error_code error;
    if (!entry.is_regular_file(error)) return false;
    // A .desktop file counts without execute permission; other files need it.
    return entry.path().extension() == ".desktop" || access(entry.path().c_str(), X_OK) == 0;
}

}  // namespace

std::vector<fs::path> ApplicationFolders() {
    const char* home = std::getenv("HOME");
    std::vector<fs::path> folders = {
        FromEnvironment("XDG_DATA_HOME", fs::path(home != nullptr ? home : "/") / ".local/share") /
        "applications"};
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs != nullptr && dirs[0] != '\0' ? dirs
                                                               : "/usr/local/share:/usr/share");
    for (std::string folder; std::getline(list, folder, ':');) {
        if (!folder.empty() && folder[0] == '/')
            folders.push_back(fs::path(folder) / "applications");
    }
    return folders;
}

std::vector<std::u16string> ScanPrograms(const std::vector<fs::path>& folders) {
    std::set<std::u16string> found;
    for (const fs::path& folder : folders) {
        std::error_code error;
        fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                              error);
        // A missing folder sets the error at once and is passed over; an error during the walk
        // ends this folder but keeps what was found.
        for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
            // Depth 0 is the folder's own content, so entries at depth 9 are still listed but not
            // entered. This must come before the program test, which skips directories.
            if (walk.depth() > 8) walk.disable_recursion_pending();
            if (!IsProgram(*walk)) continue;
            const std::string inside = walk->path().lexically_relative(folder).string();
            const std::u16string wide = FromUtf8(inside);
            // A name that does not survive the conversion to UTF-16 and back is left out, as
            // ProgramPath could not find its file again.
            if (ToUtf8(wide) == inside) found.insert(std::u16string(kStartMenuMark) + u"/" + wide);
        }
    }
    return {found.begin(), found.end()};
}

std::u16string ProgramPath(std::u16string_view programText, const std::vector<fs::path>& folders) {
    if (!programText.starts_with(kStartMenuMark) || folders.empty())
        return std::u16string(programText);
    // "ST:/x" leaves "/x"; its slash must go, because joining an absolute path would discard the
    // folder.
    std::string inside = ToUtf8(programText.substr(kStartMenuMark.size()));
    while (inside.starts_with('/')) inside.erase(0, 1);
    const auto holder = std::find_if(folders.begin(), folders.end(), [&](const fs::path& folder) {
        std::error_code error;
        return fs::exists(folder / inside, error);
    });
    return FromUtf8(((holder != folders.end() ? *holder : folders.front()) / inside).string());
}

}  // namespace dorimo
