// Gives any bytes a new comment. When the rewrite succeeds, the new file must read back with
// that comment and the same frames as the original.
#include <cstddef>
#include <cstdint>
#include <string>

#include "imagefiles/PictureInfo.h"
#include "imagefiles/gif/GifCommentRewrite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dorimo::ByteSpan bytes(data, size);
    // Long enough to need two sub-blocks, with characters of two bytes in CP932.
    static const std::u16string comment = u"コメント" + std::u16string(300, u'x');
    const auto rewritten = dorimo::WithNewGifComment(bytes, comment);
    if (!rewritten) return 0;
    dorimo::PictureInfo before;
    dorimo::PictureInfo after;
    if (!dorimo::ReadGifInfo(bytes, before, false) ||
        !dorimo::ReadGifInfo(*rewritten, after, false) || after.frameCount != before.frameCount ||
        std::u16string(after.comment) != comment) {
        __builtin_trap();
    }
    return 0;
}
