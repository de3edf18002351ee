/*
 * Prints a one-line description of the pictures named on the command line. RunInfo passes them to
 * DescribeFile with one shared host. DescribeFile places the file under the storage root, checks
 * that it can be read, and either reports an encrypted picture or has Describe fill a Facts. The
 * line goes to standard output only after the checks have passed, so a failed file leaves just its
 * error message and the remaining files are still described.
 */
#include <iostream>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "cli/PrintableText.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/bmp/BmpFile.h"

namespace dorimo::cli {
namespace {

struct Facts {
    int width = 0;
    int height = 0;
    const char* kind = "";
    std::uint32_t frames = 1;
    std::u16string comment;
};

// Files are described from their headers (and a GIF's blocks), without decoding.
PictureResult Describe(std::u16string_view path, Facts& facts) {
    // The name decides the reader. The BMP layout supplies only the size here, so the comment
    // stays empty and the frame count is fixed at 1.
    if (NameTailContains(path, u".BMP")) {
        const FaultOr<BitmapLayout> layout = ReadBmpLayout(path);
        if (!layout) return layout.fault();
        facts = {layout->width, layout->height, "BMP", 1, {}};
        return {};
    }
    PictureInfo info;
    PictureResult read = ReadPictureInfo(path, info, false);
    if (!read) return read;
    const bool jpeg = IsJpegName(path), png = NameTailContains(path, u".PNG");
    // GIF is what remains once JPEG and PNG are ruled out by name, and only for it does the frame
    // count come from the file.
    const char* kind = jpeg ? "JPEG" : png ? "PNG" : "GIF";
    facts = {info.width, info.height, kind, jpeg || png ? 1 : info.frameCount,
             std::u16string(info.comment)};
    return read;
}

int DescribeFile(ConsoleHost& host, const std::filesystem::path& file) {
    const std::optional<std::u16string> path = PlaceFile(file);
    if (!path) return ReportError("info: cannot name " + Quoted(file));
    if (ReportUnreadable("info", file)) return kExitFailure;
    host.SetSubject("info: " + Quoted(file));
    if (CountsAsEncrypted(*path)) {
        // Indexed by InnerType's numeric value, so the order here must follow that enum.
        constexpr const char* kInnerNames[] = {" (JPEG)", " (GIF)", " (BMP)"};
        const std::optional<InnerType> inner = InnerTypeOf(*path);
        std::cout << PrintableName(file) << ": encrypted picture"
                  << (inner ? kInnerNames[std::size_t(*inner)] : " of unknown type") << "\n";
        return kExitSuccess;
    }
    Facts facts;
    if (ReportUnreadablePicture(host, "info", file, Describe(*path, facts))) return kExitFailure;
    std::cout << PrintableName(file) << ": " << facts.width << " x " << facts.height << ", "
              << facts.kind << ", " << facts.frames << (facts.frames == 1 ? " frame" : " frames");
    if (!facts.comment.empty()) std::cout << ", comment: " << PrintableText(facts.comment);
    std::cout << "\n";
    return kExitSuccess;
}

int RunInfo(std::span<const std::string_view> arguments) {
    if (arguments.empty()) return ReportUsageError("info: no picture files given");
    ConsoleHost host;
    int status = kExitSuccess;
    for (std::string_view argument : arguments) {
        if (DescribeFile(host, std::filesystem::path(argument)) != kExitSuccess)
            status = kExitFailure;
    }
    return status;
}

}  // namespace

const CliCommand kInfoCommand = {
    "info",
    "  info FILE...           size, kind, frames and comment of each picture\n",
    RunInfo,
};

}  // namespace dorimo::cli
