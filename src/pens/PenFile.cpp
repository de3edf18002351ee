/*
 * Converts a pattern_set to and from the bytes of a pen file and reports the outcome to the user.
 * Loading runs from LoadPenFile through ReadPenFile, which gathers the bytes, to DecodePenFile,
 * which alone decides whether the caller's set is overwritten. Both writers refresh the widths in
 * the caller's set, build all the bytes in memory and hand them to one shared save step.
 */
#include "pens/PenFile.h"

#include <cstring>

#include "platform/Files.h"
#include "platform/Host.h"
#include "platform/ReplaceFile.h"
#include "platform/Translation.h"

namespace dorimo {
namespace {

constexpr std::u16string_view kMagic = u"QKPENDATA100";
constexpr std::size_t kMagicBytes = (kMagic.size() + 1) * 2;  // with its NUL
static_assert(kMagicBytes == 26);

constexpr ScreenText kSaved = Tr(u"保存しました");
constexpr ScreenText kCreateFailed = Tr(u"ファイル作成に失敗しました");

// Needs at least kMagicBytes bytes. Each unit is put together low byte first, whatever the host's
// byte order, and the loop runs one past the text so that the NUL must match too: a header going
// on as "QKPENDATA1001" is refused.
bool MagicMatches(std::span<const std::uint8_t> header) {
    for (std::size_t i = 0; i <= kMagic.size(); ++i) {
        const char16_t expected = i < kMagic.size() ? kMagic[i] : u'\0';
        const char16_t found = static_cast<char16_t>(header[2 * i] | header[2 * i + 1] << 8);
        if (found != expected) return false;
    }
    return true;
}

// Replaces the file whole and tells the user how it went.
bool SaveWithMessages(Host& host, std::u16string_view path, std::span<const std::uint8_t> bytes) {
    // ReplaceFileContents gives a value that tests false on success, hence the negation.
    const bool saved = !ReplaceFileContents(path, bytes, ReplaceOptions::KeepOld());
    host.ShowMessage(saved ? kSaved : kCreateFailed, MessageButtons::Ok);
    return saved;
}

}  // namespace

const PenFileMessages kCanvasPenFileMessages{
    Tr(u"ペンファイルを開けません"),
    Tr(u"ペンファイルが未サポートの形式です"),
    Tr(u"ペンデータの読み込みに失敗しました"),
};
const PenFileMessages kEditorPenFileMessages{
    Tr(u"ファイルを開けません"),
    Tr(u"ファイルが未サポートの形式です"),
    Tr(u"データの読み込みに失敗しました"),
};

PenFileStatus DecodePenFile(std::span<const std::uint8_t> file, pattern_set& into) {
    // The size test must come first, as first() requires that many bytes to exist. Header bytes 26
    // to 63 are not looked at.
    if (file.size() < kPenHeaderSize || !MagicMatches(file.first(kMagicBytes))) {
        return PenFileStatus::Unsupported;
    }
    if (file.size() < kPenFileSize) return PenFileStatus::ReadFailed;
    std::memcpy(&into, file.data() + kPenHeaderSize, sizeof(pattern_set));
    return PenFileStatus::Ok;
}

std::array<std::uint8_t, kPenFileSize> EncodePenFile(const pattern_set& set) {
    // Zero-filled at the start, so the loop can leave out the magic's NUL and the rest of the
    // header.
    std::array<std::uint8_t, kPenFileSize> bytes{};
    for (std::size_t i = 0; i < kMagic.size(); ++i) {
        bytes[2 * i] = static_cast<std::uint8_t>(kMagic[i]);
        bytes[2 * i + 1] = static_cast<std::uint8_t>(kMagic[i] >> 8);
    }
    std::memcpy(bytes.data() + kPenHeaderSize, &set, sizeof(pattern_set));
    return bytes;
}

PenFileStatus ReadPenFile(std::u16string_view path, pattern_set& into) {
    File file = File::OpenForReading(path);
    if (!file.IsOpen()) return PenFileStatus::CannotOpen;
    // Only the first kPenFileSize bytes matter; a longer file's tail is never read.
    std::array<std::uint8_t, kPenFileSize> bytes;
    std::size_t got = 0;
    // A read may deliver less than asked, so it is repeated until the buffer is full or nothing
    // more comes. The total then picks the status: 40 bytes give Unsupported, 5000 with a good
    // header ReadFailed.
    while (got < bytes.size()) {
        const std::size_t n = file.Read(bytes.data() + got, bytes.size() - got);
        if (n == 0) break;
        got += n;
    }
    return DecodePenFile(std::span(bytes).first(got), into);
}

bool LoadPenFile(Host& host, std::u16string_view path, pattern_set& into,
                 const PenFileMessages& messages) {
    switch (ReadPenFile(path, into)) {
        case PenFileStatus::Ok:
            return true;
        case PenFileStatus::CannotOpen:
            host.ShowMessage(messages.cannotOpen, MessageButtons::Ok);
            break;
        case PenFileStatus::Unsupported:
            host.ShowMessage(messages.unsupported, MessageButtons::Ok);
            break;
        case PenFileStatus::ReadFailed:
            host.ShowMessage(messages.readFailed, MessageButtons::Ok);
            break;
    }
    return false;
}

bool WritePenFile(Host& host, std::u16string_view path, pattern_set& set) {
    RecomputeWidths(set);
    return SaveWithMessages(host, path, EncodePenFile(set));
}

bool ExportPenStructure(Host& host, std::u16string_view path, pattern_set& set) {
    RecomputeWidths(set);
    // Kept in a named variable because the span below only points into it.
    const std::string text = PenStructureText(set);
    return SaveWithMessages(
        host, path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace dorimo
