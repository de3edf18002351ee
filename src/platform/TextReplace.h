#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// Replaces every `code` in `text` by `by` in one pass from left to right: what a replacement
// inserts is not looked at again, so codes expand once (as the date codes of names and subjects
// must).
void ReplaceEach(std::u16string& text, std::u16string_view code, std::u16string_view by);

}  // namespace dorimo
