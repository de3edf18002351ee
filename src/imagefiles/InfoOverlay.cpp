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

void DarkenTopRows(const PixelBuffer& surface, const Rect& area, int rows) {
    const int clipped = std::min(rows, area.h);
    if (clipped > 0) DarkenRect(surface, area.x, area.y, area.w, clipped);
}

}  // namespace

std::u16string FormatInfoText(std::int32_t width, std::int32_t height, bool decrypted,
                              std::uint64_t fileSize, std::optional<std::u16string_view> comment) {
    const char* prefix = decrypted ? "Encoded " : "";
    const bool inKilobytes = fileSize > kBytesShownExactly;
    char line[96];
    std::snprintf(line, sizeof line, " %d x %d %s%llu%s", width, height, prefix,
                  static_cast<unsigned long long>(inKilobytes ? fileSize / 1024 : fileSize),
                  inKilobytes ? "kb" : " bytes");
    std::u16string text(line, line + std::char_traits<char>::length(line));
    if (comment.has_value()) {
        text += u"\r\n";
        text += *comment;
    }
    return text;
}

InfoLine MakeInfoLine(std::int32_t width, std::int32_t height, bool decrypted,
                      std::uint64_t fileSize, std::optional<std::u16string_view> comment) {
    return {FormatInfoText(width, height, decrypted, fileSize, comment), comment.has_value(),
            comment.has_value() && !comment->empty()};
}

void DrawInfoLine(const PixelBuffer& surface, const Rect& area, const InfoLine& line) {
    if (line.text.empty() || area.w <= 0 || area.h <= 0) return;
    if (line.gif) {
        // GIF: the strip is halved twice, deep enough for the comment line when there is one.
        const int rows = line.secondLine ? kTwoLineBottom : kLineBottom;
        DarkenTopRows(surface, area, rows);
        DarkenTopRows(surface, area, rows);
    } else {
        // JPEG and BMP: row 18 is halved only once, a soft lower edge.
        DarkenTopRows(surface, area, kLineBottom);
        DarkenTopRows(surface, area, kLineBottom + 1);
    }
    const int bottom = line.secondLine ? kTwoLineBottom : kLineBottom;
    const FontSpec font{u"ＭＳ Ｐゴシック", 13, 400, true};  // not translated: a face name
    DrawText(surface, Rect{area.x, area.y + 2, area.w, std::min(bottom - 2, area.h - 2)}, line.text,
             font, kInfoTextColour, kTextLeft | kTextTop);
}

}  // namespace dorimo
