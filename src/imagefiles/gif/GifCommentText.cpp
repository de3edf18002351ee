#include "imagefiles/gif/GifCommentText.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace dorimo {

// A CP932 character takes one or two bytes, so the data the walker keeps holds all the text
// that is kept, and a character cut in two at its end is one that is cut off anyway.
static_assert(kGifCommentBytesKept >= 2 * (kMaxCommentCharacters + 1));

std::u16string ReadCommentText(const GifBlock& comment) {
    const std::string_view data = comment.commentBytes;
    std::u16string text = MultiByteToWide(data.substr(0, data.find('\0')));
    if (text.size() > kMaxCommentCharacters) text.resize(kMaxCommentCharacters);
    return text;
}

std::vector<std::uint8_t> MakeCommentExtension(std::u16string_view text) {
    const std::string bytes = WideToMultiByte(text);
    if (bytes.empty()) return {};
    std::vector<std::uint8_t> block = {kGifExtension, kGifLabelComment};
    for (std::size_t at = 0; at < bytes.size(); at += 255) {
        const std::size_t length = std::min<std::size_t>(255, bytes.size() - at);
        block.push_back(static_cast<std::uint8_t>(length));
        block.insert(block.end(), bytes.begin() + at, bytes.begin() + at + length);
    }
    block.push_back(0x00);
    return block;
}

}  // namespace dorimo
