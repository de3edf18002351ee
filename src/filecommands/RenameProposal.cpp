/*
 * Builds a suggested file name from a picture's pixel size. The size read from the file selects a
 * rule's pattern, and codes are expanded last, so those in a pattern and in a kept name are
 * treated alike.
 */
#include "filecommands/RenameProposal.h"

#include "dialogs/PictureMessages.h"
#include "filecommands/NameCodes.h"
#include "imagefiles/PictureInfo.h"

namespace dorimo {

std::u16string_view NameExtension(std::u16string_view name) {
    const std::size_t dot = name.find(u'.');
    return dot == std::u16string_view::npos ? std::u16string_view() : name.substr(dot);
}

std::u16string RuleName(std::u16string_view name, std::optional<PictureSize> size,
                        std::span<const RenameRule> rules) {
    std::u16string proposal(name);
    if (!size) return proposal;
    for (const RenameRule& rule : rules) {
        if (rule.ruleWidth == size->width && rule.ruleHeight == size->height) {
            // The loop runs on after a match, so a later rule overwrites an earlier one; pattern
            // "P" turns "a.b.gif" into "P.b.gif".
            proposal =
                std::u16string(rule.namePattern.View()) + std::u16string(NameExtension(name));
        }
    }
    return proposal;
}

std::u16string ProposeRename(Host& host, std::u16string_view folder, std::u16string_view name,
                             const SettingsRecord& settings) {
    const std::u16string path = std::u16string(folder) + std::u16string(name);
    std::optional<PictureSize> size;
    PictureInfo info;
    const PictureResult read = ReadPictureInfo(path, info, true);
    ShowLibraryMessages(host, read);
    // After a failed read the size stays empty, which makes RuleName hand the name back.
    if (read) size = PictureSize{info.width, info.height};
    return ExpandNameCodes(RuleName(name, size, settings.UsedRenameRules()), path);
}

}  // namespace dorimo
