/*
 * Finds the largest data cache by reading the kernel's cache entries one after another and parsing
 * their sizes, turns to sysconf when that yields 0, and keeps the answer for the whole run.
 */
#include "platform/CacheSize.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace dorimo {

namespace {

std::string FirstLine(const std::string& path) {
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);
    return line;
}

// The kernel's answer is preferred: the C library's can be far off inside a virtual machine (one
// said 384 MiB of a processor whose last level holds 32 MiB).
std::size_t KernelsLargestCache() {
    std::size_t largest = 0;
    for (int index = 0;; ++index) {
        const std::string cache =
            "/sys/devices/system/cpu/cpu0/cache/index" + std::to_string(index) + "/";
        const std::string type = FirstLine(cache + "type");
        // A missing file also reads as an empty line, so the first index without a type ends the
        // search.
        if (type.empty()) return largest;
        if (type != "Instruction")
            largest = std::max(largest, CacheSizeOfText(FirstLine(cache + "size")));
    }
}

std::size_t LibrarysLargestCache() {
    // Ordered from the outermost level inwards; the first positive answer wins.
    for (int name : {_SC_LEVEL4_CACHE_SIZE, _SC_LEVEL3_CACHE_SIZE, _SC_LEVEL2_CACHE_SIZE}) {
        const long size = sysconf(name);
        if (size > 0) return static_cast<std::size_t>(size);
    }
    return 0;
}

}  // namespace

std::size_t CacheSizeOfText(std::string_view text) {
    std::size_t number = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        // Stops a long run of digits before the multiplication can wrap.
        if (number > (std::size_t{1} << 40)) return 0;
        number = number * 10 + static_cast<std::size_t>(text[digits] - '0');
    }
    // Exactly one character must follow the digits: "32768K" gives 32768 << 10 = 33554432, while
    // "32768" and "512KB" give 0.
    if (digits == 0 || text.size() != digits + 1) return 0;
    switch (text[digits]) {
        case 'K':
            return number << 10;
        case 'M':
            return number << 20;
        case 'G':
            return number << 30;
        default:
            return 0;
    }
}

std::size_t LargestCacheBytes() {
    // A static local is initialised once even with several threads calling, and a result of 0 is
    // kept too.
    static const std::size_t largest = [] {
        const std::size_t kernels = KernelsLargestCache();
        return kernels > 0 ? kernels : LibrarysLargestCache();
    }();
    return largest;
}

}  // namespace dorimo
