#pragma once

#include <string_view>

#include "platform/PixelBuffer.h"

namespace dorimo {

// Face names are those the program asks for; "ＭＳ Ｐゴシック" stands for IPAPGothic and
// "ＭＳ ゴシック" for IPAGothic.
struct FontSpec {
    std::u16string_view face = u"ＭＳ Ｐゴシック";
    int pixelHeight = 12;  // the height of the character cell, in pixels
    int weight = 400;      // 400 normal, 700 bold
    bool antialiased = true;
};

enum TextFormat : unsigned {
    kTextLeft = 0,
    kTextTop = 0,
    kTextCentre = 1u << 0,   // centred horizontally
    kTextVCentre = 1u << 1,  // centred vertically (with kTextSingleLine)
    kTextSingleLine = 1u << 2,
};

// Draws `text` into `target` inside `bounds` with a transparent background, clipped to `bounds`
// and to the buffer. "\r\n" and "\n" break lines unless kTextSingleLine is given. Returns false
// only when no font could be found.
bool DrawText(const PixelBuffer& target, const Rect& bounds, std::u16string_view text,
              const FontSpec& font, COLORREF colour, unsigned format);

}  // namespace dorimo
