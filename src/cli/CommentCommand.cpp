/*
 * Shows or sets the comment of a GIF file. With FILE alone it reads the picture's information and
 * prints the comment on standard output; with TEXT as well it rewrites the file and prints nothing
 * on success. An empty TEXT still counts as the second argument, so it sets the comment rather
 * than showing it.
 */
#include <iostream>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "cli/PrintableText.h"
#include "dialogs/PictureMessages.h"
#include "imagefiles/FileNameRules.h"
#include "imagefiles/PictureInfo.h"
#include "imagefiles/gif/GifCommentRewrite.h"
#include "platform/Utf8.h"

namespace dorimo::cli {
namespace {

int RunComment(std::span<const std::string_view> arguments) {
    if (arguments.empty() || arguments.size() > 2) {
        return ReportUsageError("comment: give FILE, and TEXT to set its comment");
    }
    const std::filesystem::path file(arguments[0]);
    const std::optional<std::u16string> path = PlaceFile(file);
    if (!path) return ReportError("comment: cannot name " + Quoted(file));
    // Goes by the name alone, before the file is opened; a file of another kind under some other
    // name is left for the GIF code to refuse.
    if (IsJpegName(*path) || NameTailContains(*path, u".BMP")) {
        return ReportError("comment: only GIF files carry a comment");
    }
    if (arguments.size() == 2) {
        Picture scratch;  // parks the file times across the rewrite
        if (!RewriteGifComment(scratch, *path, FromUtf8(arguments[1]))) {
            return ReportError("comment: cannot set the comment of " + Quoted(file) +
                               " (not a GIF file, a block dorimo does not know, or not writable)");
        }
        return kExitSuccess;
    }
    ConsoleHost host;
    PictureInfo info;
    const PictureResult read = ReadPictureInfo(*path, info, false);
    // Shown before the result is tested, so that messages attached to a successful read appear
    // too.
    ShowLibraryMessages(host, read);
    if (!read) {
        return ReportError("comment: " + Quoted(file) + " is not a GIF file dorimo can read: " +
                           std::string(DescribeFault(read.fault())));
    }
    std::cout << PrintableText(info.comment) << "\n";
    return kExitSuccess;
}

}  // namespace

const CliCommand kCommentCommand = {
    "comment",
    "  comment FILE [TEXT]    show the comment of a GIF file, or set it to TEXT\n",
    RunComment,
};

}  // namespace dorimo::cli
