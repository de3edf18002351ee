#include <cstdlib>
#include <cstring>
#include <span>

#include "pens/PenFile.h"

// Any bytes: either a whole set is taken from behind a good header, or the set is untouched.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    dorimo::pattern_set set = dorimo::BlankPatternSet();
    const dorimo::pattern_set before = set;
    const dorimo::PenFileStatus status = dorimo::DecodePenFile(file, set);
    if (status == dorimo::PenFileStatus::Ok) {
        if (size < dorimo::kPenFileSize ||
            std::memcmp(&set, data + dorimo::kPenHeaderSize, sizeof set) != 0) {
            std::abort();
        }
    } else if (std::memcmp(&set, &before, sizeof set) != 0) {
        std::abort();
    }
    return 0;
}
