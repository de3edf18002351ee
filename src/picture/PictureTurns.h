#pragma once

#include "picture/Picture.h"
#include "platform/PixelBuffer.h"

namespace dorimo {

// The canvas's turns of a whole picture: a quarter turn left (counter-clockwise) or right
// (clockwise), a flip left to right (a mirror image) or upside down. Each moves pixels only, so
// the colours stay and each is undone exactly by another turn.
enum class Turn { Left, Right, Mirror, UpsideDown };

// The turn that undoes `turn`.
Turn Inverse(Turn turn);

// Writes `source` turned a quarter left or right into `target`, which must be
// source.height × source.width.
void TurnQuarter(const PixelBuffer& source, const PixelBuffer& target, Turn turn);
// Flips `buffer` in place, left to right or upside down.
void Flip(const PixelBuffer& buffer, Turn turn);

// Turns the picture's surface: a quarter turn gives it a new surface of the turned size, a flip
// works in place; the undo surface follows. False, changing nothing, without a surface or when
// no memory is left for the turned one.
bool TurnPicture(Picture& picture, Turn turn);

}  // namespace dorimo
