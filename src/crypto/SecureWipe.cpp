/*
 * Zeroes memory through explicit_bzero, which glibc and the BSDs provide.
 */
#include "crypto/SecureWipe.h"

#include <string.h>

namespace dorimo {

void SecureWipe(void* memory, std::size_t size) {
    explicit_bzero(memory, size);
}

}  // namespace dorimo
