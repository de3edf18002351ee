#pragma once

#include <cstddef>
#include <string>

namespace dorimo {

// Overwrites memory with zeros in a way the compiler may not drop as a dead store, for key
// material and passwords that are about to go out of scope.
void SecureWipe(void* memory, std::size_t size);

// Wipes a text's characters and empties it.
template <class Char>
void WipeText(std::basic_string<Char>& text) {
    if (!text.empty()) SecureWipe(text.data(), text.size() * sizeof(Char));
    text.clear();
}

}  // namespace dorimo
