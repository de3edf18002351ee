// GIF comments and mail texts arrive as CP932 bytes: any bytes convert, and what converts back
// is made only of characters the code page has.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/CodePage.h"
#include "platform/Utf8.h"

using namespace dorimo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string wide = MultiByteToWide(bytes);
    if (wide.size() > bytes.size()) std::abort();
    // Every character read from CP932 can be written again and read back the same.
    const std::string again = WideToMultiByte(wide);
    if (MultiByteToWide(again) != wide) std::abort();
    const std::u16string fromUtf8 = FromUtf8(bytes);
    if (FromUtf8(ToUtf8(fromUtf8)) != fromUtf8) std::abort();
    WideToMultiByte(std::u16string_view(reinterpret_cast<const char16_t*>(data), size / 2));
    return 0;
}
