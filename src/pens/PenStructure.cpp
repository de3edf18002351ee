/*
 * Builds the C initialiser text for a whole set in memory, tip by tip, each as a grid of hex cell
 * values followed by its stored width.
 */
#include <cstdio>

#include "pens/PenFile.h"

namespace dorimo {
namespace {

void AppendFormatted(std::string& text, const char* format, int value) {
    char piece[64];
    // snprintf returns the untruncated length, so `piece` must hold every result; the longest
    // format here, the pattern heading, stays under 64 even with an 11-character int.
    const int n = std::snprintf(piece, sizeof piece, format, value);
    text.append(piece, static_cast<std::size_t>(n));
}

void AppendTip(std::string& text, const PenTip& tip, int index, bool last) {
    AppendFormatted(text, "\t\t{\r\n\t\t\t{ //penpat.pattern[%d].p\r\n", index);
    for (int row = 0; row < PenTip::kSide; ++row) {
        text += "\t\t\t\t{";
        for (int col = 0; col < PenTip::kSide; ++col) {
            AppendFormatted(text, col + 1 < PenTip::kSide ? "0x%.2x," : "0x%.2x", tip.At(row, col));
        }
        text += row + 1 < PenTip::kSide ? "},\r\n" : "}\r\n";
    }
    // The width closes the tip, and the last tip drops its trailing comma.
    AppendFormatted(text,
                    last ? "\t\t\t},%d //width\r\n\t\t}\r\n" : "\t\t\t},%d //width\r\n\t\t},\r\n",
                    tip.width);
}

}  // namespace

std::string PenStructureText(const pattern_set& set) {
    std::string text = "pattern_set penpat = {\r\n\t{\r\n";
    for (int i = 0; i < pattern_set::kTipCount; ++i) {
        AppendTip(text, set.pattern[i], i, i + 1 == pattern_set::kTipCount);
    }
    text += "\t}\r\n}\r\n";
    return text;
}

}  // namespace dorimo
