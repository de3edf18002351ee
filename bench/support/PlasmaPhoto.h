#pragma once

#include "picture/Picture.h"

namespace dorimo::bench {

// A photo-like picture of `width` × `height`: ImageMagick's seeded plasma, blurred, made once a
// run as a binary PPM in the benchmark folder and read from there.
void LoadPlasmaPhoto(Picture& picture, int width, int height);

}  // namespace dorimo::bench
