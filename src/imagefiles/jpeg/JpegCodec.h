#pragma once

#include "imagefiles/jpeg/JpegErrors.h"

namespace dorimo {

// Owner of one of the library's codec objects. It is created empty with its error manager
// bound; jpeg_create_* runs inside a protected step, and the destructor destroys the object
// exactly once whatever happened (destroying an object the library never created is a no-op).
template <class Info, void (*Destroy)(Info*)>
class JpegCodec {
  public:
    JpegCodec() { info.err = InstallJpegErrors(errors); }
    ~JpegCodec() { Destroy(&info); }
    JpegCodec(const JpegCodec&) = delete;
    JpegCodec& operator=(const JpegCodec&) = delete;

    JpegErrorManager errors;
    Info info{};
};

using JpegDecompressor = JpegCodec<jpeg_decompress_struct, jpeg_destroy_decompress>;
using JpegCompressor = JpegCodec<jpeg_compress_struct, jpeg_destroy_compress>;

}  // namespace dorimo
