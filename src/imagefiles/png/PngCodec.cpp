/*
 * Creates and frees libpng's structures for reading and writing, with an error routine that
 * discards the message and jumps back to PngProtected.
 */
#include "imagefiles/png/PngCodec.h"

namespace dorimo {
namespace {

[[noreturn]] void Abandon(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

}  // namespace

PngReadCodec::PngReadCodec()
    : png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, Abandon, IgnoreWarning)) {
    // If this fails, `info` stays null, ok() is false, and the destructor still frees `png`.
    if (png != nullptr) info = png_create_info_struct(png);
}

PngReadCodec::~PngReadCodec() {
    png_destroy_read_struct(&png, &info, nullptr);
}

PngWriteCodec::PngWriteCodec()
    : png(png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Abandon, IgnoreWarning)) {
    if (png != nullptr) info = png_create_info_struct(png);
}

PngWriteCodec::~PngWriteCodec() {
    png_destroy_write_struct(&png, &info);
}

}  // namespace dorimo
