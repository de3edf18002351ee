#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "crypto/BlowfishContext.h"
#include "platform/Translation.h"

namespace dorimo {

// The container of a password-encrypted picture: a 32-byte enciphered header (a fixed check
// string, a zero byte, 15 filler bytes), then the plain file with every whole 256-byte piece
// enciphered (ECB, independent blocks) and its last (size mod 256) bytes stored as they are.
// The container is always 32 bytes longer than the plain file.
inline constexpr std::size_t kContainerHeaderSize = 32;
inline constexpr std::size_t kContainerPiece = 256;
inline constexpr char kContainerCheck[] = "dorimo-encrypted";
static_assert(sizeof kContainerCheck == 17, "the check string has 16 characters");

using ContainerHeader = std::array<std::uint8_t, kContainerHeaderSize>;

// Keys the cipher with the password's bytes in the handheld's code page (CP932), up to a zero
// byte; the key bytes are wiped afterwards.
void SetPasswordKey(BlowfishContext& cipher, std::u16string_view password);

// Whether every character of the password has its own bytes in CP932: one the code page lacks
// would become its default character, and "été" would key the same cipher as "?t?". The
// encrypting operations and the password dialog refuse such a password with this message.
bool PasswordFitsCodePage(std::u16string_view password);
inline constexpr ScreenText kUnusablePasswordMessage =
    Tr(u"パスワードに使用できない文字が含まれています");

ContainerHeader MakeContainerHeader(const BlowfishContext& cipher);
// The password is right when the deciphered header holds the check string and its zero byte;
// the filler is not compared.
bool ContainerHeaderMatches(const ContainerHeader& stored, const BlowfishContext& cipher);

enum class PieceDirection { Encipher, Decipher };

// Copies a source to a sink, enciphering or deciphering every whole 256-byte piece; the tail of
// fewer than 256 bytes passes unchanged. Source: `std::size_t Read(void*, std::size_t)` that fills
// the buffer unless the data end; sink: `bool Write(const void*, std::size_t)`. Platform files are
// both. Returns the number of bytes copied, or nothing when the sink refused.
template <class Source, class Sink>
std::optional<std::uint64_t> CopyPieces(Source& source, Sink& sink, const BlowfishContext& cipher,
                                        PieceDirection direction) {
    // Many pieces per read and write: the same bytes as one piece at a time, far fewer calls.
    static constexpr std::size_t kChunk = 256 * kContainerPiece;
    std::vector<std::uint8_t> chunk(kChunk);
    std::uint64_t total = 0;
    for (;;) {
        const std::size_t got = source.Read(chunk.data(), kChunk);
        const std::size_t whole = got / kContainerPiece * kContainerPiece;
        if (direction == PieceDirection::Encipher) {
            cipher.encipherBuffer(chunk.data(), whole);
        } else {
            cipher.decipherBuffer(chunk.data(), whole);
        }
        if (got > 0 && !sink.Write(chunk.data(), got)) return std::nullopt;
        total += got;
        if (got < kChunk) return total;
    }
}

// In-memory ends for CopyPieces.
class SpanSource {
  public:
    explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::size_t Read(void* into, std::size_t count) {
        const std::size_t n = std::min(count, bytes_.size());
        std::memcpy(into, bytes_.data(), n);
        bytes_ = bytes_.subspan(n);
        return n;
    }

  private:
    std::span<const std::uint8_t> bytes_;
};

class VectorSink {
  public:
    explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
    bool Write(const void* data, std::size_t count) {
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), bytes, bytes + count);
        return true;
    }

  private:
    std::vector<std::uint8_t>& out_;
};

// The whole container for a plain file, and the plain file back from a container (nothing for a
// wrong password or a container shorter than its header).
std::vector<std::uint8_t> EncipherContainer(std::span<const std::uint8_t> plain,
                                            const BlowfishContext& cipher);
std::optional<std::vector<std::uint8_t>> DecipherContainer(std::span<const std::uint8_t> container,
                                                           const BlowfishContext& cipher);

}  // namespace dorimo
