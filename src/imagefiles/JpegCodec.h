#pragma once

#include "imagefiles/JpegErrors.h"

namespace dorimo {

// Owners of the library's codec objects. Each is created empty with its error manager bound;
// jpeg_create_* runs inside a protected step, and the destructor destroys the object exactly once
// whatever happened (destroying an object the library never created is a no-op).
class JpegDecompressor {
  public:
    explicit JpegDecompressor(Host& host) { info.err = InstallJpegErrors(errors, host); }
    ~JpegDecompressor() { jpeg_destroy_decompress(&info); }
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;

    JpegErrorManager errors;
    jpeg_decompress_struct info{};
};

class JpegCompressor {
  public:
    explicit JpegCompressor(Host& host) { info.err = InstallJpegErrors(errors, host); }
    ~JpegCompressor() { jpeg_destroy_compress(&info); }
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;

    JpegErrorManager errors;
    jpeg_compress_struct info{};
};

}  // namespace dorimo
