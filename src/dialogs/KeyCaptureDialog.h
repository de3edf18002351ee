#pragma once

#include <optional>

#include "platform/Host.h"
#include "platform/Translation.h"

namespace dorimo {

// The key capture dialog: no buttons, only its text; the first key pressed in it is the one to
// assign, and the dialog closes on it. It sees every key before the dialog does. Key-ups are
// never captured: a key pressed here has closed the dialog with its key-down, so the key-ups that
// arrive belong to keys pressed before it opened (the Enter or Space that pressed "Key").
class KeyCaptureDialog final : public DialogModel {
  public:
    static constexpr ScreenText kText = Tr(u"割り当てるキーを押してください");

    // A key-down by its virtual-key code. True when it was captured: the key is consumed and the
    // dialog closes with OK. Auto-repeats and modifier keys pressed alone are passed on.
    bool KeyDown(int keyCode, bool autoRepeat);

    // Shift, Control, Alt, the Windows keys, the handheld's F21 and F23, and keys without a code.
    static bool IsIgnored(int keyCode);

    std::optional<int> captured;
};

}  // namespace dorimo
