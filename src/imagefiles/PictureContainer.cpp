/*
 * Builds and opens password-encrypted containers in memory, and supplies the key and header steps
 * this takes. A cipher must be keyed with SetPasswordKey before it makes or checks a header. Both
 * directions run the picture data through CopyPieces after the header, so they split it into
 * pieces identically.
 */
#include "imagefiles/PictureContainer.h"

#include <string>

#include "crypto/SecureWipe.h"
#include "platform/CodePage.h"

namespace dorimo {

void SetPasswordKey(BlowfishContext& cipher, std::u16string_view password) {
    std::string key = WideToMultiByte(password);
    // Going through c_str() ends the key at the first zero byte, whatever the length of the
    // string.
    cipher.setKey(std::string_view(key.c_str()));
    SecureWipe(key.data(), key.size());
}

bool PasswordFitsCodePage(std::u16string_view password) {
    std::string bytes = WideToMultiByte(password);
    // The round trip exposes substitution: a character replaced on the way out comes back
    // different.
    const bool fits = MultiByteToWide(bytes) == password;
    SecureWipe(bytes.data(), bytes.size());
    return fits;
}

ContainerHeader MakeContainerHeader(const BlowfishContext& cipher) {
    ContainerHeader header{};  // the filler is zero bytes
    // Copies 17 bytes, the terminating zero included, which leaves 15 of the 32 as filler.
    std::memcpy(header.data(), kContainerCheck, sizeof kContainerCheck);
    cipher.encipherBuffer(header.data(), header.size());
    return header;
}

bool ContainerHeaderMatches(const ContainerHeader& stored, const BlowfishContext& cipher) {
    // Deciphering works in place, so it is done on a copy and the stored header stays intact.
    ContainerHeader plain = stored;
    cipher.decipherBuffer(plain.data(), plain.size());
    return std::memcmp(plain.data(), kContainerCheck, sizeof kContainerCheck) == 0;
}

std::vector<std::uint8_t> EncipherContainer(std::span<const std::uint8_t> plain,
                                            const BlowfishContext& cipher) {
    const ContainerHeader header = MakeContainerHeader(cipher);
    std::vector<std::uint8_t> container;
    container.reserve(kContainerHeaderSize + plain.size());
    container.assign(header.begin(), header.end());
    SpanSource source(plain);
    VectorSink sink(container);
    // The result can be ignored because VectorSink never refuses. A 600-byte file gets 512 bytes
    // enciphered and 88 copied as they are, giving 632 with the header.
    CopyPieces(source, sink, cipher, PieceDirection::Encipher);
    return container;
}

std::optional<std::vector<std::uint8_t>> DecipherContainer(std::span<const std::uint8_t> container,
                                                           const BlowfishContext& cipher) {
    // Guards the copy and the subspan below; exactly 32 bytes pass and, with the right password,
    // yield an empty file.
    if (container.size() < kContainerHeaderSize) return std::nullopt;
    ContainerHeader header;
    std::memcpy(header.data(), container.data(), header.size());
    if (!ContainerHeaderMatches(header, cipher)) return std::nullopt;
    std::vector<std::uint8_t> plain;
    plain.reserve(container.size() - kContainerHeaderSize);
    SpanSource source(container.subspan(kContainerHeaderSize));
    VectorSink sink(plain);
    CopyPieces(source, sink, cipher, PieceDirection::Decipher);
    return plain;
}

}  // namespace dorimo
