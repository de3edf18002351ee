/*
 * Reads a picture and writes it in the format named by OUT's extension. RunConvert checks all
 * arguments before it opens anything, then passes the picture to WriteOut, which WritePictureAs
 * shares for other commands. ContentOf prepares a writer, encoding where the format needs it, and
 * only then does ReplaceFileWith touch OUT, so a picture that cannot be encoded leaves an existing
 * OUT as it was.
 */
#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "dialogs/PictureMessages.h"
#include "imagefiles/EncryptedPicture.h"
#include "imagefiles/FileBytes.h"
#include "imagefiles/OpenPicture.h"
#include "imagefiles/WholePicture.h"
#include "imagefiles/bmp/BmpFile.h"
#include "imagefiles/gif/GifWriter.h"
#include "imagefiles/jpeg/JpegFile.h"
#include "imagefiles/png/PngFile.h"
#include "platform/ReplaceFile.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

constexpr int kDefaultLevel = 8;

// The number must take up the whole text and lie from 5 to 10: "8" is accepted, while "8x" stops
// short of the end and "11" is out of range. Empty text fails in from_chars.
std::optional<int> ParseLevel(std::string_view text) {
    int level = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
    if (error != std::errc() || end != text.data() + text.size() || level < 5 || level > 10) {
        return std::nullopt;
    }
    return level;
}

// What writes OUT's content. JPEG and GIF files are encoded first (they are a fraction of the
// surface); a BMP file is the surface itself, written as it stands rather than copied.
std::optional<ContentWriter> ContentOf(Host& host, const Picture& picture, PictureFormat type,
                                       int level) {
    // Stays empty when there is nothing to write. The JPEG and PNG encoders fill a vector passed
    // to them, so those cases create it first; EncodeGif's result is assigned directly.
    std::optional<std::vector<std::uint8_t>> bytes;
    switch (type) {
        case PictureFormat::Jpeg: {
            bytes.emplace();
            const PictureResult encoded = EncodeJpeg(picture, level, *bytes);
            ShowLibraryMessages(host, encoded);
            if (!encoded) return std::nullopt;
            break;
        }
        case PictureFormat::Bmp:
            if (!picture.HasSurface()) return std::nullopt;
            // Holds the picture by reference, so the writer must not outlive it; WriteOut uses it
            // up within its own call.
            return [&picture](int fd) { return WriteBmp(fd, picture); };
        case PictureFormat::Gif:
            bytes = EncodeGif(picture);
            break;
        case PictureFormat::Png: {
            bytes.emplace();
            if (!EncodePng(picture, *bytes)) return std::nullopt;
            break;
        }
    }
    if (!bytes) return std::nullopt;
    // The encoded bytes move into the writer, which owns them from here on, as the local vector
    // ends with this function.
    return [encoded = std::move(*bytes)](int fd) { return WriteAllBytes(fd, encoded); };
}

// OUT is written whole or not at all (a failed write never leaves a broken OUT), and an existing
// OUT only with --force; the message says which.
int WriteOut(std::string_view command, Host& host, const Picture& picture, const fs::path& out,
             PictureFormat type, int level, Replacing replacing) {
    const std::string prefix = std::string(command) + ": ";
    const std::optional<std::u16string> path = PlaceFile(out);
    if (!path) return ReportError(prefix + "cannot name " + Quoted(out));
    const std::optional<ContentWriter> content = ContentOf(host, picture, type, level);
    if (!content) return ReportError(prefix + "cannot write " + Quoted(out));
    // Whether OUT exists is not asked beforehand: the replacement itself refuses, and its
    // file_exists error is turned into the hint about --force below.
    const ReplaceOptions options = replacing == Replacing::Allowed
                                       ? ReplaceOptions::KeepOld()
                                       : ReplaceOptions::KeepOld().NotReplacing();
    const std::error_code error = ReplaceFileWith(*path, *content, options);
    // The errors a user can act on get their own wording first; whatever is left falls to the
    // system's message at the end.
    if (error == std::errc::file_exists) {
        return ReportError(prefix + Quoted(out) + " exists already (--force replaces it)");
    }
    if (error == std::errc::too_many_symbolic_link_levels) {
        return ReportError(prefix + Quoted(out) +
                           " is a symbolic link that is not yours or names no file beside it");
    }
    if (error == std::errc::permission_denied) {
        return ReportError(prefix + Quoted(out) + " is read-only, not yours, or in such a folder");
    }
    if (error) return ReportError(prefix + "cannot write " + Quoted(out) + ": " + error.message());
    return kExitSuccess;
}

int RunConvert(std::span<const std::string_view> arguments) {
    std::vector<std::string_view> files;
    // Left empty unless --quality is given, so that an explicit level can be refused for other
    // formats, even when it equals the default.
    std::optional<int> level;
    constexpr std::string_view kQuality = "--quality", kQualityIs = "--quality=";
    Replacing replacing = Replacing::Refused;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        std::optional<std::string_view> value;
        // Takes the next argument as the value and skips it, whatever it is: "--quality --force"
        // reads "--force" as a level and is refused. As the last argument, --quality gets no value
        // and ends in the same usage error.
        if (argument == kQuality && i + 1 < arguments.size()) value = arguments[++i];
        if (argument.starts_with(kQualityIs)) value = argument.substr(kQualityIs.size());
        if (argument == "--force") {
            replacing = Replacing::Allowed;
        } else if (!value && argument != kQuality) {
            // Other words count as file names, a misspelt option too, which then usually shows up
            // as a wrong number of files.
            files.push_back(argument);
        } else if (!value || !(level = ParseLevel(*value))) {
            return ReportUsageError("convert: --quality takes a level from 5 to 10");
        }
    }
    if (files.size() != 2) return ReportUsageError("convert: give IN and OUT");
    const fs::path in(files[0]), out(files[1]);
    const std::optional<PictureFormat> type = FormatOfOut(out);
    if (!type) return ReportUsageError("convert: OUT must end in .jpg, .bmp, .gif or .png");
    if (level && *type != PictureFormat::Jpeg) {
        return ReportUsageError("convert: --quality is for .jpg files only");
    }
    // Rewriting a file from the picture read from it loses what the reader keeps of it only
    // once (an animation's other frames, the comment).
    if (IsSameFile(in, out)) return ReportUsageError("convert: OUT must not be IN");

    // True means that the fault has been reported already, so only the exit status is left to
    // give.
    if (ReportUnreadable("convert", in)) return kExitFailure;
    ConsoleHost host;
    host.SetSubject("convert: " + Quoted(in));
    const std::optional<std::u16string> inPath = PlaceFile(in);
    if (!inPath) return ReportError("convert: cannot name " + Quoted(in));
    Picture picture;
    if (ReportUnreadablePicture(host, "convert", in,
                                OpenPictureFile(picture, *inPath, false, false))) {
        return kExitFailure;
    }
    if (picture.kind == PictureKind::Gif) {
        // Reads the file a second time because the check needs its raw bytes. This is only a
        // warning: the conversion goes on with what was read, and if the second reading fails the
        // check is skipped.
        const auto bytes = ReadFileBytes(*inPath);
        if (bytes && !LooksWhole(InnerType::Gif, *bytes)) {
            std::cerr << "dorimo-cli: convert: " << Quoted(in)
                      << ": the picture is cut short; what it holds is converted\n";
        }
    }
    // A palette count of 0 marks full colour. Testing the picture rather than IN's name gives this
    // precise reason before any encoding is tried.
    if (*type == PictureFormat::Gif && picture.paletteCount == 0) {
        return ReportError("convert: " + Quoted(in) +
                           " is a full-colour picture; only palette pictures (read from a GIF) "
                           "can be written as GIF");
    }
    return WriteOut("convert", host, picture, out, *type, level.value_or(kDefaultLevel), replacing);
}

}  // namespace

// Has no level to pass on, so JPEG gets the default. An extension FormatOfOut does not know is a
// usage error, returned before anything is encoded or written.
int WritePictureAs(std::string_view command, const Picture& picture, const fs::path& out,
                   Replacing replacing) {
    const std::optional<PictureFormat> type = FormatOfOut(out);
    if (!type)
        return ReportUsageError(std::string(command) +
                                ": OUT must end in .jpg, .bmp, .gif or .png");
    ConsoleHost host;
    return WriteOut(command, host, picture, out, *type, kDefaultLevel, replacing);
}

const CliCommand kConvertCommand = {
    "convert",
    "  convert IN OUT [--quality 5..10] [--force]\n"
    "                         write a picture as OUT.jpg (quality level, default 8), OUT.bmp,\n"
    "                         OUT.png or OUT.gif (palette pictures only); an existing OUT only\n"
    "                         with --force\n",
    RunConvert,
};

}  // namespace dorimo::cli
