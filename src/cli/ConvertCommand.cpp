#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "imagefiles/FileBytes.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

enum class OutputType { Jpeg, Bmp, Gif };

constexpr int kDefaultLevel = 8;

std::optional<OutputType> TypeOf(const fs::path& out) {
    std::string extension = out.extension().native();
    for (char& c : extension) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe") return OutputType::Jpeg;
    if (extension == ".bmp") return OutputType::Bmp;
    if (extension == ".gif") return OutputType::Gif;
    return std::nullopt;
}

std::optional<int> ParseLevel(std::string_view text) {
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 5 || level > 10) {
        return std::nullopt;
    }
    return level;
}

bool Write(Host& host, const Picture& picture, std::u16string_view path, OutputType type,
           int level) {
    switch (type) {
        case OutputType::Jpeg:
            return WriteJpegFile(host, picture, path, level);
        case OutputType::Bmp:
            return WriteBmpFile(picture, path);
        case OutputType::Gif:
            return WriteGifFile(picture, path);
    }
    return false;
}

// The writers replace OUT only with a complete new file, so a failed write never leaves a broken
// OUT (nor destroys IN when the two are the same file: it was read whole before).
int WriteOut(std::string_view command, Host& host, const Picture& picture, const fs::path& out,
             OutputType type, int level) {
    const std::string prefix = std::string(command) + ": ";
    const std::optional<std::u16string> path = PlaceFile(out);
    if (!path) return ReportError(prefix + "cannot name " + Quoted(out));
    if (!Write(host, picture, *path, type, level)) {
        return ReportError(prefix + "cannot write " + Quoted(out));
    }
    return kExitSuccess;
}

int RunConvert(std::span<const std::string_view> arguments) {
    std::vector<std::string_view> files;
    std::optional<int> level;
    constexpr std::string_view kQuality = "--quality", kQualityIs = "--quality=";
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::optional<std::string_view> value;
        if (argument == kQuality && i + 1 < arguments.size()) value = arguments[++i];
        if (argument.starts_with(kQualityIs)) value = argument.substr(kQualityIs.size());
        if (!value && argument != kQuality) {
            files.push_back(argument);
        } else if (!value || !(level = ParseLevel(*value))) {
            return ReportUsageError("convert: --quality takes a level from 5 to 10");
        }
    }
    if (files.size() != 2) return ReportUsageError("convert: give IN and OUT");
    const fs::path in(files[0]), out(files[1]);
    const std::optional<OutputType> type = TypeOf(out);
    if (!type) return ReportUsageError("convert: OUT must end in .jpg, .bmp or .gif");
    if (level && *type != OutputType::Jpeg) {
        return ReportUsageError("convert: --quality is for .jpg files only");
    }

    if (ReportUnreadable("convert", in)) return kExitFailure;
    ConsoleHost host;
    host.SetSubject("convert: " + Quoted(in));
    const std::optional<std::u16string> inPath = PlaceFile(in);
    Picture picture;
    if (!inPath || !OpenPictureFile(host, picture, *inPath, false, false)) {
        return ReportError("convert: " + Quoted(in) + " is not a picture dorimo can read");
    }
    if (picture.kind == PictureKind::Gif) {
        const auto bytes = ReadFileBytes(*inPath);
        if (bytes && IsGifCutShort(*bytes)) {
            std::cerr << "dorimo-cli: convert: " << Quoted(in)
                      << ": the picture is cut short; what it holds is converted\n";
        }
    }
    if (*type == OutputType::Gif && picture.paletteCount == 0) {
        return ReportError("convert: " + Quoted(in) +
                           " is a full-colour picture; only palette pictures (read from a GIF) "
                           "can be written as GIF");
    }
    return WriteOut("convert", host, picture, out, *type, level.value_or(kDefaultLevel));
}

}  // namespace

int WritePictureAs(std::string_view command, const Picture& picture, const fs::path& out) {
    const std::optional<OutputType> type = TypeOf(out);
    if (!type)
        return ReportUsageError(std::string(command) + ": OUT must end in .jpg, .bmp or .gif");
    ConsoleHost host;
    return WriteOut(command, host, picture, out, *type, kDefaultLevel);
}

const CliCommand kConvertCommand = {
    "convert",
    "  convert IN OUT [--quality 5..10]\n"
    "                         write a picture as OUT.jpg (quality level, default 8), OUT.bmp or\n"
    "                         OUT.gif (palette pictures only)\n",
    RunConvert,
};

}  // namespace dorimo::cli
