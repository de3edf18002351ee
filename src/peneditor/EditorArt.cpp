/*
 * Fills the pen editor's own pictures from the built-in bitmaps, choosing the button labels by the
 * display language when the object is constructed.
 */
#include "peneditor/EditorArt.h"

#include <algorithm>

#include "nibwell/NibwellArt.h"
#include "platform/Language.h"

namespace dorimo {
namespace {

void Load(Picture& buffer, const nibwellart::Bitmap& bitmap) {
    if (!buffer.CreateSurface(bitmap.width, bitmap.height)) return;
    const PixelBuffer view = buffer.Surface();
    // Copies no more than the smaller of the two sizes, so neither buffer is overrun.
    std::copy_n(bitmap.bits.begin(), std::min<std::size_t>(bitmap.bits.size(), view.byteSize),
                view.bits);
}

}  // namespace

EditorArt::EditorArt() {
    Load(modeButtons,
         ShowsJapanese() ? nibwellart::ModeButtons() : nibwellart::EnglishModeButtons());
    Load(digits, nibwellart::Digits());
}

}  // namespace dorimo
