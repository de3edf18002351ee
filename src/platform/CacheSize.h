#pragma once

#include <cstddef>
#include <string_view>

namespace dorimo {

// The size in bytes of the processor's largest data cache (its last level), as the system
// describes it: the kernel's description of the caches of the first processor, else what the C
// library reads from the processor; 0 when neither tells. Asked once.
std::size_t LargestCacheBytes();

// A size as the kernel writes a cache's: a number with K, M or G behind it ("32768K"); 0 for
// anything else.
std::size_t CacheSizeOfText(std::string_view text);

}  // namespace dorimo
