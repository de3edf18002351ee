/*
 * Supplies libjpeg with data from an open file and gathers its output in a vector. The library
 * knows only the manager structs and calls the static functions through them; these cast the
 * manager's address back to the object, which relies on it being the first member. ERREXIT leaves
 * a callback by longjmp, so the callbacks hold no objects with destructors.
 */
#include "imagefiles/jpeg/JpegStreams.h"

#include <exception>

namespace dorimo {

JpegFileSource::JpegFileSource(File& file) : manager_{}, file_(file) {
    manager_.init_source = Start;
    manager_.fill_input_buffer = Fill;
    manager_.skip_input_data = Skip;
    manager_.resync_to_restart = jpeg_resync_to_restart;
    manager_.term_source = Stop;
}

void JpegFileSource::Start(j_decompress_ptr info) {
    reinterpret_cast<JpegFileSource*>(info->src)->atStart_ = true;
}

boolean JpegFileSource::Fill(j_decompress_ptr info) {
    auto& self = *reinterpret_cast<JpegFileSource*>(info->src);
    std::size_t got = self.file_.Read(self.piece_.get(), kJpegFilePiece);
    if (got == 0) {
        // Only a file without a first byte is fatal. Later the two marker bytes FF D9 stand in for
        // the missing data, and again on each further call, so the library can finish with what it
        // has.
        if (self.atStart_) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        self.piece_[0] = 0xFF;
        self.piece_[1] = JPEG_EOI;
        got = 2;
    }
    self.manager_.next_input_byte = self.piece_.get();
    self.manager_.bytes_in_buffer = got;
    self.atStart_ = false;
    return TRUE;
}

void JpegFileSource::Skip(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = *info->src;
    if (count <= 0) return;
    // Skipping 70000 bytes with 1000 left in the buffer leaves 69000; one full piece of 65536 is
    // dropped, and the pointer then moves 3464 into the next.
    while (std::size_t(count) > manager.bytes_in_buffer) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        Fill(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= std::size_t(count);
}

// Nothing to release: the file belongs to the caller.
void JpegFileSource::Stop(j_decompress_ptr) {}

JpegMemoryDestination::JpegMemoryDestination(std::vector<std::uint8_t>& out)
    : manager_{}, out_(out) {
    manager_.init_destination = Start;
    manager_.empty_output_buffer = Empty;
    manager_.term_destination = Finish;
}

void JpegMemoryDestination::OfferPiece() {
    manager_.next_output_byte = piece_;
    manager_.free_in_buffer = kJpegOutputPiece;
}

// Turns an exception into a result, so that none crosses the library's C frames and the callers
// raise the fatal error outside the handler.
bool JpegMemoryDestination::KeepPiece(std::size_t written) noexcept {
    try {
        out_.insert(out_.end(), piece_, piece_ + written);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

void JpegMemoryDestination::Start(j_compress_ptr info) {
    reinterpret_cast<JpegMemoryDestination*>(info->dest)->OfferPiece();
}

// Called when every byte of the piece is written; the counts in the manager may be stale then.
boolean JpegMemoryDestination::Empty(j_compress_ptr info) {
    auto& self = *reinterpret_cast<JpegMemoryDestination*>(info->dest);
    if (!self.KeepPiece(kJpegOutputPiece)) ERREXIT(info, JERR_FILE_WRITE);
    self.OfferPiece();
    return TRUE;
}

void JpegMemoryDestination::Finish(j_compress_ptr info) {
    auto& self = *reinterpret_cast<JpegMemoryDestination*>(info->dest);
    // The last piece is usually part full: with 1000 of 4096 bytes free, 3096 are appended.
    if (!self.KeepPiece(kJpegOutputPiece - self.manager_.free_in_buffer)) {
        ERREXIT(info, JERR_FILE_WRITE);
    }
}

}  // namespace dorimo
