#include "imagefiles/jpeg/JpegStreams.h"

#include <algorithm>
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
    std::size_t got = self.file_.Read(self.piece_, kJpegStreamPiece);
    if (got == 0) {
        if (self.atStart_) ERREXIT(info, JERR_INPUT_EMPTY);
        WARNMS(info, JWRN_JPEG_EOF);
        self.piece_[0] = 0xFF;
        self.piece_[1] = JPEG_EOI;
        got = 2;
    }
    self.manager_.next_input_byte = self.piece_;
    self.manager_.bytes_in_buffer = got;
    self.atStart_ = false;
    return TRUE;
}

void JpegFileSource::Skip(j_decompress_ptr info, long count) {
    jpeg_source_mgr& manager = *info->src;
    if (count <= 0) return;
    while (std::size_t(count) > manager.bytes_in_buffer) {
        count -= static_cast<long>(manager.bytes_in_buffer);
        Fill(info);
    }
    manager.next_input_byte += count;
    manager.bytes_in_buffer -= std::size_t(count);
}

void JpegFileSource::Stop(j_decompress_ptr) {}

JpegMemoryDestination::JpegMemoryDestination(std::vector<std::uint8_t>& out)
    : manager_{}, out_(out) {
    manager_.init_destination = Start;
    manager_.empty_output_buffer = Empty;
    manager_.term_destination = Finish;
}

bool JpegMemoryDestination::MakeRoom(std::size_t used) noexcept {
    try {
        out_.resize(std::max(used + kJpegStreamPiece, 2 * out_.size()));
    } catch (const std::exception&) {
        return false;
    }
    manager_.next_output_byte = out_.data() + used;
    manager_.free_in_buffer = out_.size() - used;
    return true;
}

void JpegMemoryDestination::Start(j_compress_ptr info) {
    auto& self = *reinterpret_cast<JpegMemoryDestination*>(info->dest);
    if (!self.MakeRoom(self.out_.size())) ERREXIT(info, JERR_FILE_WRITE);
}

// Called when every byte of the room is written.
boolean JpegMemoryDestination::Empty(j_compress_ptr info) {
    auto& self = *reinterpret_cast<JpegMemoryDestination*>(info->dest);
    if (!self.MakeRoom(self.out_.size())) ERREXIT(info, JERR_FILE_WRITE);
    return TRUE;
}

void JpegMemoryDestination::Finish(j_compress_ptr info) {
    auto& self = *reinterpret_cast<JpegMemoryDestination*>(info->dest);
    self.out_.resize(self.out_.size() - self.manager_.free_in_buffer);
}

}  // namespace dorimo
