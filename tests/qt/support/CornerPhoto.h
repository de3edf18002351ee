#pragma once

#include <QRgb>

#include "picture/Picture.h"

namespace dorimo::qttest {

// A photo to see whole: grey with a coloured square in each corner, red top left, green top
// right, blue bottom left, yellow bottom right.
inline constexpr COLORREF kCornerRed = MakeColour(220, 30, 30);
inline constexpr COLORREF kCornerGreen = MakeColour(30, 200, 40);
inline constexpr COLORREF kCornerBlue = MakeColour(30, 40, 220);
inline constexpr COLORREF kCornerYellow = MakeColour(230, 220, 30);
inline constexpr COLORREF kCornerGrey = MakeColour(150, 150, 150);

// False when there is no memory for the surface.
bool PaintCornerPhoto(Picture& photo, int width, int height, int square);

// Whether a shown pixel is the colour, give or take what JPEG and scaling make of it.
bool NearColour(QRgb shown, COLORREF expected);

}  // namespace dorimo::qttest
