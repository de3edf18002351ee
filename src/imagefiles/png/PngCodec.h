#pragma once

// clang-format off
#include <csetjmp>
#include <png.h>
// clang-format on

namespace dorimo {

// Owner of libpng's read or write structures with the program's error routines: a fatal error
// abandons the call back to the PngProtected() that started it, and warnings (an unknown sRGB
// profile, a damaged ancillary chunk that is skipped) are dropped, as the picture is still right.
// The structures are destroyed exactly once, whatever happened.
class PngReadCodec {
  public:
    PngReadCodec();
    ~PngReadCodec();
    PngReadCodec(const PngReadCodec&) = delete;
    PngReadCodec& operator=(const PngReadCodec&) = delete;
    bool ok() const { return png != nullptr && info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

class PngWriteCodec {
  public:
    PngWriteCodec();
    ~PngWriteCodec();
    PngWriteCodec(const PngWriteCodec&) = delete;
    PngWriteCodec& operator=(const PngWriteCodec&) = delete;
    bool ok() const { return png != nullptr && info != nullptr; }

    png_structp png = nullptr;
    png_infop info = nullptr;
};

// Runs `step`, which calls libpng, under the codec's error routine: true when it ran to the end,
// false when a fatal error abandoned it. The step must not hold C++ objects with destructors: an
// error leaves it by longjmp.
template <class Step>
bool PngProtected(png_structp png, Step&& step) {
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    step();
    return true;
}

}  // namespace dorimo
