/*
 * Reduces one picture to 256 colours and writes it under another name. RunReduce checks the
 * arguments before it opens the picture, then loads IN, reduces it in memory and passes it to
 * WritePictureAs with the choice made by --force. A ProgressLine lives for the reduction alone and
 * turns the percentages from its callback into a line on standard error.
 */
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/CliCommand.h"
#include "cli/ConsoleHost.h"
#include "cli/PictureArguments.h"
#include "imagefiles/OpenPicture.h"
#include "picture/ColourReduction.h"

namespace dorimo::cli {
namespace {

namespace fs = std::filesystem;

// "reducing 'IN': 42%" on a terminal, rewritten in place, once the work has taken a second: a
// quick reduction prints nothing, and neither does one whose standard error is a file.
class ProgressLine {
  public:
    explicit ProgressLine(const fs::path& in)
        : label_("dorimo-cli: reducing " + Quoted(in) + ": "),
          onTerminal_(isatty(STDERR_FILENO) == 1),
          start_(std::chrono::steady_clock::now()) {}
    ~ProgressLine() {
        // Show leaves the cursor on its line, so a line that was begun is ended here.
        if (shown_) std::fputc('\n', stderr);
    }
    void Show(int percent) {
        if (!onTerminal_ || std::chrono::steady_clock::now() - start_ < std::chrono::seconds(1)) {
            return;
        }
        shown_ = true;
        // The carriage return goes back to the start of the line, and the fixed width of three
        // digits lets each number cover the one before it without leftovers.
        std::fprintf(stderr, "\r%s%3d%%", label_.c_str(), percent);
        std::fflush(stderr);
    }

  private:
    std::string label_;
    bool onTerminal_;
    bool shown_ = false;
    std::chrono::steady_clock::time_point start_;
};

int RunReduce(std::span<const std::string_view> arguments) {
    std::vector<std::string_view> files;
    Replacing replacing = Replacing::Refused;
    // --force may stand anywhere among the arguments; anything else, even another option, counts
    // as a file name.
    for (std::string_view argument : arguments) {
        if (argument == "--force") {
            replacing = Replacing::Allowed;
        } else {
            files.push_back(argument);
        }
    }
    if (files.size() != 2) return ReportUsageError("reduce: give IN and OUT");
    const fs::path in(files[0]), out(files[1]);
    const std::optional<PictureFormat> type = FormatOfOut(out);
    if (!type || *type == PictureFormat::Jpeg) {
        return ReportUsageError("reduce: OUT must end in .gif, .bmp or .png");
    }
    if (IsSameFile(in, out)) return ReportUsageError("reduce: OUT must not be IN");

    ConsoleHost host;
    host.SetSubject("reduce: " + Quoted(in));
    const std::optional<std::u16string> inPath = PlaceFile(in);
    if (!inPath) return ReportError("reduce: cannot name " + Quoted(in));
    Picture picture;
    if (ReportUnreadablePicture(host, "reduce", in,
                                OpenPictureFile(picture, *inPath, false, false))) {
        return kExitFailure;
    }
    {
        // The block ends the progress line before the writing starts, so a message from
        // WritePictureAs begins on a line of its own.
        ProgressLine progress(in);
        ReduceTo256Colours(picture, [&](int percent) { progress.Show(percent); });
    }
    return WritePictureAs("reduce", picture, out, replacing);
}

}  // namespace

const CliCommand kReduceCommand = {
    "reduce",
    "  reduce IN OUT [--force]\n"
    "                         reduce a picture to 256 colours and write it as OUT.gif, OUT.bmp\n"
    "                         or OUT.png; an existing OUT only with --force\n",
    RunReduce,
};

}  // namespace dorimo::cli
