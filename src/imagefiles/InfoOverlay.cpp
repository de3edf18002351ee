#include "imagefiles/InfoOverlay.h"

#include <algorithm>
#include <cstdio>

#include "picture/Raster.h"
#include "platform/TextDraw.h"

namespace dorimo {
namespace {

constexpr COLORREF kInfoTextColour = MakeColour(0xAA, 0xBB, 0xEF);
constexpr int kLineBottom = 18;     // one line of text: rows 2 to 17
constexpr int kTwoLineBottom = 31;  // a GIF comment below it: rows 2 to 30
constexpr std::uint64_t kBytesShownExactly = 1024;

bool HasCommentLine(std::optional<std::u16string_view> comment) {
    return comment.has_value() && !comment->empty();
}

void DarkenTopRows(Picture& picture, int rows) {
    const int clipped = std::min(rows, picture.height());
    if (clipped > 0) DarkenRect(picture.Surface(), 0, 0, picture.width(), clipped);
}

}  // namespace

std::u16string FormatInfoText(const Picture& picture, std::uint64_t fileSize,
                              std::optional<std::u16string_view> comment) {
    const char* prefix = picture.decrypted ? "Encoded " : "";
    const bool inKilobytes = fileSize > kBytesShownExactly;
    char line[96];
    std::snprintf(line, sizeof line, " %d x %d %s%llu%s", picture.width(), picture.height(), prefix,
                  static_cast<unsigned long long>(inKilobytes ? fileSize / 1024 : fileSize),
                  inKilobytes ? "kb" : " bytes");
    std::u16string text(line, line + std::char_traits<char>::length(line));
    if (comment.has_value()) {
        text += u"\r\n";
        text += *comment;
    }
    return text;
}

void DrawInfoOverlay(Picture& picture, std::uint64_t fileSize,
                     std::optional<std::u16string_view> comment) {
    if (!picture.HasSurface()) return;
    const bool twoLines = HasCommentLine(comment);
    if (comment.has_value()) {
        // GIF: the strip is halved twice, deep enough for the comment line when there is one.
        const int rows = twoLines ? kTwoLineBottom : kLineBottom;
        DarkenTopRows(picture, rows);
        DarkenTopRows(picture, rows);
    } else {
        // JPEG and BMP: row 18 is halved only once, a soft lower edge.
        DarkenTopRows(picture, kLineBottom);
        DarkenTopRows(picture, kLineBottom + 1);
    }
    const int bottom = twoLines ? kTwoLineBottom : kLineBottom;
    const FontSpec font{.pixelHeight = 13};
    DrawText(picture.Surface(), Rect{0, 2, picture.width(), bottom - 2},
             FormatInfoText(picture, fileSize, comment), font, kInfoTextColour,
             kTextLeft | kTextTop);
}

}  // namespace dorimo
