/*
 * Gathers the programs and shortcuts below a folder as one sorted list of paths. Scan walks the
 * tree with full paths and abbreviates the start menu folder only in the stored results;
 * ExpandProgramPath turns a chosen entry back into a full path.
 */
#include "browser/ProgramPickerDialog.h"

#include <algorithm>

#include "platform/Files.h"

namespace dorimo {
namespace {

std::u16string ReplaceAll(std::u16string text, std::u16string_view from, std::u16string_view to) {
    for (std::size_t at = text.find(from); at != std::u16string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Folders are followed only this deep, so that a link loop in the start menu ends.
constexpr int kDeepestFolder = 16;

void Scan(std::u16string_view folder, int depth, std::vector<std::u16string>& programs) {
    for (std::u16string_view pattern : {u"\\*.exe", u"\\*.lnk"}) {
        FileFinder files(std::u16string(folder) + std::u16string(pattern));
        while (auto found = files.Next()) {
            // A folder named like a program is not listed here, but the walk below still enters
            // it.
            if ((found->attributes & kAttributeDirectory) != 0) continue;
            programs.push_back(ReplaceAll(std::u16string(folder) + u"\\" + found->name,
                                          kStartMenuFolder, kStartMenuShort));
        }
    }
    // The starting folder has depth 0; a folder at depth 16 still has its files listed, but its
    // subfolders are skipped.
    if (depth >= kDeepestFolder) return;
    FileFinder entries(std::u16string(folder) + u"\\*");
    while (auto found = entries.Next()) {
        if ((found->attributes & kAttributeDirectory) == 0) continue;
        Scan(std::u16string(folder) + u"\\" + found->name, depth + 1, programs);
    }
}

}  // namespace

std::vector<std::u16string> ScanPrograms(std::u16string_view folder) {
    std::vector<std::u16string> programs;
    Scan(folder, 0, programs);
    // Compares UTF-16 code units of the shortened paths, so "Z" sorts before "a".
    std::sort(programs.begin(), programs.end());
    return programs;
}

std::u16string ExpandProgramPath(std::u16string_view chosen) {
    return ReplaceAll(std::u16string(chosen), kStartMenuShort, kStartMenuFolder);
}

}  // namespace dorimo
