#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "imagefiles/jpeg/JpegErrors.h"
#include "platform/Files.h"

namespace dorimo {

// Large pieces of a file read: each is a system call, and the library's fast entropy decoder runs
// only while a few kilobytes lie ahead in the piece (the last ones of each go the slow way).
constexpr std::size_t kJpegFilePiece = std::size_t{64} << 10;
constexpr std::size_t kJpegOutputPiece = 4096;

// The library's data source reading an open file in pieces of kJpegFilePiece bytes. A file that
// ends early gets an end-of-image marker and the library's premature-end warning, as the
// library's own file source does.
class JpegFileSource {
  public:
    explicit JpegFileSource(File& file);
    void AttachTo(jpeg_decompress_struct& info) { info.src = &manager_; }

  private:
    static void Start(j_decompress_ptr info);
    static boolean Fill(j_decompress_ptr info);
    static void Skip(j_decompress_ptr info, long count);
    static void Stop(j_decompress_ptr info);

    jpeg_source_mgr manager_;  // first, so the library's pointer to it is a pointer to us
    File& file_;
    bool atStart_ = true;
    std::unique_ptr<JOCTET[]> piece_ = std::make_unique_for_overwrite<JOCTET[]>(kJpegFilePiece);
};

// The library's data destination appending a file to `out`: the library writes into a piece of
// our own, which is appended whenever it is full and at the end. No memory left is the library's
// fatal output-file write error, as a failed write of a file is.
class JpegMemoryDestination {
  public:
    explicit JpegMemoryDestination(std::vector<std::uint8_t>& out);
    void AttachTo(jpeg_compress_struct& info) { info.dest = &manager_; }

  private:
    static void Start(j_compress_ptr info);
    static boolean Empty(j_compress_ptr info);
    static void Finish(j_compress_ptr info);
    void OfferPiece();
    // Appends the first `written` bytes of the piece to `out`; false when there is no memory.
    bool KeepPiece(std::size_t written) noexcept;

    jpeg_destination_mgr manager_;  // first, so the library's pointer to it is a pointer to us
    std::vector<std::uint8_t>& out_;
    JOCTET piece_[kJpegOutputPiece];
};

}  // namespace dorimo
