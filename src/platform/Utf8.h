#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dorimo {

// Texts on the host are UTF-8; the core keeps wide text as UTF-16. An unpaired surrogate or an
// invalid byte becomes U+FFFD, so a conversion never fails. Not for file names: two names would
// read alike.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view bytes);

// Host file names are bytes, mostly UTF-8. Each byte that is not part of UTF-8 (0x80-0xFF)
// becomes a lone surrogate U+DC80-U+DCFF, as Python's surrogateescape has it, so that every host
// name has a wide form that leads back to exactly its bytes.
std::u16string FromHostName(std::string_view bytes);
// The bytes a wide name stands for; nothing for one that stands for no host name (another lone
// surrogate, or escaped bytes that would read back as other characters).
std::optional<std::string> ToHostName(std::u16string_view name);
// A name as it is shown: an escaped byte as "\xFF" (and any other lone surrogate as "\uDC00"),
// never as a character that another name could hold.
std::u16string ShownName(std::u16string_view name);

}  // namespace dorimo
