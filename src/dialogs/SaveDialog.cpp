/*
 * Preselects folder, name, format and quality from the picture's path and the settings, checks the
 * choice and builds the target path from it. The format list is built in the constructor and read
 * back by FormatFor, so the two must agree on the order of entries. TargetPath relies on a valid
 * folderIndex, which Ok checks first.
 */
#include "dialogs/SaveDialog.h"

#include <algorithm>

#include "platform/NameMatch.h"
#include "platform/Utf8.h"

namespace dorimo {
namespace {

// Changes ASCII letters only, which is enough to find the extensions.
std::u16string UpperCased(std::u16string_view text) {
    std::u16string upper(text);
    for (char16_t& c : upper) {
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    }
    return upper;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

// Characters no file name may hold here or on the handheld's storage.
bool IsForbiddenInName(char16_t c) {
    return c < 0x20 || c == 0x7F ||
           std::u16string_view(u"\\/:*?\"<>|").find(c) != std::u16string_view::npos;
}

}  // namespace

SaveDialog::SaveDialog(Host& host, const SettingsRecord& settings, int paletteCount,
                       std::u16string_view path)
    : host_(host), paletteCount_(paletteCount) {
    for (const PathField& folder : settings.UsedFolders()) folders_.emplace_back(folder.View());
    // Jpeg has to stay the first entry, since QualityEnabled and FormatFor both take index 0 for
    // it.
    formats_.emplace_back(u"Jpeg");
    if (paletteCount_ > 0) formats_.emplace_back(u"Gif");
    formats_.emplace_back(u"Bmp");

    const std::u16string upper = UpperCased(path);
    if (upper.find(u".BMP") != std::u16string::npos) {
        // Gif takes entry 1 on a palette picture and moves Bmp to 2; without it Bmp is entry 1.
        formatIndex = paletteCount_ > 0 ? 2 : 1;
    } else if (upper.find(u".GIF") != std::u16string::npos && paletteCount_ > 0) {
        formatIndex = 1;
    } else {
        formatIndex = 0;
    }

    name = std::u16string(path);
    if (const std::size_t slash = path.rfind(u'\\'); slash != std::u16string_view::npos) {
        // The separator stays on the folder part, so "\Pics\" does not match a stored "\Pics2\".
        const std::u16string_view folderPart = path.substr(0, slash + 1);
        name = std::u16string(path.substr(slash + 1));
        const auto found =
            std::find_if(folders_.begin(), folders_.end(), [&](const std::u16string& folder) {
                return StartsWithIgnoringCase(folder, folderPart);
            });
        // With no match folderIndex stays -1, which Ok refuses until a folder is chosen.
        if (found != folders_.end()) folderIndex = static_cast<int>(found - folders_.begin());
    }
    // The name ends before its first period; TargetPath adds the extension of the chosen format.
    if (const std::size_t period = name.find(u'.'); period != std::u16string::npos) {
        name.resize(period);
    }

    qualityIndex = QualityIndexFor(settings.jpegQuality);
}

int SaveDialog::QualityIndexFor(int rememberedQuality) {
    // A remembered 7 gives entry 2, which is "7"; anything above 10 gives the last entry, "10";
    // anything below 5 gives entry 3, "8".
    return rememberedQuality < kLowestQuality
               ? 3
               : std::min(rememberedQuality - kLowestQuality, int(kQualities.size()) - 1);
}

bool SaveDialog::Ok() {
    // Only the first rule broken is reported, so one press of OK shows at most one message.
    const ScreenText* refusal = nullptr;
    if (name.size() > kMaxNameLength) {
        refusal = &kNameTooLong;
    } else if (folderIndex < 0 || folderIndex >= static_cast<int>(folders_.size())) {
        refusal = &kNoFolder;
    } else if (name.empty()) {
        refusal = &kNoName;
    } else if (!IsPlainFileName(name)) {
        refusal = &kBadName;
    }
    if (refusal == nullptr) return true;
    host_.ShowMessage(*refusal, MessageButtons::Ok, MessageIcon::Warning);
    return false;
}

std::u16string SaveDialog::TargetPath() const {
    // at() throws for an index outside the list, so this is for use after Ok has returned true.
    std::u16string path = folders_.at(static_cast<std::size_t>(folderIndex));
    // Stored folders may come with or without the closing separator; the path gets exactly one
    // added where it is missing.
    if (!path.ends_with(u'\\')) path += u'\\';
    path += name;
    switch (Format()) {
        case SaveFormat::Jpeg:
            return path + u".jpg";
        case SaveFormat::Bmp:
            return path + u".bmp";
        case SaveFormat::Png:  // not among the handheld's formats, so never chosen here
            return path + u".png";
        case SaveFormat::Gif:
            break;
    }
    return path + u".gif";
}

SaveFormat SaveDialog::FormatFor(int formatIndex, int paletteCount) {
    switch (formatIndex) {
        case 0:
            return SaveFormat::Jpeg;
        case 1:
            return paletteCount > 0 ? SaveFormat::Gif : SaveFormat::Bmp;
        case 2:
            return SaveFormat::Bmp;
        default:
            return SaveFormat::Gif;
    }
}

bool SaveDialog::IsPlainFileName(std::u16string_view name) {
    // Two periods in a row are refused anywhere in the name, not just as the whole of it.
    if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
    if (std::any_of(name.begin(), name.end(), IsForbiddenInName)) return false;
    // Whole surrogate pairs, and the escaped bytes of a listed name that is not UTF-8.
    return ToHostName(name).has_value();
}

}  // namespace dorimo
