#include "imagefiles/gif/GifCommentRewrite.h"

#include "imagefiles/FileBytes.h"
#include "imagefiles/RememberedFileTimes.h"
#include "imagefiles/gif/GifCommentText.h"
#include "platform/ReplaceFile.h"

namespace dorimo {

std::optional<std::vector<std::uint8_t>> WithNewGifComment(ByteSpan gif,
                                                           std::u16string_view comment) {
    const auto screen = ReadGifScreen(gif);
    if (!screen) return std::nullopt;
    std::vector<std::uint8_t> out(gif.begin(), gif.begin() + screen->blocksStart);
    const std::vector<std::uint8_t> commentBlock = MakeCommentExtension(comment);
    out.insert(out.end(), commentBlock.begin(), commentBlock.end());

    GifBlockWalker walker(gif, screen->blocksStart);
    for (;;) {
        const GifBlock block = walker.Next();
        // Blocks the reader only steps over are not vouched for by a rewrite: refused.
        if (block.kind == GifBlockKind::Rejected || block.kind == GifBlockKind::OtherExtension) {
            return std::nullopt;
        }
        // A block cut off by the end of the file is kept as it is, so nothing of the file is lost.
        if (block.kind != GifBlockKind::Comment) {
            out.insert(out.end(), gif.begin() + block.begin, gif.begin() + block.end);
        }
        if (block.kind == GifBlockKind::End) return out;
    }
}

bool RewriteGifComment(Picture& picture, std::u16string_view path, std::u16string_view comment) {
    RememberFileTimes(picture, path);
    const auto original = ReadFileBytes(path);
    if (!original) return false;
    const auto rewritten = WithNewGifComment(*original, comment);
    const bool replaced =
        rewritten && !ReplaceFileContents(path, *rewritten, ReplaceOptions::KeepOld());
    if (!replaced) return false;
    RestoreFileTimes(picture, path);
    return true;
}

}  // namespace dorimo
