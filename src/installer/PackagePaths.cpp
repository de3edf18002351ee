#include "installer/PackagePaths.h"

namespace carrow {
namespace {

// The manager is started in another working folder and gets the ini path as its argument, so the
// paths are made absolute (which also keeps the argument from ever looking like an option).
std::filesystem::path Absolute(const std::filesystem::path& folder) {
    std::error_code error;
    auto absolute = std::filesystem::absolute(folder, error);
    return error ? folder : absolute;
}

}  // namespace

bool IsPlainFileName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

PackagePaths WorkOutPaths(const std::filesystem::path& ownFolder,
                          const std::filesystem::path& windowsFolder, std::string_view iniFile) {
    const auto sourceFolder = Absolute(ownFolder);
    const auto tempFolder = Absolute(windowsFolder) / "temp";
    return {.sourceFolder = sourceFolder,
            .sourceIni = sourceFolder / iniFile,
            .tempFolder = tempFolder,
            .tempIni = tempFolder / iniFile};
}

}  // namespace carrow
