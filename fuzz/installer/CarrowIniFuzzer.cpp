#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "installer/linux/IniText.h"
#include "installer/linux/ProfileString.h"

namespace {

// The keys carrow reads from its [CARROW] section, and buffer sizes around the edges.
constexpr std::array<std::string_view, 5> kKeys = {"inifile", "title", "message", "cabfile1",
                                                   "cabfile10"};
constexpr std::array<std::size_t, 4> kBufferSizes = {0, 1, 7, 1024};

}  // namespace

// The bytes of a carrow.ini: whatever they hold, every value read fits its buffer, and UTF-8 text
// stays UTF-8 (bytes of neither code page are kept as they are, since they may name a file).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text =
        carrow::DecodeIniText(std::string(reinterpret_cast<const char*>(data), size));
    const bool utf8 = carrow::IsUtf8(text);
    for (std::string_view key : kKeys) {
        for (std::size_t bufferSize : kBufferSizes) {
            const std::string value =
                carrow::ProfileStringFromText(text, "CARROW", key, "fallback", bufferSize);
            const std::size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
            if ((utf8 && !carrow::IsUtf8(value)) ||
                carrow::CutToCharacters(value, limit) != value) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
