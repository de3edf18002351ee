#pragma once

#include <cstdint>
#include <span>

namespace dorimo {

enum class InnerType;

// Whether a picture file's bytes reach the end its own structure announces: the GIF trailer after
// every block, the JPEG end-of-image marker after the last scan, the BMP pixel data that its
// headers size. A file cut short anywhere fails; what the bytes mean is left to the readers.
// The container of an encrypted picture holds no length, so this is how a cut container shows.
bool LooksWhole(InnerType type, std::span<const std::uint8_t> file);

}  // namespace dorimo
