#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/TextDraw.h"

namespace dorimo::fonts {

// One rendered glyph: coverage 0..255 for `width` × `rows` pixels, top row first, placed at
// (pen x + left, baseline - top).
struct Glyph {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t rows = 0;
    std::int32_t advance = 0;  // whole pixels
    std::vector<std::uint8_t> coverage;
};

// A font at one size: the character cell is `cellHeight` pixels with the baseline `ascent`
// pixels below its top.
class SizedFont {
  public:
    virtual ~SizedFont() = default;
    std::int32_t cellHeight = 0;
    std::int32_t ascent = 0;
    // The glyph for a character; one that the font lacks comes back empty with the font's
    // missing-glyph advance.
    virtual const Glyph& GlyphFor(char32_t character) = 0;
};

// The font lock: FreeType's library and faces are shared, so every use holds it.
std::mutex& Lock();

// The font for `spec`, loaded once and kept; nullptr when no font could be found at all.
// Call with Lock() held; the font stays valid while it is held.
SizedFont* FontFor(const FontSpec& spec);

}  // namespace dorimo::fonts
