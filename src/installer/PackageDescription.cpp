/*
 * Reads the package description from one section of the ini file, each value cut to its buffer
 * size. A missing file yields empty names and title with the default message, so callers must
 * check the ini name themselves.
 */
#include "installer/PackageDescription.h"

#include "installer/linux/ProfileString.h"
#include "platform/Translation.h"
#include "platform/Utf8.h"

namespace carrow {
namespace {

constexpr const char* kSection = "CARROW";
constexpr dorimo::ScreenText kDefaultMessage =
    dorimo::Tr(u"インストールボタンを押すとインストールが開始します。");

}  // namespace

PackageDescription ReadPackageDescription(const std::filesystem::path& iniPath) {
    const auto read = [&](const std::string& key, const char* fallback, std::size_t buffer) {
        return ReadProfileString(iniPath, kSection, key, fallback, buffer);
    };
    // Kept in a named variable because the fallback is passed as a pointer into it.
    const std::string defaultMessage = dorimo::ToUtf8(kDefaultMessage);
    PackageDescription description{
        .iniFile = read("inifile", "", kFileNameBuffer),
        .title = read("title", "", kLineBuffer),
        .message = read("message", defaultMessage.c_str(), kLineBuffer),
        .cabFiles = {},
    };
    for (int i = 1; i <= kCabFileKeys; ++i) {
        auto cabFile = read("cabfile" + std::to_string(i), "", kFileNameBuffer);
        // Gaps close up: with only cabfile1 and cabfile3 set, cabfile3 lands at index 1.
        if (!cabFile.empty()) description.cabFiles.push_back(std::move(cabFile));
    }
    return description;
}

}  // namespace carrow
