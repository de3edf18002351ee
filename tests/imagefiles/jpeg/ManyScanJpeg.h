#pragma once

#include <cstdint>
#include <vector>

namespace dorimo {

// A valid 16 × 16 greyscale progressive JPEG with `1 + 63 × 11` scans: the DC scan, then every
// AC coefficient on its own refined bit by bit. Written with libjpeg and a custom scan script.
std::vector<std::uint8_t> ManyScanGreyJpeg();

}  // namespace dorimo
