#include "imagefiles/SafeFileReplace.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/DevicePaths.h"
#include "platform/Files.h"

namespace dorimo {

namespace {

// A hidden name beside the target, in the handheld form of paths.
std::u16string TemporaryBeside(std::u16string_view path) {
    const std::size_t slash = path.rfind(u'\\');
    std::u16string name(path.substr(0, slash == std::u16string_view::npos ? 0 : slash + 1));
    for (char c : ".qkdr_temp_" + std::to_string(getpid()) + ".bin") name.push_back(c);
    return name;
}

void FlushFolder(const std::filesystem::path& target) {
    const int fd = open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // the rename is done; a failed flush of the folder cannot be undone here
    close(fd);
}

}  // namespace

bool ReplaceFileContents(std::u16string_view path, std::span<const std::uint8_t> bytes) {
    namespace fs = std::filesystem;
    const fs::path target = devicepaths::ToHost(path);
    std::error_code error;
    const fs::file_status old = fs::status(target, error);  // a missing file is no error here
    const bool exists = fs::exists(old);
    error.clear();
    if (exists && (!fs::is_regular_file(old) || access(target.c_str(), W_OK) != 0)) return false;

    const std::u16string temporary = TemporaryBeside(path);
    const fs::path hostTemporary = devicepaths::ToHost(temporary);
    File file = File::CreateOrReplace(temporary);
    if (!file.IsOpen()) return false;
    bool ok = file.Write(bytes.data(), bytes.size()) && file.Flush();
    ok = file.Close() && ok;
    if (ok && exists) fs::permissions(hostTemporary, old.permissions(), error);
    ok = ok && !error;
    if (ok) fs::rename(hostTemporary, target, error);
    if (!ok || error) {
        fs::remove(hostTemporary, error);
        return false;
    }
    FlushFolder(target);
    return true;
}

}  // namespace dorimo
