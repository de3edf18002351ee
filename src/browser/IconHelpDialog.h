#pragma once

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// "アイコン説明": one picture of the twelve icons with what each does; the narrow picture
// (180 × 120) on narrow screens, the wide one (360 × 240) on wide screens.
class IconHelpDialog final : public DialogModel {
  public:
    static constexpr ScreenText kTitle = Tr(u"アイコン説明");

    explicit IconHelpDialog(bool wideScreen) : wide(wideScreen) {}
    bool wide;
};

}  // namespace dorimo
