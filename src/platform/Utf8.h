#pragma once

#include <string>
#include <string_view>

namespace dorimo {

// Host file names and texts are UTF-8; the core keeps wide text as UTF-16. An unpaired surrogate
// or an invalid byte becomes U+FFFD, so a conversion never fails.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

}  // namespace dorimo
