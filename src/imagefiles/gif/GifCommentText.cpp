#include "imagefiles/gif/GifCommentText.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace dorimo {

std::u16string ReadCommentText(ByteSpan file, const GifBlock& comment) {
    std::size_t payload = 0;
    SkipSubBlocks(file, comment.subBlocksStart, &payload);
    std::string bytes(payload, '\0');
    bytes.resize(GatherSubBlocks(file, comment.subBlocksStart,
                                 reinterpret_cast<std::uint8_t*>(bytes.data()), payload));
    bytes.resize(std::min(bytes.find('\0'), bytes.size()));
    std::u16string text = MultiByteToWide(bytes);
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
