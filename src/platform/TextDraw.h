#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/PixelBuffer.h"

namespace dorimo {

// Face names are those the program asks for; "ＭＳ Ｐゴシック" stands for IPAPGothic and
// "ＭＳ ゴシック" for IPAGothic.
struct FontSpec {
    std::u16string_view face = u"ＭＳ Ｐゴシック";  // not translated: a face name
    int pixelHeight = 12;  // the character cell in pixels; negative: the em; 0: 12
    int weight = 400;      // 400 normal, 700 bold
    bool antialiased = true;
};

enum TextFormat : unsigned {
    kTextLeft = 0,
    kTextTop = 0,
    kTextCentre = 1u << 0,   // centred horizontally
    kTextVCentre = 1u << 1,  // the lines centred vertically as a block
    kTextSingleLine = 1u << 2,
};

// Draws `text` into `target` inside `bounds` with a transparent background, antialiased coverage
// blended in `colour`, clipped to `bounds` and to the buffer. "\r\n", "\n" and "\r" break lines
// unless kTextSingleLine is given; lines are `pixelHeight` apart; other control characters are
// not drawn. Returns false only when no font could be found.
bool DrawText(const PixelBuffer& target, const Rect& bounds, std::u16string_view text,
              const FontSpec& font, COLORREF colour, unsigned format);

struct TextExtent {
    std::int32_t width = 0;   // of the widest line
    std::int32_t height = 0;  // lines × pixel height
    std::int32_t ascent = 0;  // from the top of a line to its baseline
};

// The size `text` takes when drawn with the same font and format; nothing when no font exists.
std::optional<TextExtent> MeasureText(std::u16string_view text, const FontSpec& font,
                                      unsigned format = kTextLeft);

}  // namespace dorimo
