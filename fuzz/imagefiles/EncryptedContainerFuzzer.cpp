// Opens encrypted pictures as the browser's preview does: the container is deciphered into its
// temporary copy, which is then opened as a picture. The first input byte chooses the inner type
// and whether the rest is taken as a container as it stands (mostly a wrong password) or as a
// plain picture file that is enciphered first, so that the copy and the readers behind it run.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

#include <unistd.h>

#include "FuzzSupport.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureContainer.h"

namespace {

constexpr char16_t kPassword[] = u"パスワード";
const char16_t* const kContainers[] = {u"\\fuzz.jpg.enc", u"\\fuzz.gif.enc", u"\\fuzz.bmp.enc",
                                       u"\\fuzz.txt.enc"};

std::filesystem::path g_root;

void WriteContainer(const char16_t* name, std::span<const std::uint8_t> bytes) {
    std::string host(name + 1, name + std::char_traits<char16_t>::length(name));
    std::ofstream(g_root / host, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void RemoveRoot() {
    std::error_code ignored;
    std::filesystem::remove_all(g_root, ignored);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_root = std::filesystem::temp_directory_path() / ("dorimo-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(g_root / "runtime");
    std::atexit(RemoveRoot);
    setenv("DORIMO_ROOT", g_root.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (g_root / "runtime").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const char16_t* container = kContainers[data[0] & 3];
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    if (!dorimo::JpegSmallEnoughToDecode(rest)) return 0;
    if (data[0] & 4) {
        dorimo::BlowfishContext cipher;
        dorimo::SetPasswordKey(cipher, kPassword);
        WriteContainer(container, dorimo::EncipherContainer(rest, cipher));
    } else {
        WriteContainer(container, rest);
    }
    dorimo::Picture picture;
    const auto temporary = dorimo::TemporaryCopyFor(container);
    if (temporary &&
        dorimo::Succeeded(dorimo::OpenEncryptedPicture(container, *temporary, kPassword))) {
        static_cast<void>(dorimo::OpenPictureFile(picture, *temporary, true, true));
    }
    return 0;
}
