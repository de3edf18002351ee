#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/Host.h"
#include "settings/SettingsRecord.h"

namespace dorimo {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// The part of a file name from its first "." to the end ("a.b.gif" gives ".b.gif"), or empty.
std::u16string_view NameExtension(std::u16string_view name);

// The name that the rules propose for a picture of `size` named `name`, before its date codes
// are expanded: the pattern of the last rule of exactly that size plus the name's extension, or
// the name itself when no rule matches or the size is unknown.
std::u16string RuleName(std::u16string_view name, std::optional<PictureSize> size,
                        std::span<const RenameRule> rules);

// The proposal for the file `name` in `folder` (ending in "\"): its size read from the file
// (a BMP's cannot be, so it keeps its name), the rules applied and the date codes expanded with
// the file's creation time.
std::u16string ProposeRename(Host& host, std::u16string_view folder, std::u16string_view name,
                             const SettingsRecord& settings);

}  // namespace dorimo
