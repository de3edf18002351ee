#pragma once

#include <cstddef>

namespace dorimo {

// Overwrites memory with zeros in a way the compiler may not drop as a dead store, for key
// material and passwords that are about to go out of scope.
void SecureWipe(void* memory, std::size_t size);

}  // namespace dorimo
