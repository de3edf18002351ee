#pragma once

#include "imagefiles/gif/GifBlocks.h"
#include "picture/Picture.h"

namespace dorimo {

// A transparent index no index byte can take: the frame has no transparent colour.
constexpr int kNoTransparentIndex = 512;

// The frame's colour table: its local one when it has one, else the global table.
GifColourTable FrameColourTable(ByteSpan file, const GifImage& image,
                                const GifColourTable& globalTable);
// Makes the table the picture's palette.
void TakeOverPalette(Picture& picture, const GifColourTable& table);

// Decodes the frame straight from the file and draws it, a run of rows at a time, into the
// picture's surface at the frame's place: rows in their proper order also for interlaced frames,
// pixels of the transparent index left as they were, pixels outside the picture skipped. False only
// when the memory for the frame cannot be had.
// What becomes of the pixels of a frame whose data ends early: they keep what lies below, or
// turn black, for a first frame drawn on a surface that still holds an earlier picture.
enum class GifFrameRest { KeepBelow, Black };

bool DrawGifFrame(Picture& picture, ByteSpan file, const GifImage& image,
                  const GifColourTable& table, int transparentIndex,
                  GifFrameRest rest = GifFrameRest::KeepBelow);

// Shows the frame of an image block: its colour table becomes the palette, the frame is drawn
// and `nextFramePos` points just behind it. False as DrawGifFrame.
bool ShowGifFrame(Picture& picture, ByteSpan file, const GifScreen& screen, const GifBlock& block,
                  int transparentIndex, GifFrameRest rest = GifFrameRest::KeepBelow);

}  // namespace dorimo
