#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "pens/PenTips.h"
#include "platform/Translation.h"

namespace dorimo {

class Host;

// A pen file: a 64-byte header whose first 26 bytes are "QKPENDATA100" and a NUL in UTF-16LE,
// then the pattern_set byte for byte. Bytes after the set are ignored.
constexpr std::size_t kPenHeaderSize = 64;
constexpr std::size_t kPenFileSize = kPenHeaderSize + sizeof(pattern_set);  // 8896

enum class PenFileStatus { Ok, CannotOpen, Unsupported, ReadFailed };

// Checks the header and copies the set out of the bytes of a whole file; `into` is untouched
// unless the result is Ok. A file shorter than the header is Unsupported.
PenFileStatus DecodePenFile(std::span<const std::uint8_t> file, pattern_set& into);
// The bytes of a pen file holding `set` (reserved bytes zero).
std::array<std::uint8_t, kPenFileSize> EncodePenFile(const pattern_set& set);

// The messages a failed load shows; the two programs word them differently.
struct PenFileMessages {
    ScreenText cannotOpen;
    ScreenText unsupported;
    ScreenText readFailed;
};
extern const PenFileMessages kCanvasPenFileMessages;  // dorimo
extern const PenFileMessages kEditorPenFileMessages;  // the pen editor

// Reads the pen file at a handheld path into `into`; on failure leaves `into` untouched.
PenFileStatus ReadPenFile(std::u16string_view path, pattern_set& into);
// The same, and true; on failure shows exactly one of `messages` and returns false.
bool LoadPenFile(Host& host, std::u16string_view path, pattern_set& into,
                 const PenFileMessages& messages);

// The editor's writers. Both recompute every tip's width first, write the file and show
// "保存しました", or show "ファイル作成に失敗しました" and return false.
bool WritePenFile(Host& host, std::u16string_view path, pattern_set& set);
bool ExportPenStructure(Host& host, std::u16string_view path, pattern_set& set);

// The structure export: the set as a C initialiser with CR LF line ends.
std::string PenStructureText(const pattern_set& set);

}  // namespace dorimo
