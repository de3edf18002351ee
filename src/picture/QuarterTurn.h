#pragma once

#include "platform/PixelBuffer.h"

namespace dorimo {

// The ways a quarter turn of a whole buffer can be made: pixel by pixel, or in blocks of 16 × 16
// pixels transposed in the vector registers of AVX2 or of AVX-512 (with its byte permutes). All
// give the same bytes; the blocks are many times faster.
enum class QuarterTurnWay { Pixels, Avx2Blocks, Avx512Blocks };

// Whether this processor can go `way` (pixel by pixel it always can).
bool ProcessorHas(QuarterTurnWay way);
// The fastest way this processor has.
QuarterTurnWay FastestQuarterTurn();

// Writes `source` turned a quarter right (clockwise) or left into `target`, which must be
// source.height × source.width, going `way`, which the processor must have. Only the pixels of
// `target` are written: the bytes that pad its rows stay as they are.
void TurnQuarterBy(QuarterTurnWay way, const PixelBuffer& source, const PixelBuffer& target,
                   bool right);

}  // namespace dorimo
